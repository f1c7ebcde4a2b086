// Block, definition, literal and compound macro-instructions, on the shipped
// configuration.
#include <gtest/gtest.h>

#include "common/error.h"
#include "logicEngine/Macro/block_instructions.h"
#include "logicEngine/Macro/definition_instructions.h"
#include "mgpss_runner.h"

namespace kavrel {
namespace {

using testing::Columns;
using testing::columnsOf;

class Instructions : public testing::ShippedMacro {
 protected:
  // Splits each generated line with columnsOf into label, block, operator and operands, so tests
  // compare fields rather than padded text.
  std::vector<Columns> execColumns() const {
    std::vector<Columns> out;
    for (const auto& l : owner.exec) out.push_back(columnsOf(l));
    return out;
  }
  std::vector<Columns> nonExecColumns() const {
    std::vector<Columns> out;
    for (const auto& l : owner.nonExec) out.push_back(columnsOf(l));
    return out;
  }
};

// Expected columns of an ordinary block line. The final true marks a column line; point rows such
// as FUNCTION data are built with false and their text in the first field.
Columns C(std::string label, std::string block, std::string op, std::string operands) {
  return Columns{std::move(label), std::move(block), std::move(op), std::move(operands), true};
}

// Each line is parsed on its own and the message compared verbatim, trailing spaces and accents
// included. seize is accepted as SEIZE, while in ENTRADA is rejected as an invalid instruction.
TEST_F(Instructions, OperandErrors) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"IN", "en IN se debe definir el parámetro A."},
      {"OUT", "en OUT se debe definir el parámetro A."},
      {"LABEL", "en Label se debe definir el parámetro A."},
      {"GOTO A,B", "La Intrucción GOTO requiere 1 solo parámetro no nulo."},
      {"TRANSFER", "se requiere el parametro A (SNA)."},
      {"TRANSFER .5", "La Intrucción TRANSFER requiere salida para el parámetro B."},
      {"TRANSFER .5,,SAL", "La Intrucción TRANSFER requiere salida para el parámetro B."},
      {"TRANSFER .5,SAL", "La Intrucción TRANSFER requiere salida para el parámetro C."},
      {"MATCH ,OTRO", "en MATCH se debe definir el parámetro A. (róputlo propio de maching) "},
      {"MATCH PROPIO", "en MATCH se debe definir el parámetro B. (róputlo con el cual hace maching) "},
      {"CREATE", "se requiere el parametro A (SNA)."},
      {"RECIN", "en RECIN se debe definir el parámetro A."},
      {"SEIZE MAQ,OTRA", "La Intrucción SEIZE requiere 1 solo parámetro no nulo."},
      {"seize  ", "La Intrucción SEIZE requiere 1 solo parámetro no nulo."},
      {"PRIORITY", "La Intrucción PRIORITY requiere 1 solo parámetro no nulo."},
      {"PREEMPT ,Prioridad", "La Intrucción PREEMPT parámetro A."},
      {"ASSI ,,5", "Se requiere el paramentro A (nombre o número de parámentro de transac)."},
      {"ASSI TIPO,+", "Se requiere el paramentro C (SNA)."},
      {"SV TOTAL,+", "La instrucción SVe requiere el paramentro B (SNA)."},
      {"TABULATE", "La Intrucción TABULATE requiere 1 solo parámetro no nulo."},
      {"BUFFER x", "La Intrucción BUFFER no requiere parámetros."},
      {"TEST 1,<", "se requiere el parametro C (SNA)."},
      {"GATEF Libre", "La Intrucción GATEF requiere parámetro A (entidad a evaluar)."},
      {"LOOP VUELTAS", "La Intrucción LOOP requiere parámetro B (salida de loop)."},
      {"SELECTS Vacío,NUMERO,,3", "La Intrucción SELECTS parámetro C (minimo valor del rango a seleccionar)."},
      {"SELECTENT =,NUMERO,1,3,0", "La Intrucción SELECTENT parámetro F (Clase de SNA de entidad)."},
      {"LINK CADENA", "La Intrucción LINK requiere parámetro B (Modo del link)."},
      {"JOINME", "La Intrucción JOINME requiere parámetro A (grupo al que pertenece la transacción)."},
      {"SCAN ,GRUPO,,,,Parámetro,VALOR", "La Intrucción SCAN parámetro G (opcion de seteo)."},
      {"MATRIXGET 1,MATRIZ,1", "La instrucción MATRIXGET requiere el paramentro D (Columna)."},
      {"ADV 1,2,3", "La instrucción ADV admite como máximo 2 parámetros."},
      {"DECLARE", "se requiere el parametro A (dato)."},
      {"DECLARE [A]", "se requiere el parametro B (Tipo de dato)."},
      {"DECLARE [A],EntityUse,Queue,unique",
       "El simbolo [A] No puede definirse como UNIQUE por que el type debe ser EntityDef."},
      {"DECLARE [A],Nada", "parametro B incorrecto, el tipo de dato es invalido."},
      {"DECLARE 1e3,Float", "parametro B incorrecto, el tipo de dato es invalido."},
      {"HIDE", "La Intrucción HIDE requiere 1 solo parámetro no nulo."},
      {"HIDE Nadie", "El simbolo Nadie debe estar definido previamente."},
      {"MATRIXDEC MATRIZ,2", "La Intrucción MATRIXDEC requiere parámetro C (pcantidad de columnas)."},
      {"QTABLE TABLAC,COLA,0,,10", "Se requiere el paramentro D (Tamaño de cada clase de frecuencia)."},
      {"FUNCTIONDIST FUNA,1", "Se requiere el paramentro C (Lista de FloatPercents)."},
      {"MULTIGENERATE {{1}},{TIPO}", "Se requiere el paramentro C (Salida)."},
      // Operand values fail with the parameter kind's message.
      {"SEIZE A B", "El valor A B asignado a un parámetro EntityUse(Facility) es inválido"},
      {"TEST 1,Mayor,2", "El valor Mayor asignado a un parámetro Listed(op_Relac) es inválido"},
      {"in ENTRADA", "Intrucción inválida."},
      {"NOPE", "Intrucción inválida."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(errorOf(c.line), c.message);
  }
}

