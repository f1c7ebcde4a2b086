// Every GPSS line an MGPSS instruction writes must compile with our own
// compiler: each instruction is expanded with typical and edge values (literal
// and through module properties) and the program it writes is compiled. Values
// that cannot make a valid line must be refused by the instruction, with the
// message the modeller then reads, never by the compiler.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/definition_instructions.h"
#include "logicEngine/Macro/instruction_factory.h"
#include "logicEngine/Macro/line_format.h"
#include "logicEngine/Macro/shipped_walks.h"
#include "simulator/compiler/editor.h"

namespace kavrel {
namespace {

using testing::columnsOf;

// One generation case: the lines to expand, the values given to module properties, and, when
// refused is set, the exact error the expansion must raise instead of producing code for the
// compiler.
struct Case {
  const char* code;  // instruction lines separated by "\n"; "NONEXEC text" is a literal definition line
  std::vector<std::pair<const char*, const char*>> values = {};  // module values of properties
  const char* refused = nullptr;  // the message, or none when the program must compile
};

// Uses the shipped macro fixture's owner, env_ and mc_. Each check resets owner, expands one case
// into its exec and nonExec lines, and then either compares the refusal or compiles the program
// built around those lines.
class GeneratedCodeCompiles : public testing::ShippedMacro {
 protected:
  // Parses the lines as the class parser does (a creation error carries the
  // instruction's name), gives the properties their values and generates.
  void expand(const Case& c) {
    // Instructions are kept in line order, because the first and last are chosen below and genCode
    // runs in this order.
    std::vector<PMacroInstruction> mis;
    // explode splits the code on \n, one instruction per piece.
    for (const auto& line : explode('\n', c.code)) {
      // A NONEXEC line becomes a literal definition line holding the rest of the text and bypasses
      // the factory; it still takes part in the first and last scans.
      if (line.rfind("NONEXEC ", 0) == 0) {
        // 8 is the length of the NONEXEC prefix with its space.
        auto literal = std::make_shared<TmiLiteral>(&owner, *env_, line.substr(8));
        literal->SetAsNONEXEC();
        mis.push_back(literal);
        continue;
      }
      // The name is the leading run of letters, and the cast keeps isalpha defined for bytes above
      // 127. For example, "SEIZE MAQ" gives n = 5, the name SEIZE and the parameter text MAQ.
      size_t n = 0;
      while (n < line.size() && std::isalpha(static_cast<unsigned char>(line[n]))) ++n;
      const std::string name = line.substr(0, n);
      try {
        // The parameter text starts one character after the name, which skips the separating
        // space; a line holding only a name gets an empty parameter text.
        mis.push_back(CreateMacroInstruction(name, &owner, *env_, n < line.size() ? line.substr(n + 1) : ""));
      } catch (const Error& e) {
        // The rethrow puts the instruction's name in front, so the message has the form of the
        // refused texts, such as "Instrucción GOTO: ...".
        throw Error("Instrucción " + name + ": " + e.what());
      }
    }
    for (auto& mi : mis) {
      // The scan stops at the first instruction that accepts being first, so at most one is
      // marked.
      if (mi->setAsFirst()) break;
    }
    // Scanning backwards, only the last instruction that accepts being last is marked.
    for (auto it = mis.rbegin(); it != mis.rend(); ++it) {
      if ((*it)->setAtLast()) break;
    }
    // Output symbols still without a value take their own id, so an unset exit still writes a
    // label name.
    for (auto& s : owner.symbols) {
      if (s->getValueType() == "OutPut" && s->getValue().empty()) s->setValue(s->getSymbolId());
    }
    // Case values are applied after those defaults, so an empty value can clear an output and test
    // its refusal; a value for an unknown symbol fails the case.
    for (const auto& [id, value] : c.values) {
      ASSERT_TRUE(owner.symbol(id)) << id;
      owner.symbol(id)->setValue(value);
    }
    // A pending label is set before generation; if no block uses it, nextLabel stays set and
    // program() closes it with its own block.
    owner.SetNextLabel("ET");
    // Generation fills owner.nonExec and owner.exec, and it may throw the refusals that check
    // compares.
    for (auto& mi : mis) mi->genCode();
  }