TEST_F(Instructions, RecinWithAndWithoutQueue) {
  // The run label ET1 goes onto the first block written, here the QUEUE.
  run({"RECIN MAQ,COLA"}, "ET1");
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("ET1", "QUEUE", "", "COLA"), C("", "SEIZE", "", "MAQ"),
                                                 C("", "DEPART", "", "COLA")}));
  // A queue whose module value is empty: just the SEIZE.
  owner = {};
  // [Cola] has no value, so QUEUE and DEPART are left out and the pending label moves onto SEIZE.
  run({"RECIN MAQ,[Cola]"}, "ET1");
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("ET1", "SEIZE", "", "MAQ")}));
  EXPECT_EQ(owner.symbol("Cola")->getValue(), "");
}

TEST_F(Instructions, EmptyValuesKeepThePendingLabelForTheNextBlock) {
  auto all = parse({"ARRIVE [Cola]", "TRANSFER [F],[SalB],[SalC]", "SEIZE MAQ"});
  owner.SetNextLabel("ET1");
  // All three references in the first two lines are unset, so those instructions write nothing.
  // ET1 stays pending until SEIZE takes it.
  for (auto& mi : all) mi->genCode();
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("ET1", "SEIZE", "", "MAQ")}));

  owner = {};
  auto mis = parse({"TRANSFER [F],[SalB],SALC"});
  owner.symbol("SALC")->setValue("DESTINO");
  owner.SetNextLabel("ET2");
  mis[0]->genCode();
  // With only C set, TRANSFER still writes, leaving A and B blank (operands ,,DESTINO), and it
  // takes ET2.
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("ET2", "TRANSFER", "", ",,DESTINO")}));
}