  // The generated lines (definitions first, as a program places them), then
  // one TERMINATE for every label the lines use but do not define.
  std::string program() const {
    std::string src;
    std::set<std::string> defined;
    // Definitions come before executable lines, each line ending in CR LF; labels are recorded in
    // upper case, so matching ignores case.
    for (const auto* lines : {&owner.nonExec, &owner.exec}) {
      for (const auto& l : *lines) {
        src += l + "\r\n";
        defined.insert(upperCase(columnsOf(l).label));
      }
    }
    // Labels that need a target: the fixed walk labels, a pending label, and the value of every
    // symbol used as a label, output or input.
    std::vector<std::string> labels(std::begin(testing::kWalkLabels), std::end(testing::kWalkLabels));
    if (!owner.nextLabel.empty()) labels.push_back(owner.nextLabel);  // left for the next module's block
    for (const auto& s : owner.symbols) {
      const bool label = s->getValueSubType() == "Label" || s->getValueType() == "OutPut" ||
                         s->getValueType() == "Input";
      // Symbols with an empty value add no label.
      if (label && !s->getValue().empty()) labels.push_back(s->getValue());
    }
    for (const auto& label : labels) {
      // insert fails for a label already defined or already closed, so each missing label gets
      // exactly one TERMINATE 1 line.
      if (defined.insert(upperCase(label)).second) {
        // The label is placed in a TERMINATE 1 block written in the same column layout as the
        // generated lines.
        src += GPSSLineLayout(label, "TERMINATE", "1", "", std::nullopt) + "\r\n";
      }
    }
    // A case that writes only definitions still gets one block, so the program has something to
    // execute.
    if (owner.exec.empty()) src += GPSSLineLayout("", "TERMINATE", "1", "", std::nullopt);
    return src;
  }