TEST_F(Instructions, OutWritesItsTransferOnlyWhenNeeded) {
  auto mis = parse({"SEIZE MAQ", "OUT SALIDA"});
  // OUT is the final instruction, so setAtLast succeeds and marks its symbol last.
  ASSERT_TRUE(mis[1]->setAtLast());
  EXPECT_TRUE(owner.symbol("SALIDA")->isLast());
  owner.symbol("SALIDA")->setValue("CAJA");
  mis[1]->genCode();  // last, no transfer needed, no label: nothing
  EXPECT_TRUE(owner.exec.empty());
  owner.SetNextLabel("ET1");
  // With a pending label, OUT writes a TRANSFER to carry it.
  mis[1]->genCode();
  owner.symbol("SALIDA")->NextGenerated();
  // After NextGenerated is called on the symbol, the same OUT writes a TRANSFER although no label
  // is pending.
  mis[1]->genCode();
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("ET1", "TRANSFER", "", ",CAJA"), C("", "TRANSFER", "", ",CAJA")}));
}

TEST_F(Instructions, InputsAndLabelsChainTheirLabels) {
  // IN uses its own name as the label of a TRANSFER to the next label, chaining ENTRADA to OTRO.
  run({"IN ENTRADA", "LABEL OTRO", "SEIZE MAQ"});
  EXPECT_EQ(execColumns(),
            (std::vector<Columns>{C("ENTRADA", "TRANSFER", "", ",OTRO"), C("OTRO", "SEIZE", "", "MAQ")}));
  EXPECT_TRUE(owner.symbol("ENTRADA")->isFirst());
  EXPECT_TRUE(owner.symbol("OTRO")->isUnique());
  // The owner is cleared first, so the only ENTRADA present is the one from the first of the two
  // parses below.
  owner = {};
  parse({"IN ENTRADA"});
  try {
    parse({"IN ENTRADA"});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Se esta intentando declarar a ENTRADA doblemente como un rotulo izquierdo.");
  }
}

// Two uses of one entity agree in either order; the definition decides what
// the class declares, as if it came first.
TEST_F(Instructions, UsesOfOneEntityAgreeInEitherOrder) {
  // Each name is used before the line that defines it: OUT before LABEL, TABULATE before TABLE,
  // GOTO before IN. The later definition still sets each symbol's type and subtype.
  parse({"OUT SALA", "LABEL SALA", "TABULATE TABLA", "TABLE TABLA,M1,0,5,10", "MARK TIEMPO", "ADV TIEMPO",
         "GOTO ENTRADA", "IN ENTRADA"});
  const auto kind = [&](const char* id) {
    return owner.symbol(id)->getValueType() + "/" + owner.symbol(id)->getValueSubType();
  };
  EXPECT_EQ(kind("SALA"), "EntityDef/Label");
  EXPECT_EQ(kind("TABLA"), "EntityDef/Table");
  EXPECT_TRUE(owner.symbol("TABLA")->isUnique());
  EXPECT_EQ(kind("TIEMPO"), "EntityDef/Parameter");
  // The input keeps the Input type with an empty subtype, even though GOTO used the name first.
  EXPECT_EQ(kind("ENTRADA"), "Input/");
  // A facility and a queue of one name are still two kinds of use.
  owner = {};
  parse({"SEIZE COLA"});
  // SEIZE registered COLA as a Facility use, so a Queue use of the same name is rejected.
  EXPECT_THROW(parse({"ARRIVE COLA"}), Error);
}

TEST_F(Instructions, GeneratorVariants) {
  // CREATE and MAKE both emit GENERATE blocks, with their operands in other positions. CREATE 5
  // puts 5 fourth. CREATE 5,2,3 gives ,,2,5,3. MAKE 7 keeps 7 first.
  run({"GENERATE 10,,5", "CREATE 5", "CREATE 5,2,3", "MAKE 7"});
  EXPECT_EQ(execColumns(),
            (std::vector<Columns>{C("", "GENERATE", "", "10,,5"), C("", "GENERATE", "", ",,,5"),
                                  C("", "GENERATE", "", ",,2,5,3"), C("", "GENERATE", "", "7")}));
}

// LINK's mode Parámetro orders the chain by that parameter's value (*ORDEN).
TEST_F(Instructions, EnumerationChoicesPickTheirOperand) {
  run({"ALTER =,GRUPO,Todos,9,Prioridad,PARAM,5", "ALTER =,GRUPO,Cantidad,3,Parámetro,PRECIO,5",
       "LINK CADENA,Parámetro,ORDEN", "LINK CADENA,LIFO,ORDEN"});
  EXPECT_EQ(execColumns(),
            (std::vector<Columns>{C("", "ALTER", "", "GRUPO,ALL,PR,5"), C("", "ALTER", "", "GRUPO,3,PRECIO,5"),
                                  C("", "LINK", "", "CADENA,*ORDEN"), C("", "LINK", "", "CADENA,LIFO")}));
}

TEST_F(Instructions, PropertyReferencesCarryTheModulesValue) {
  // The default MAQ is used until the symbol's value changes; the same instruction then writes
  // CAJA.
  auto mis = parse({"SEIZE [Servidor='MAQ']"});
  mis[0]->genCode();
  owner.symbol("Servidor")->setValue("CAJA");
  mis[0]->genCode();
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("", "SEIZE", "", "MAQ"), C("", "SEIZE", "", "CAJA")}));
}

TEST_F(Instructions, DeclareAndHideShapeProperties) {
  parse({"DECLARE [Cap:'Capacidad'='2'],PosInteger", "DECLARE [Nom],EntityDef,Storage,Unique", "HIDE cap"});
  // After the DECLARE and HIDE cap, matched ignoring case, Cap is not explicit but still has its
  // default 2.
  EXPECT_FALSE(owner.symbol("Cap")->isExplicit());
  EXPECT_EQ(owner.symbol("Cap")->getDefaultValue(), "2");
  EXPECT_TRUE(owner.symbol("Nom")->isUnique());
  EXPECT_EQ(owner.symbol("Nom")->getValueSubType(), "Storage");
}

TEST_F(Instructions, LiteralLinesFillInProperties) {
  parse({"DECLARE [Maquina='MAQ1'],EntityUse,Facility"});
  owner.symbol("Maquina")->setValue("MAQ1");
  TmiLiteral exec(&owner, *env_, "SEIZE [Maquina]");
  exec.SetAsEXEC();
  TmiLiteral def(&owner, *env_, "[Maquina][Maquina] STORAGE 1");
  def.SetAsNONEXEC();
  owner.SetNextLabel("ET1");
  // The first call takes the pending label and the second gets none. Padding after the operands
  // differs by the label's width, so both lines are 34 characters.
  exec.genCode();
  exec.genCode();
  def.genCode();
  ASSERT_EQ(owner.exec.size(), 2u);
  EXPECT_EQ(owner.exec[0], "ET1\tSEIZE MAQ1" + std::string(1, ' ') + std::string(19, ' '));
  EXPECT_EQ(owner.exec[1], "\tSEIZE MAQ1" + std::string(4, ' ') + std::string(19, ' '));
  ASSERT_EQ(owner.nonExec.size(), 1u);
  // Adjacent references in a non-executable literal are substituted side by side with no
  // separator.
  EXPECT_EQ(owner.nonExec[0].substr(0, 22), "\tMAQ1MAQ1 STORAGE 1   ");

  try {
    // An unclosed bracket fails while the literal is being constructed, not at generation.
    TmiLiteral bad(&owner, *env_, "SEIZE [Maquina");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "error de sintaxis, se esperaba un \"]\".");
  }
  try {
    // A reference to an undeclared symbol also fails at construction.
    TmiLiteral bad(&owner, *env_, "SEIZE [Otra]");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "no se encuentra el simbolo Otra");
  }
  TmiLiteral unplaced(&owner, *env_, "SEIZE X");
  // Neither SetAsEXEC nor SetAsNONEXEC was called on this literal, and genCode throws.
  EXPECT_THROW(unplaced.genCode(), Error);
}