  void check(const Case& c) {
    // Resetting owner keeps the symbols, lines and pending label of one case from reaching the
    // next.
    owner = {};
    std::string error;
    // Expansion errors are kept as text. A refusal case compares that text word for word and
    // stops, so it never reaches the compiler. Other exception types are not caught and fail the
    // test.
    try {
      expand(c);
    } catch (const Error& e) {
      error = e.what();
    }
    if (c.refused) {
      EXPECT_EQ(error, c.refused);
      return;
    }
    // A case meant to compile must expand without any error.
    ASSERT_EQ(error, "");
    TEditor editor;
    // The project's own compiler checks the program; on failure the errors, the failure message
    // and the whole program are printed.
    const TResultadoCompilacion r = editor.Compilar(program());
    EXPECT_TRUE(r.Exito()) << r.errores << r.mensajeFallo << "\n" << program();
  }
};

// The functions an expression may call, each through its configured name.
const char* const kFunctions[] = {"PI", "ABS", "SQRT", "SQR", "LOG", "LNG", "EXP", "FACT", "SINH",
                                  "COSH", "TANH", "SECH", "CSCH", "COTH", "SIN", "COS", "TAN", "SEC",
                                  "CSC", "COT", "ASIN", "ACOS", "INT", "NO", "ATN"};

TEST_F(GeneratedCodeCompiles, EveryInstructionWithTypicalAndEdgeValues) {
  // Cases are grouped by instruction family. Names in brackets refer to module properties whose
  // values come from the second field, and each refusal must match its message exactly, spelling
  // included.
  const Case cases[] = {
      // Entry points, exits and jumps; a pending label reaches the next block only.
      {"IN ENTRADA\nSEIZE MAQ"},
      {"IN ENTRADA\nNONEXEC ALM1 STORAGE 4\nSEIZE MAQ"},
      {"IN ENTRADA\nIN OTRA\nLABEL ROT\nSEIZE MAQ\nGOTO ROT"},
      {"GOTO ENTRADA\nIN ENTRADA\nSEIZE MAQ"},
      {"SEIZE MAQ\nOUT SALIDA"},
      {"OUT SALA\nLABEL SALA\nSEIZE MAQ"},
      {"GOTO [Destino]", {{"Destino", ""}}, "Instrucción GOTO: La Intrucción GOTO requiere 1 solo parámetro no nulo."},
      {"MATCH PROPIO,OTRO"},
      {"TRANSFER .5,SALA,SALB"},
      {"TRANSFER 25%,SALA,SALB"},
      {"TRANSFER *FRAC,SALA,SALB"},
      {"TRANSFER ,SALA,"},
      {"TRANSFER both,SALA,SALB"},
      {"TRANSFER PICK,SALA,SALB"},
      {"TRANSFER [Modo],SALA,SALB", {{"Modo", "ALL"}}},
      {"TRANSFER BOTH,SALA,[SalC]", {{"SalC", ""}},
       "Instrucción TRANSFER: La instrucción TRANSFER requiere las salidas B y C en el modo BOTH."},
      {"TRANSFER [F],[SalB],[SalC]\nSEIZE MAQ"},
      // Generators: a mean or a limit, and nothing of a transaction they do not have.
      {"GENERATE 10"},
      {"GENERATE 10,2,0,100,1"},
      {"GENERATE ,,,5"},
      {"GENERATE 2.5,0.5"},
      {"GENERATE V:COSTO\nVARIABLE COSTO,5"},
      {"GENERATE", {},
       "Instrucción GENERATE: La instrucción GENERATE requiere el parámetro A (tiempo medio entre llegadas) o el "
       "parámetro D (cantidad límite)."},
      {"GENERATE ,5", {},
       "Instrucción GENERATE: La instrucción GENERATE requiere el parámetro A (tiempo medio entre llegadas) o el "
       "parámetro D (cantidad límite)."},
      {"GENERATE [Media],[Desvio]", {{"Media", ""}, {"Desvio", "5"}},
       "Instrucción GENERATE: La instrucción GENERATE requiere el parámetro A (tiempo medio entre llegadas) o el "
       "parámetro D (cantidad límite)."},
      {"GENERATE TIEMPO", {},
       "Instrucción GENERATE: La instrucción GENERATE no admite en el parámetro A un parámetro ni la prioridad de la "
       "transacción: *TIEMPO."},
      {"GENERATE 10,,,,PR", {},
       "Instrucción GENERATE: La instrucción GENERATE no admite en el parámetro E un parámetro ni la prioridad de la "
       "transacción: PR."},
      {"GENERATE [Media]", {{"Media", "P:TIPO"}},
       "Instrucción GENERATE: La instrucción GENERATE no admite en el parámetro A un parámetro ni la prioridad de la "
       "transacción: P:TIPO."},
      {"GENERATE [Media]", {{"Media", "10 5"}},
       "Instrucción GENERATE: El valor 10 5 asignado a un parámetro EntityDef(Parameter) es inválido"},
      {"CREATE [N]", {{"N", "a,b"}}, "Instrucción CREATE: El valor a,b asignado a un parámetro EntityDef(Parameter) es inválido"},
      {"MAKE 10,2,0,100"},
      {"MAKE ,2", {},
       "Instrucción MAKE: La instrucción MAKE requiere el parámetro A (tiempo medio entre llegadas) o el parámetro "
       "D (cantidad límite)."},
      {"CREATE 5"},
      {"CREATE 5,2,3"},
      {"CREATE [N]", {{"N", ""}}, "Instrucción CREATE: se requiere el parametro A (SNA)."},
      {"CREATE 5,*TIPO", {},
       "Instrucción CREATE: La instrucción CREATE no admite en el parámetro C un parámetro ni la prioridad de la "
       "transacción: *TIPO."},
      {"MULTIGENERATE {{10;20};{0;0};{};{};{};{1;2}},{TIPO},SALIDA"},
      {"MULTIGENERATE {{10};{};{};{};{};{}},{TIPO},SALIDA"},
      {"MULTIGENERATE {{10;;30};{2;2;2}},{},SALIDA", {},
       "Instrucción MULTIGENERATE: La instrucción MULTIGENERATE en la fila 2 requiere el parámetro A (tiempo medio "
       "entre llegadas) o el parámetro D (cantidad límite)."},
      {"MULTIGENERATE [Matriz],{},SALIDA", {{"Matriz", "{{10;*TIPO}}"}},
       "Instrucción MULTIGENERATE: La instrucción MULTIGENERATE en la fila 2 no admite en el parámetro A un "
       "parámetro ni la prioridad de la transacción: *TIPO."},
      {"TERMINATE"},
      {"TERMINATE 1"},
      {"END [Cuenta]", {{"Cuenta", ""}}},
      // Times and other values may be decimal; RN with its stream.
      {"ADV 10"},
      {"ADV 2.5,0.5"},
      {"ADV RN2"},
      {"ADV *TIEMPO,FN:DIST\nFUNCTION DIST,RN,Continua,{0|0;1|10}"},
      {"ADV ,5", {}, "Instrucción ADV: La instrucción ADV requiere el parámetro A (tiempo medio)."},
      {"ADV [Media]", {{"Media", ""}}, "Instrucción ADV: La instrucción ADV requiere el parámetro A (tiempo medio)."},
      {"ADV [Media]", {{"Media", "2.5"}}},
      // Facilities and storages.
      {"RECIN MAQ,COLA\nRECOUT MAQ"},
      {"RECIN [Servidor],[Cola]", {{"Servidor", "MAQ1"}, {"Cola", ""}}},
      {"RECIN [Servidor]", {{"Servidor", "MAQ 1"}},
       "Instrucción RECIN: El valor MAQ 1 asignado a un parámetro EntityUse(Facility) es inválido"},
      {"SEIZE [Servidor]", {{"Servidor", "MAQ,COLA"}},
       "Instrucción SEIZE: El valor MAQ,COLA asignado a un parámetro EntityUse(Facility) es inválido"},
      {"SEIZE *TIPO\nRELEASE *TIPO\nRETURN MAQ\nFAVAIL MAQ\nSAVAIL ALM\nSUNAVAIL ALM\nPRIORITY 5"},
      {"PREEMPT MAQ\nPREEMPT MAQ,Prioridad\nPREEMPT MAQ,,DESTINO\nPREEMPT MAQ,Prioridad,DESTINO,PARAM,Remover"},
      {"PREEMPT MAQ,Prioridad,,,Remover", {},
       "Instrucción PREEMPT: La instrucción PREEMPT requiere el parámetro C (salida de la transacción desplazada) en "
       "el modo Remover."},
      {"PREEMPT MAQ,Prioridad,DESTINO,PARAM,Continuar", {},
       "Instrucción PREEMPT: El valor Continuar asignado a un parámetro Listed(PreemptRemoveMode) es inválido"},
      {"PREEMPT MAQ,[Modo]", {{"Modo", "Siempre"}},
       "Instrucción PREEMPT: El valor Siempre asignado a un parámetro Listed(PriorityMode) es inválido"},
      {"FUNAVAIL MAQ\nFUNAVAIL MAQ,Continuar\nFUNAVAIL MAQ,Remover,DESTA,PARAM,Continuar,DESTB,Remover,DESTC"},
      {"FUNAVAIL MAQ,[Modo],DESTA", {{"Modo", "Quitar"}},
       "Instrucción FUNAVAIL: El valor Quitar asignado a un parámetro Listed(RemoveMode) es inválido"},
      {"FUNAVAIL MAQ,Remover", {},
       "Instrucción FUNAVAIL: La instrucción FUNAVAIL requiere el parámetro C (salida) cuando el modo B es "
       "Remover."},
      {"FUNAVAIL MAQ,,,PARAM,Remover", {},
       "Instrucción FUNAVAIL: La instrucción FUNAVAIL requiere el parámetro F (salida) cuando el modo E es "
       "Remover."},
      {"FUNAVAIL MAQ,Remover,DESTA,,Continuar", {},
       "Instrucción FUNAVAIL: La instrucción FUNAVAIL requiere el parámetro D (parámetro de la transacción) cuando "
       "se indican los parámetros E a H."},
      {"ARRIVE COLA,2\nDEPART COLA,2\nENTER ALM,2.5\nLEAVE ALM"},
      {"ARRIVE [Cola]\nSEIZE MAQ", {{"Cola", ""}}},
      {"STORAGE ALM,3"},
      {"STORAGE ,3", {}, "Instrucción STORAGE: Se requiere el paramentro A (nombre o número del Storage)."},
      {"STORAGE [Alm],[Cap]", {{"Alm", "ALM"}, {"Cap", ""}},
       "Instrucción STORAGE: Se requiere el paramentro B (Capacidad)."},
      {"STORAGE [Alm],[Cap]", {{"Alm", "ALM"}, {"Cap", "tres"}},
       "Instrucción STORAGE: El valor tres asignado a un parámetro PosInteger es inválido"},
      // Transaction attributes; uses of one entity agree in either order.
      {"ASSI TIPO,=,5\nASSI TIPO,+,2.5,FUNA\nASSI 3,-,Q:COLA\nTEST *TIPO,=,1"},
      {"ASSI *TIPO,=,5", {},
       "Instrucción ASSI: La instrucción ASSI no admite una referencia a otro parámetro (*TIPO) en el parámetro A."},
      {"ASSI TIPO,=,[Valor]", {{"Valor", ""}}, "Instrucción ASSI: Se requiere el paramentro C (SNA)."},
      {"ASSI [Param],=,5\nSEIZE MAQ", {{"Param", ""}}},
      {"SV TOTAL,=,5\nSV TOTAL,+,Q:COLA\nINISV TOTAL,2"},
      {"MARK TIEMPO\nADV TIEMPO"},
      {"MARK"},
      {"TABULATE TABLA\nTABLE TABLA,M1,0,5,10"},
      {"TABULATE TABLA,2\nTABLE TABLA,*PESO,0,5,8191\nQTABLE TABLAC,COLA,0,5,1"},
      {"TABLE TABLA,M1,0,5,8192", {},
       "Instrucción TABLE: La cantidad de clases de frecuencia (parámetro E) debe estar entre 1 y 8191."},
      {"QTABLE TABLAC,COLA,0,5,[Clases]", {{"Clases", "0"}},
       "Instrucción QTABLE: La cantidad de clases de frecuencia (parámetro E) debe estar entre 1 y 8191."},
      {"BUFFER\nCLONE 2,COPIA,NUMERO\nMEET 2\nCOLLECT 2"},
      {"MEET [N]", {{"N", ""}}, "Instrucción MEET: se requiere el parametro A (SNA)."},
      // Tests, gates and switches need their operator.
      {"TEST Q:COLA,<,10,RECHAZO\nTEST 2.5,>=,P:PESO"},
      {"TEST [Valor],<,10\nSEIZE MAQ", {{"Valor", ""}}},
      {"TEST Q:COLA,,10", {}, "Instrucción TEST: La instrucción TEST requiere el operador relacional."},
      {"TEST Q:COLA,[Op],10", {{"Op", ""}}, "Instrucción TEST: La instrucción TEST requiere el operador relacional."},
      {"TEST Q:COLA,[Op],10", {{"Op", "mayor"}},
       "Instrucción TEST: El valor mayor asignado a un parámetro Listed(op_Relac) es inválido"},
      {"GATEF Libre,MAQ,OCUPADO\nGATEL Encendido,SWA\nGATEM En espera de coincidencia,ROTULO\nGATES Disponible,ALM"},
      {"GATEF ,MAQ", {}, "Instrucción GATEF: La instrucción GATEF requiere el operador lógico."},
      {"GATES [Op],ALM", {{"Op", ""}}, "Instrucción GATES: La instrucción GATES requiere el operador lógico."},
      {"LOGIC Set,SWA\nLOGIC Invertir,SWA\nINILS SWA,Reset"},
      {"LOGIC ,SWA", {}, "Instrucción LOGIC: La instrucción LOGIC requiere el operador (Set, Reset o Invertir)."},
      {"LOOP VUELTAS,REPETIR"},
      // Selection.
      {"SELECTF Libre,NUMERO,1,3,NINGUNA\nSELECTL Encendido,NUMERO,1,3\nSELECTS Vacío,NUMERO,1,3"},
      {"SELECTENT =,NUMERO,1,3,0,Contenido de la cola,NINGUNA\nSELECT Mínimo,NUMERO,1,3,Contenido de la cola"},
      {"SELECTF ,NUMERO,1,3", {}, "Instrucción SELECTF: La instrucción SELECTF requiere el operador lógico."},
      {"SELECTS Vacío,NUMERO,1,", {},
       "Instrucción SELECTS: La Intrucción SELECTS parámetro D (maximo valor del rango a seleccionar)."},
      {"SELECTENT ,NUMERO,1,3,0,Contenido de la cola,NINGUNA", {},
       "Instrucción SELECTENT: La instrucción SELECTENT requiere el operador relacional."},
      {"SELECT ,NUMERO,1,3,Contenido de la cola", {},
       "Instrucción SELECT: La instrucción SELECT requiere el operador (Máximo o Mínimo)."},
      // User chains.
      {"LINK CADENA,FIFO\nLINK CADENA,LIFO,,SALIDA\nLINK CADENA,Parámetro,ORDEN\nLINK CADENA,Parámetro,*ORDEN"},
      {"LINK CADENA,Parámetro", {},
       "Instrucción LINK: La instrucción LINK requiere el parámetro C (parámetro que ordena la cadena) en el modo "
       "Parámetro."},
      {"UNLINK ,CADENA,SALIDA\nUNLINK ,CADENA,SALIDA,Todos\nUNLINK =,CADENA,SALIDA,Cantidad,3,Parámetro,PARAM,5,FUERA"},
      {"UNLINK ,CADENA,SALIDA,Cantidad,2,Desde el final"},
      {"UNLINK Máximo,CADENA,SALIDA", {},
       "Instrucción UNLINK: El valor Máximo asignado a un parámetro Listed(op_Relac) es inválido"},
      {"UNLINK ,CADENA,SALIDA,Todos,,Prioridad", {},
       "Instrucción UNLINK: El valor Prioridad asignado a un parámetro Listed(UnlinkOption) es inválido"},
      {"UNLINK ,CADENA", {},
       "Instrucción UNLINK: La instrucción UNLINK requiere parámetro C (salida de las transacciones liberadas)."},
      {"UNLINK =,CADENA,SALIDA,Todos,,Parámetro,PARAM", {},
       "Instrucción UNLINK: La instrucción UNLINK requiere el parámetro H (valor a comparar con el parámetro G)."},
      // Groups.
      {"ALTER =,GRUPO,Todos,,Prioridad,,5,Prioridad,,7,SALIDA\nALTER ,GRUPO,Cantidad,3,Parámetro,PRECIO,5"},
      {"ALTER ,GRUPO,Todos,,Parámetro,,5", {},
       "Instrucción ALTER: La Intrucción ALTER parámetro E (parametro de la atransacción a alterar)."},
      {"EXAMINEME GRUPO,FUERA\nEXAMINENUMBER GRUPON,5,FUERA\nJOINME GRUPO\nJOINNUMBER GRUPON,5"},
      {"EXAMINENUMBER GRUPON,5,", {},
       "Instrucción EXAMINENUMBER: La Intrucción EXAMINENUMBER requiere parámetro B (Salida en caso de que el numero "
       "no pertenezca al grupo)."},
      {"EXAMINENUMBER GRUPON,[Numero],FUERA", {{"Numero", ""}},
       "Instrucción EXAMINENUMBER: La Intrucción EXAMINENUMBER requiere parámetro B (numero a analizar)."},
      {"JOINNUMBER GRUPON,", {},
       "Instrucción JOINNUMBER: La Intrucción JOINNUMBER requiere parámetro B (numero a analizar)."},
      {"REMOVEME GRUPO,FUERA\nREMOVETRANS ,GRUPO,Todos\nREMOVETRANS <,GRUPO,Cantidad,2,Prioridad\nREMOVENUMBER =,GRUPON,5"},
      {"REMOVENUMBER ,GRUPON", {},
       "Instrucción REMOVENUMBER: La instrucción REMOVENUMBER requiere parámetro C (número a quitar)."},
      {"SCAN ,GRUPO,,,,Parámetro,VALOR,Parámetro,COPIA\nSCAN =,GRUPO,Prioridad,,5,Prioridad,,Parámetro,COPIA,FUERA"},
      {"SCAN ,GRUPO,,,,Parámetro,VALOR,Parámetro,[Copia]", {{"Copia", ""}},
       "Instrucción SCAN: La Intrucción SCAN parámetro H (parametro de la transacción que scanea donde se copia el "
       "valor de l parámetro extraído)."},
      // Matrices.
      {"MATRIXDEC MATRIZ,2,3\nMATRIXSET MATRIZ,1,2,2.5\nMATRIXGET 7,MATRIZ,1,2,+"},
      {"MATRIXDEC MATRIZ,8191,1"},
      {"MATRIXDEC MATRIZ,100,100", {},
       "Instrucción MATRIXDEC: La instrucción MATRIXDEC admite como máximo 8191 celdas (filas por columnas)."},
      {"MATRIXSET MATRIZ,1,,7", {},
       "Instrucción MATRIXSET: La instrucción MATRIXSET requiere el paramentro C (Columna)."},
      // Functions and variables.
      {"FUNCTION FUNA,RN,Discreta,{0.3|1;1|2}\nFUNCTION FUNB,RN3,Discreta,{0.5|SALA;1|SALB}\nASSI DESTINO,=,FN:FUNB"},
      {"FUNCTION FUNA,Q:COLA,Continua,{0|0;10|5.5;20|*PESO}"},
      {"FUNCTION FUNA,RN,Discreta,[Puntos]", {{"Puntos", ""}},
       "Instrucción FUNCTION: Se requiere el paramentro D (Tabla de la función)."},
      // A point without its x would write the data line ",5".
      {"FUNCTION FUNK,RN,Discreta,{5}", {},
       "Instrucción FUNCTION: La instrucción FUNCTION requiere el valor x del punto 1."},
      {"FUNCTION FUNK,RN,Discreta,[Puntos]", {{"Puntos", "{0.5|1;|2}"}},
       "Instrucción FUNCTION: La instrucción FUNCTION requiere el valor x del punto 2."},
      {"FUNCTIONDIST DIST,2,{20%;30%;50%}\nMULTIFUNCTION {FUNA;FUNB},TIPO,{{1;2};{3;4}}"},
      {"MULTIFUNCTIONDIST {FDA;FDB},1,{{50%;50%};{20%;80%}}\nMULTITRANSFER RUTEO,TIPO,{SALA;SALB}"},
      {"MULTIFUNCTION {FUNA},TIPO,[Filas]", {{"Filas", "{{1; ;3}}"}},
       "Instrucción MULTIFUNCTION: La instrucción MULTIFUNCTION requiere el valor 2 de la fila 1."},
      {"MULTITRANSFER RUTEO,TIPO,{SALA;SALB}", {{"SALA", ""}},
       "Instrucción MULTITRANSFER: La salida SALA no está enlazada a ningún módulo."},
      {"OUT SALIDA\nSEIZE MAQ", {{"SALIDA", ""}}, "Instrucción OUT: La salida SALIDA no está enlazada a ningún módulo."},
      {"EXAMINEME GRUPO,FUERA", {{"FUERA", ""}},
       "Instrucción EXAMINEME: La Intrucción EXAMINEME requiere parámetro B (Salida en caso de que no pertenezca al "
       "grupo)."},
      {"GOTO [Destino]", {{"Destino", "A B"}}, "Instrucción GOTO: El valor A B asignado a un parámetro EntityUse(Label) es inválido"},
      {"VARIABLE COSTO,Q:COLA+1\nVARIABLE PESO,(X:TOTAL+2.5)#2/V:COSTO"},
      {"VARIABLE [Var],Q:COLA+1", {{"Var", ""}},
       "Instrucción VARIABLE: Se requiere el paramentro A (nombre o número de la variable)."},
      {"DECLARE [Cap='2'],PosInteger\nHIDE Cap\nSEIZE MAQ"},
  };
  // Each case is traced by its code, so a failure in the log shows which lines produced it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    check(c);
  }
  // One instruction for every block key of the configuration.
  for (const auto& w : testing::kWalks) {
    // Each configured walk supplies one line for its block key, and that line must compile with no
    // values given.
    SCOPED_TRACE(std::string(w.key) + ": " + w.mgpss);
    check({w.mgpss});
  }
  // Every function name an expression may use, through the configuration.
  for (const char* f : kFunctions) {
    // PI takes no argument, so it is written as PI+1; every other function gets the argument 1, as
    // in VARIABLE VFN,SQRT(1).
    const std::string code = std::string("VARIABLE VFN,") + f + (std::string(f) == "PI" ? "+1" : "(1)");
    SCOPED_TRACE(code);
    // code outlives the check call, so the pointer taken from it stays valid throughout.
    check({code.c_str()});
  }
  // Every drag-and-drop template with its defaults.
  for (const auto& item : mc_->getinstList()) {
    // The template's key names it in the trace.
    SCOPED_TRACE(item.key);
    std::vector<std::string> lines;
    // appendLines collects the template's line text into lines, which are joined with \n, the
    // separator that expand splits on.
    appendLines(lines, item.object.getLine());
    std::string code;
    for (const auto& l : lines) code += (code.empty() ? "" : "\n") + l;
    // A template with its default values must compile like the cases above.
    check({code.c_str()});
  }
}

}  // namespace
}  // namespace kavrel