TEST_F(Instructions, Definitions) {
  run({"STORAGE ALMACEN,3", "FUNCTION FUNA,RN,Discreta,{1|10;2|20;3|30}", "VARIABLE COSTO,Q:COLA+1",
       "INISV TOTAL", "INILS SWA,reset", "INILS SWB,Set", "QTABLE TABLAC,FILA,0,5,10"});
  // FUNCTION writes a header followed by a separate row of points, and D3 matches the three points
  // given. INILS with reset gives ,0, while Set writes no value.
  EXPECT_EQ(nonExecColumns(),
            (std::vector<Columns>{C("ALMACEN", "STORAGE", "", "3"), C("FUNA", "FUNCTION", "", "RN1,D3"),
                                  Columns{"1,10/2,20/3,30", "", "", "", false}, C("COSTO", "VARIABLE", "", "Q$COLA+1"),
                                  C("", "INITIAL", "", "X$TOTAL,0"), C("", "INITIAL", "", "LS$SWA,0"),
                                  C("", "INITIAL", "", "LS$SWB"), C("TABLAC", "QTABLE", "", "FILA,0,5,10")}));
  // Definitions write only non-executable lines.
  EXPECT_TRUE(owner.exec.empty());
  EXPECT_TRUE(owner.symbol("ALMACEN")->isUnique());
}

TEST_F(Instructions, MatrixDeclarationKeepsAPendingBlockLabel) {
  run({"MATRIXDEC MATRIZ,2,3", "SEIZE MAQ"}, "ET1");
  // MATRIXDEC is written as a MATRIX block labelled with its own name. ET1 is still pending
  // afterwards and lands on SEIZE.
  EXPECT_EQ(execColumns(),
            (std::vector<Columns>{C("MATRIZ", "MATRIX", "", ",2,3"), C("ET1", "SEIZE", "", "MAQ")}));
}

TEST_F(Instructions, CompoundInstructions) {
  run({"FUNCTIONDIST DIST,2,{20%;30%;50%}", "MULTIFUNCTION {FUNA;FUNB;FUNC},TIPO,{{1;2};{3}}",
       "MULTIFUNCTIONDIST {FDA;FDB},1,{{50%;50%};{100%}}", "MULTITRANSFER RUTEO,TIPO,{SALA;SALB}"},
      "ET1");
  // Twelve lines: six FUNCTION headers, each followed by its points. FUNC contributes none because
  // the matrix has only two rows.
  ASSERT_EQ(owner.nonExec.size(), 12u);
  // Each FUNCTION line is followed by its points.
  EXPECT_EQ(owner.nonExec[1], "0.2,1/0.5,2/1,3");
  EXPECT_EQ(owner.nonExec[3], "1,1/2,2");
  EXPECT_EQ(owner.nonExec[5], "1,3");  // FUNC has no row and writes nothing
  EXPECT_EQ(owner.nonExec[7], "0.5,1/1,2");
  EXPECT_EQ(owner.nonExec[9], "1,1");
  EXPECT_EQ(owner.nonExec[11], "1,SALA/2,SALB");
  EXPECT_EQ(columnsOf(owner.nonExec[0]), C("DIST", "FUNCTION", "", "RN2,D3"));
  EXPECT_EQ(columnsOf(owner.nonExec[2]), C("FUNA", "FUNCTION", "", "*TIPO,E2"));
  EXPECT_EQ(columnsOf(owner.nonExec[4]), C("FUNB", "FUNCTION", "", "*TIPO,E1"));
  EXPECT_EQ(columnsOf(owner.nonExec[6]), C("FDA", "FUNCTION", "", "RN1,D2"));
  EXPECT_EQ(columnsOf(owner.nonExec[10]), C("RUTEO", "FUNCTION", "", "*TIPO,D2"));
  // The only executable line is a TRANSFER through FN$RUTEO, which carries the pending label ET1.
  EXPECT_EQ(execColumns(), (std::vector<Columns>{C("ET1", "TRANSFER", "", ",FN$RUTEO")}));
}

TEST_F(Instructions, ListPropertiesFollowEachModulesValue) {
  // One class code generated for two modules with different list values.
  auto mis = parse({"FUNCTIONDIST DIST,1,[Probs]", "MULTIFUNCTION [Nombres],TIPO,[Salidas]"});
  // Sets the three list symbols, clears earlier output and regenerates both instructions, so each
  // call shows one module's lines.
  const auto generate = [&](const char* probs, const char* names, const char* rows) {
    owner.symbol("Probs")->setValue(probs);
    owner.symbol("Nombres")->setValue(names);
    owner.symbol("Salidas")->setValue(rows);
    owner.nonExec.clear();
    for (auto& mi : mis) mi->genCode();
    return nonExecColumns();
  };
  EXPECT_EQ(generate("{50%;50%}", "{FUA;FUB}", "{{1;2};{3;4}}"),
            (std::vector<Columns>{C("DIST", "FUNCTION", "", "RN1,D2"), Columns{"0.5,1/1,2", "", "", "", false},
                                  C("FUA", "FUNCTION", "", "*TIPO,E2"), Columns{"1,1/2,2", "", "", "", false},
                                  C("FUB", "FUNCTION", "", "*TIPO,E2"), Columns{"1,3/2,4", "", "", "", false}}));
  // For {10%;20%;70%} the running totals are 0.1, 0.3 and 1, giving D3. The single name GUA takes
  // the single row 9,8,7, giving E3.
  EXPECT_EQ(generate("{10%;20%;70%}", "{GUA}", "{{9;8;7}}"),
            (std::vector<Columns>{C("DIST", "FUNCTION", "", "RN1,D3"), Columns{"0.1,1/0.3,2/1,3", "", "", "", false},
                                  C("GUA", "FUNCTION", "", "*TIPO,E3"), Columns{"1,9/2,8/3,7", "", "", "", false}}));
  // A value that no longer parses fails at this generation.
  owner.symbol("Probs")->setValue("{50}");
  // Lists are parsed again at generation, so {50} without a percent sign now throws.
  EXPECT_THROW(mis[0]->genCode(), Error);
}

// Generator i takes the i-th cell of each row. The first five rows supply GENERATE operands, then
// each parameter's row supplies its ASSIGN. Generator 2 gets 20,2,,50 and TIPO 2, and PESO's row
// {7} has no second cell, so it has no ASSIGN PESO. Generator 3 has no cell in the first row,
// giving ,2,,5.
TEST_F(Instructions, MultiGenerateReadsTheMatrixByColumns) {
  // Three generators (the longest list); the third gives a limit instead of a mean.
  run({"MULTIGENERATE {{10;20};{2;2;2};{};{50;50;5};{};{1;2;3};{7}},{TIPO;PESO},SALIDA"}, "");
  // An absent cell gives an empty argument; a parameter without a value in a
  // generator's row is not assigned there.
  EXPECT_EQ(execColumns(),
            (std::vector<Columns>{C("", "GENERATE", "", "10,2,,50"), C("", "ASSIGN", "", "TIPO,1"),
                                  C("", "ASSIGN", "", "PESO,7"), C("", "TRANSFER", "", ",SALIDA"),
                                  C("", "GENERATE", "", "20,2,,50"), C("", "ASSIGN", "", "TIPO,2"),
                                  C("", "TRANSFER", "", ",SALIDA"), C("", "GENERATE", "", ",2,,5"),
                                  C("", "ASSIGN", "", "TIPO,3"), C("", "TRANSFER", "", ",SALIDA")}));
}

TEST_F(Instructions, StorageEndsTheWalkForTheLastInstruction) {
  auto mis = parse({"OUT SALIDA", "STORAGE ALMACEN,1"});
  // STORAGE is a definition, so setAtLast stops at it and the OUT before it is not marked last.
  EXPECT_TRUE(mis[1]->setAtLast());  // so the OUT before it is not marked last
  EXPECT_FALSE(mis[0]->isLast());
}

}  // namespace
}  // namespace kavrel
