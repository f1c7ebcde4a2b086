// Control statements: records and exact messages.
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/compiler/compile_fixture.h"

namespace kavrel {
namespace {

using test::Compilar;
using test::Err;

// One row of a table-driven check; Revisar compiles it and compares both the single record and the
// full ordered message list exactly.
struct Caso {
  const char* fuente;                 // one statement, line 1
  const char* registro;               // its record under //SENTENCIAS ("" for none)
  std::vector<std::string> mensajes;  // suffixes of the line-1 messages, in order
};

void Revisar(const Caso& c) {
  // The tables loop over many rows, so every failure is tagged with the statement that produced
  // it.
  SCOPED_TRACE(c.fuente);
  auto r = Compilar(std::string(c.fuente) + "\n GENERATE 1\n TERMINATE 1\n");
  // An empty registro selects the branch that expects no record at all, as for START, RESET or
  // RMULT; otherwise exactly one record must exist.
  if (*c.registro) {
    // ASSERT ends this call of Revisar before indexing [0] when the count differs; the caller's
    // loop still goes on with the next row.
    ASSERT_EQ(r.sentencias.size(), 1u);
    EXPECT_EQ(r.sentencias[0], c.registro);
  } else {
    EXPECT_TRUE(r.sentencias.empty());
  }
  std::vector<std::string> esperados;
  // A message that already starts with "Error" is a full message with its own line format, such as
  // "Error en linea:     1 -> ..." from FUNCTION operands, and is kept as written; every other
  // entry is a suffix and becomes Err(1, m). rfind with position 0 is a starts-with test.
  for (const auto& m : c.mensajes) esperados.push_back(m.rfind("Error", 0) == 0 ? m : Err(1, m));
  // The whole list is compared in order, so an extra, a missing or a reordered message each fail
  // the row.
  EXPECT_EQ(r.errores, esperados);
}

// A label is an identifier: a name becomes -1, the first of its kind, and digits stay as written
// up to 2147483647; one more gives @error@. A faulty operand is written as @error@ while the rest
// of the record is still written. For MATRIX, 91 x 90 = 8190 entries pass, while 100 x 82 = 8200
// exceeds the 8191 limit.
TEST(EditorSentencias, StorageQtableTableMatrix) {
  // In the QTABLE rows the label COLA and the queue FILA are both -1, because each kind numbers
  // its names apart. Extra operands are dropped from the record, as in "CAJAS STORAGE 3,4".
  // Message prefixes differ by statement (" Parámetro 2 ->", " parametro: 1 ->", " ->"), and the
  // comparison is exact.
  const Caso casos[] = {
      {"CAJAS STORAGE 3", "1,STORAGE,-1,3", {}},
      {"7 STORAGE 3", "1,STORAGE,7,3", {}},
      {"2147483647 STORAGE 3", "1,STORAGE,2147483647,3", {}},
      {"2147483648 STORAGE 3", "1,STORAGE,@error@,3", {" -> Identificador inválido: el número excede 2147483647"}},
      {"99999999999999999999999 TABLE M1,0,10,20", "1,TABLE,@error@,SNA_M1 1,0,10,20",
       {" -> Identificador inválido: el número excede 2147483647"}},
      {"12AB STORAGE 3", "1,STORAGE,12AB,3", {" -> Identificador inválido."}},
      {"CAJAS STORAGE X", "1,STORAGE,-1,X", {" -> El parámetro A debe ser numérico."}},
      {"CAJAS STORAGE 1.5", "1,STORAGE,-1,1.5", {" -> El parámetro A debe ser entero positivo."}},
      {"CAJAS STORAGE 3,4", "1,STORAGE,-1,3", {" -> Demasiados parámetros"}},
      {"CAJAS STORAGE", "1,STORAGE,-1,", {" -> Faltan parámetros."}},
      {"COLA QTABLE FILA,0,5,10", "1,QTABLE,-1,-1,0,5,10", {}},
      {"COLA QTABLE FILA,-1,X,10,3",
       "1,QTABLE,-1,-1,@error@,@error@,10",
       {" Parámetro 2 -> El parámetro B debe ser entero positivo.",
        " Parámetro 3 -> El parámetro C debe ser entero positivo.", " -> Demasiados parámetros"}},
      {"COLA QTABLE FILA,0,5", "1,QTABLE,-1,-1,0,5", {" -> Faltan parámetros"}},
      {"TIEMPO TABLE M1,0,10,20", "1,TABLE,-1,SNA_M1 1,0,10,20", {}},
      {"TIEMPO TABLE ,0,10,20", "1,TABLE,-1,@error@,0,10,20", {" parametro: 1 -> El parámetro no debe ser nulo"}},
      {"TIEMPO TABLE NADA,0,10,20", "1,TABLE,-1,@error@,0,10,20", {" -> El parámetro A no es válido"}},
      {"TIEMPO TABLE M1,-5,10,20", "1,TABLE,-1,SNA_M1 1,@error@,10,20",
       {" Parámetro 2 -> El parámetro B debe ser entero positivo"}},
      {"TIEMPO TABLE M1,BAJO,10,20", "1,TABLE,-1,SNA_M1 1,@error@,10,20",
       {" Parámetro 2 -> El parámetro B no es válido"}},
      {"TIEMPO TABLE M1,0,10", "1,TABLE,-1,SNA_M1 1,0,10", {" -> Faltan parámetros"}},
      {"M MATRIX ,91,90", "1,MATRIX,-1,,91,90", {}},
      {"M MATRIX ,100,82", "1,MATRIX,-1,,100,82", {" -> El tamaño de la matriz excede el límite de 8191 entradas"}},
      {"M MATRIX X,3,3", "1,MATRIX,-1,@error@,3,3", {" Parámetro 1 -> El parámetro A debe ser nulo."}},
      {"M MATRIX ,3,3,3", "1,MATRIX,-1,,3,3", {" -> Demasiados parámetros"}},
      {"M MATRIX ,99999999999,99999999999", "1,MATRIX,-1,,99999999999,99999999999",
       {" -> El tamaño de la matriz excede el límite de 8191 entradas"}},
      {"M MATRIX ,3", "1,MATRIX,-1,,3,", {" -> Faltan parámetros."}},
      {"M MATRIX ,99999999999999999999999,2", "1,MATRIX,-1,,99999999999999999999999,2",
       {" -> El tamaño de la matriz excede el límite de 8191 entradas"}},
  };
  // Every row expects its own label to be -1, so names do not carry over from one row to the next.
  for (const auto& c : casos) Revisar(c);
}

// Classes, lower limits and widths the engine could not hold are refused
// here, before any table is built.
TEST(EditorSentencias, TableAndQtableLimits) {
  // B and C may reach 2147483647 and D may reach 8191 classes; the first row sits exactly on all
  // three limits and passes, while 2147483648, 8192 and 100000000 each get their own message and
  // @error@ in their field. A QTABLE queue written as an over-range number is called invalid
  // rather than too large.
  const Caso casos[] = {
      {"TIEMPO TABLE M1,2147483647,2147483647,8191", "1,TABLE,-1,SNA_M1 1,2147483647,2147483647,8191", {}},
      {"TIEMPO TABLE M1,0,10,100000000", "1,TABLE,-1,SNA_M1 1,0,10,@error@",
       {" Parámetro 4 -> El parámetro D excede el límite de 8191 clases"}},
      {"TIEMPO TABLE M1,2147483648,99999999999999999999999,8192", "1,TABLE,-1,SNA_M1 1,@error@,@error@,@error@",
       {" Parámetro 2 -> El parámetro B excede el límite de 2147483647",
        " Parámetro 3 -> El parámetro C excede el límite de 2147483647",
        " Parámetro 4 -> El parámetro D excede el límite de 8191 clases"}},
      {"COLA QTABLE FILA,0,5,8191", "1,QTABLE,-1,-1,0,5,8191", {}},
      {"COLA QTABLE 2147483648,0,5,10", "1,QTABLE,-1,@error@,0,5,10",
       {" Parámetro 1 -> El parámetro A no es válido"}},
      {"COLA QTABLE FILA,2147483648,5,8192", "1,QTABLE,-1,-1,@error@,5,@error@",
       {" Parámetro 2 -> El parámetro B excede el límite de 2147483647",
        " Parámetro 4 -> El parámetro D excede el límite de 8191 clases"}},
      {"DIST FUNCTION RN1,D99999999999999999999\n1,1", "1,FUNCTION,-1,SNA_RN 1,D99999999999999999999,1,1",
       {"Error en linea:     1 -> El parámetro B no es válido."}},
  };
  for (const auto& c : casos) Revisar(c);
}

// A numeric operand whose integer value a statement needs but which is no
// integer ends the compilation: one message, naming the line, replaces all.
TEST(EditorSentencias, NumericOperandThatIsNoIntegerEndsTheCompilation) {
  // Every text here is an operand that a statement needs as an integer, but which is not one:
  // "1.5", "-" and "1-2". The FUNCTION rows put the fault in the point count after D.
  const char* casos[] = {
      "M MATRIX ,3,1.5",       "M MATRIX ,-,3",           "COLA QTABLE FILA,0,2.5,10", "COLA QTABLE FILA,0,5,-",
      "TIEMPO TABLE M1,1.5,10,20", "TIEMPO TABLE M1,0,10,1-2", "DIST FUNCTION P1,D1.5\n1,2",
      "DIST FUNCTION P1,D-\n1,2",
  };
  for (const char* c : casos) {
    SCOPED_TRACE(c);
    std::string fuente = std::string(" SIMULATE\n") + c + "\n GENERATE 1\n QUEUE\n TERMINATE 1\n";
    auto r = Compilar(fuente);
    // The abort is flagged apart from ordinary errors, and programa stays empty, so nothing of the
    // partial compilation is written.
    EXPECT_TRUE(r.resultado.falloInesperado);
    EXPECT_EQ(r.errores, std::vector<std::string>{"Error en linea 2 -> ERROR inesperado en compilación."});
    EXPECT_TRUE(r.resultado.programa.empty());
  }
  // Negative integers and texts that are not numeric keep their own messages.
  Revisar({"M MATRIX ,-3,3", "1,MATRIX,-1,,@error@,3", {" Parámetro 2 -> El parámetro B debe ser entero positivo."}});
  // "X" is reported as an ordinary error for C: the record is still written with @error@ and
  // compilation goes on, unlike "2.5" in the same place above.
  Revisar({"COLA QTABLE FILA,0,X,10", "1,QTABLE,-1,-1,0,@error@,10",
           {" Parámetro 3 -> El parámetro C debe ser entero positivo."}});
}

// INITIAL takes only X, LS or MX targets; a name becomes a numbered form such as X-1, and MX needs
// coordinates. A value from -2147483648 to 2147483647 is kept. START, SIMULATE, RESET, CLEAR and
// RMULT write no record, so their registro is "".
TEST(EditorSentencias, InitialAndStart) {
  // When INITIAL's value is faulty, the record stops after the target instead of holding @error@,
  // as in "1,INITIAL,X1". "START 10,,,1" expects the same too-many message twice, and a labelled
  // INITIAL or an unlabelled STORAGE gives the record "1,@error@".
  const Caso casos[] = {
      {"INITIAL X$TOTAL,10", "1,INITIAL,X-1,10", {}},
      {"INITIAL X5", "1,INITIAL,X5", {}},
      {"INITIAL LS$ABIERTO,1", "1,INITIAL,LS-1,1", {}},
      {"INITIAL MX$TAB(2,5),7", "1,INITIAL,MX-1(2,5),7", {}},
      {"INITIAL MX1(2,5)", "1,INITIAL,MX1(2,5)", {}},
      {"INITIAL MX$TAB,7", "1,INITIAL,@error@,7", {" Parámetro1 -> faltan las coordenadas"}},
      {"INITIAL Y1,10", "1,INITIAL,@error@,10", {" parametro: 1 -> El parámetro A debe comenzar con X, LS o MX."}},
      {"INITIAL X1-X5,0", "1,INITIAL,@error@,0", {" parametro: 1 -> El parámetro A no es válido"}},
      {"INITIAL X2147483648,0", "1,INITIAL,@error@,0", {" parametro: 1 -> El parámetro A no es válido"}},
      {"INITIAL MX1(2,99999999999999999999999)", "1,INITIAL,@error@",
       {" parametro: 1 -> El parámetro A no es válido"}},
      {"INITIAL MX$TAB(A,2)", "1,INITIAL,@error@", {" parametro: 1 -> El parámetro A no es válido"}},
      {"INITIAL X1,DIEZ", "1,INITIAL,X1", {" parametro: 2 -> El parámetro B debe ser numérico."}},
      {"INITIAL X1,-2147483648", "1,INITIAL,X1,-2147483648", {}},
      {"INITIAL X1,4000000000", "1,INITIAL,X1",
       {" parametro: 2 -> El parámetro B no es válido: el número excede el rango de -2147483648 a 2147483647"}},
      {"INITIAL X1,1,2", "1,INITIAL,X1,1", {" -> Demasiados parámetros."}},
      {"INITIAL", "1,INITIAL,", {" -> Faltan parámetros."}},
      {"LAB INITIAL X1,5", "1,@error@", {" -> No debe tener etiqueta."}},
      {"START 10", "", {}},
      {"START DIEZ", "", {" -> El parámetro A debe ser numérico."}},
      {"START 1.5", "", {" -> El parámetro A debe ser entero positivo."}},
      {"START 10,NP", "", {}},
      {"START 10,XP", "", {" -> El parámetro B debe ser NP o nulo."}},
      {"START 10,,,1", "", {" -> Demasiados parámetros", " -> Demasiados parámetros"}},
      {"START", "", {" -> Faltan parámetros."}},
      {"STORAGE 3", "1,@error@", {" -> Falta etiqueta o etiqueta no válida"}},
      {"SIMULATE", "", {}},
      {"RESET", "", {}},
      {"CLEAR", "", {}},
      {"RESET 5", "", {" -> Demasiados parámetros"}},
      {"CLEAR OFF", "", {" -> Demasiados parámetros"}},
      {"RMULT 12345", "", {}},
      {"RMULT 7,99", "", {}},
      {"RMULT SEMILLA", "", {" -> El parámetro A debe ser entero positivo."}},
      {"RMULT", "", {" -> El parámetro A debe ser entero positivo."}},
  };
  for (const auto& c : casos) Revisar(c);
}

// Expressions are rewritten with each SNA translated and set in spaced brackets, for example X1 as
// " [SNA_X 1] ". A label that is not an identifier leaves only "1,VARIABLE,@error@". An EQU value
// beyond the 32-bit range is still written in the record, next to its range error.
TEST(EditorSentencias, VariablesAndEqu) {
  // An empty VARIABLE gets two messages, for the missing operand and for the invalid equation; an
  // empty BVARIABLE gets only one.
  const Caso casos[] = {
      {"COSTO VARIABLE X1+Q$COLA#2", "1,VARIABLE,-1, [SNA_X 1] + [SNA_Q -1] #2", {}},
      {"COSTO FVARIABLE X1/2", "1,FVARIABLE,-1, [SNA_X 1] /2", {}},
      {"COSTO VARIABLE X1/(X2-1)", "1,VARIABLE,-1,@error@", {" -> Ecuacion inválida"}},
      {"COSTO VARIABLE X1+NADA", "1,VARIABLE,-1,@error@", {" -> Ecuacion inválida"}},
      {"COSTO VARIABLE", "1,VARIABLE,-1,@error@", {" -> Faltan parámetro.", " -> Ecuacion inválida"}},
      {"1X VARIABLE 3", "1,VARIABLE,@error@", {" -> Identificador inválido"}},
      {"LISTO BVARIABLE (F$CAJA'E'0)'AND'(X1'G'5)", "1,BVARIABLE,-1,( [SNA_F -1] =0)&( [SNA_X 1] >5)", {}},
      {"LISTO BVARIABLE X1+NADA", "1,BVARIABLE,-1,@error@", {" -> expresión lógica inválida."}},
      {"LISTO BVARIABLE", "1,BVARIABLE,-1,@error@", {" -> Faltan parámetros."}},
      {"LIM EQU 5#2", "1,EQU,-1,5#2", {}},
      {"LIM EQU", "1,EQU,-1,", {" -> Falta parámetro."}},
      {"LIM EQU 2147483647", "1,EQU,-1,2147483647", {}},
      {"LIM EQU 4000000000", "1,EQU,-1,4000000000", {" -> El valor excede el rango de -2147483648 a 2147483647"}},
      {"1A EQU 5", "1,EQU,@error@", {" -> Identificador inválido."}},
      {"LIM EQU NADA", "1,EQU,-1, [@error@] ", {" -> Expresión inválida."}},
  };
  for (const auto& c : casos) Revisar(c);
}

// An expression the evaluator cannot read would give 0 at every evaluation:
// the compiler refuses it. Operators bind in a fixed order within a term, so
// A'GE'B'AND'C needs brackets. A division by zero depends on the values and
// stays a run-time value.
TEST(EditorSentencias, ExpressionsTheEvaluatorCannotReadAreRefused) {
  // Shared by the rows that chain a comparison into 'AND' without brackets; the message shows the
  // bracketed form that is accepted.
  static const char* const kParentesis =
      " -> expresión lógica inválida: escriba cada comparación entre paréntesis, como en (X1'GE'5)'AND'(X2'NE'0).";
  // The bracketed row shows the operator rewriting: 'GE' becomes %, 'NE' becomes ~, 'AND' becomes
  // &, 'G' becomes > and 'E' becomes =. The same chained text in a VARIABLE gets the plain
  // equation message, and in an EQU it is rewritten to "5%2&1" but still refused.
  const Caso casos[] = {
      {"LISTO BVARIABLE X1'GE'5'AND'X2'NE'0", "1,BVARIABLE,-1,@error@", {kParentesis}},
      {"LISTO BVARIABLE F$CAJA'E'0'AND'X1'G'5", "1,BVARIABLE,-1,@error@", {kParentesis}},
      {"LISTO BVARIABLE (X1'GE'5)'AND'(X2'NE'0)", "1,BVARIABLE,-1,( [SNA_X 1] %5)&( [SNA_X 2] ~0)", {}},
      {"LISTO BVARIABLE X1'G'(2", "1,BVARIABLE,-1,@error@", {" -> expresión lógica inválida."}},
      {"LISTO BVARIABLE ABS'G'1", "1,BVARIABLE,-1,@error@", {" -> expresión lógica inválida."}},
      {"LISTO BVARIABLE X1/(X2-1)'G'0", "1,BVARIABLE,-1, [SNA_X 1] /( [SNA_X 2] -1)>0", {}},
      {"COSTO VARIABLE X1'GE'5'AND'X2'NE'0", "1,VARIABLE,-1,@error@", {" -> Ecuacion inválida"}},
      {"COSTO FVARIABLE EXP -X1", "1,FVARIABLE,-1,@error@", {" -> Ecuacion inválida"}},
      // The trial uses each statement's own arithmetic: 0.5+0.2 is 0 only in
      // a VARIABLE's integer arithmetic.
      {"COSTO FVARIABLE X1/(0.5+0.2)", "1,FVARIABLE,-1, [SNA_X 1] /(0.5+0.2)", {}},
      // Every function the macro configuration writes compiles.
      {"COSTO FVARIABLE LNG X1+FACT 3+SINH(X1)#COT X1",
       "1,FVARIABLE,-1,LNG [SNA_X 1] +FACT3+SINH( [SNA_X 1] )#COT [SNA_X 1] ", {}},
      {"COSTO VARIABLE X1/(0.5+0.2)", "1,VARIABLE,-1,@error@", {" -> Ecuacion inválida"}},
      {"LIM EQU 5'GE'2'AND'1", "1,EQU,-1,5%2&1", {" -> Expresión inválida."}},
      {"LIM EQU (5", "1,EQU,-1,(5", {" -> Expresión inválida."}},
      {"LIM EQU 1/0", "1,EQU,-1,1/0", {}},
  };
  // The last row, "LIM EQU 1/0", expects no message, because the division is left to be computed
  // when the program runs.
  for (const auto& c : casos) Revisar(c);
}

TEST(EditorSentencias, DefinitionsThatReadThemselvesAreRefused) {
  // Whole programs and full messages are used because cycle messages fall on several source lines,
  // which Caso's line-1 suffixes cannot express.
  struct Programa {
    const char* fuente;
    std::vector<std::string> errores;
  };
  const Programa casos[] = {
      {"REC VARIABLE V$REC+1", {Err(1, " -> Definición recursiva de REC.")}},
      {"5 FVARIABLE V5/2", {Err(1, " -> Definición recursiva de 5.")}},
      // Through every kind that is computed: Boolean variable, variable,
      // function argument; FUNCTION records come last.
      {"TRES FUNCTION BV$UNO,D2\n0,1/1,2\nUNO BVARIABLE V$DOS'G'0\nDOS VARIABLE FN$TRES",
       {Err(3, " -> Definición recursiva de UNO."), Err(4, " -> Definición recursiva de DOS."),
        Err(1, " -> Definición recursiva de TRES.")}},
      {"LIM EQU V$COSTO\nCOSTO VARIABLE LIM+1",
       {Err(1, " -> Definición recursiva de LIM."), Err(2, " -> Definición recursiva de COSTO.")}},
      // Only the definitions on the cycle: UNO reads it but is not part of it.
      {"UNO VARIABLE V$DOS\nDOS VARIABLE V$DOS+1", {Err(2, " -> Definición recursiva de DOS.")}},
      // A y value closes a cycle too: once its point is chosen it never ends.
      {"DIST FUNCTION RN1,D2\n0.5,V$COSTO/1,2\nCOSTO VARIABLE FN$DIST+1",
       {Err(3, " -> Definición recursiva de COSTO."), Err(1, " -> Definición recursiva de DIST.")}},
      {"UNO VARIABLE V$DOS+V$TRES\nDOS VARIABLE V$TRES\nTRES VARIABLE X1", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fuente);
    // The same closing GENERATE and TERMINATE as in Revisar; only the errors are compared, not the
    // records.
    auto r = Compilar(std::string(c.fuente) + "\n GENERATE 1\n TERMINATE 1\n");
    EXPECT_EQ(r.errores, c.errores);
  }
}

// An EQU name used as a later label is replaced by its EQU value: LIM EQU 5 makes LIM STORAGE
// write 5 as its label. The repeated LIM EQU 7 also gets label 5 and an empty value, so 7 is not
// kept, and no error is raised.
TEST(EditorSentencias, EquValuesReplaceLaterLabels) {
  auto r = Compilar(
      "LIM EQU 5\n"
      "LIM STORAGE 3\n"
      "LIM EQU 7\n"
      "DOBLE EQU LIM#2\n"
      "TIEMPO TABLE M1,LIM,10,20\n"
      " GENERATE 1\n"
      " ENTER DOBLE\n"
      " ADVANCE W$DOBLE\n"
      " TERMINATE 1\n");
  // DOBLE is -2, the second EQU name, and its expression refers to LIM as SNA_EQU -1; the TABLE's
  // B operand LIM is written the same way.
  EXPECT_EQ(r.sentencias, (std::vector<std::string>{
                              "1,EQU,-1,5",
                              "2,STORAGE,5,3",
                              "3,EQU,5,",
                              "4,EQU,-2, [SNA_EQU -1] #2",
                              "5,TABLE,-1,SNA_M1 1,SNA_EQU -1,10,20",
                          }));
  EXPECT_EQ(r.bloques[1], "7,2,ENTER,,SNA_EQU -2");
  // LIM's value 5 with #2 gives 10, which W$DOBLE uses as a block number.
  EXPECT_EQ(r.bloques[2], "8,3,ADVANCE,,SNA_W 10");  // DOBLE's compile-time value uses LIM's
  EXPECT_TRUE(r.errores.empty());
}

TEST(EditorSentencias, FunctionWithItsPoints) {
  // With a trailing "/", the empty pair is named "Parámetro de función 0" and the record keeps
  // only the two good pairs. When there is no data line at all, the record ends with an empty
  // field and "Faltan datos función." is reported.
  const Caso casos[] = {
      {"DIST FUNCTION RN1,D3\n0.3,1/0.7,2\n1,F$CAJA", "1,FUNCTION,-1,SNA_RN 1,D3,0.3,1/0.7,2/1,SNA_F -1", {}},
      {"DIST FUNCTION X$ZONA,C2\n0,0/10,X$TOPE", "1,FUNCTION,-1,SNA_X -1,C2,0,0/10,SNA_X -2", {}},
      {"DIST FUNCTION RN1,D3\n0.3,1/0.7,2/1,3/2,4", "1,FUNCTION,-1,SNA_RN 1,D3,0.3,1/0.7,2/1,3/2,4",
       {Err(2, " -> Sobran puntos de función.")}},
      {"DIST FUNCTION RN1,D3\n0.3,1/0.7,2/", "1,FUNCTION,-1,SNA_RN 1,D3,0.3,1/0.7,2",
       {Err(2, " -> Parámetro de función 0 inválido."), Err(2, " -> Faltan puntos de función.")}},
      {"DIST FUNCTION RN1,D2\nA,1/0.7,", "1,FUNCTION,-1,SNA_RN 1,D2,A,1/0.7,",
       {Err(2, " -> Parámetro de función 1 inválido."), Err(2, " -> Parámetro de función 2 inválido.")}},
      {"DIST FUNCTION NADA,X3\n1,1", "1,FUNCTION,-1,@error@,X3,1,1",
       {"Error en linea:     1 -> El parámetro A no es válido.", "Error en linea:     1 -> El parámetro B no es válido."}},
      {"DIST FUNCTION RN1,D0\n1,1", "1,FUNCTION,-1,SNA_RN 1,D0,1,1",
       {"Error en linea:     1 -> El parámetro B no es válido."}},
      {"DIST FUNCTION RN1,D1,5\n1,1", "1,FUNCTION,-1,SNA_RN 1,D1,1,1", {" -> Demasiados parámetros."}},
      {"DIST FUNCTION RN1\n1,1", "1,FUNCTION,-1,SNA_RN 1,,1,1", {" -> Faltan parámetros."}},
      {"DIST FUNCTION RN1,D1", "1,FUNCTION,-1,SNA_RN 1,D1,", {" -> Faltan datos función."}},
  };
  for (const auto& c : casos) Revisar(c);
}

TEST(EditorSentencias, FunctionRecordsFollowOtherStatementsAndConsumeTheirDataLines) {
  auto r = Compilar(
      "DIST FUNCTION RN1,D2\n"
      "0.5,1\n"
      "1,FIN\n"
      "COSTO VARIABLE FN$DIST+1\n"
      " GENERATE FN$DIST\n"
      "FIN TERMINATE 1\n");
  EXPECT_EQ(r.sentencias, (std::vector<std::string>{"4,VARIABLE,-1, [SNA_FN -1] +1",
                                                    "1,FUNCTION,-1,SNA_RN 1,D2,0.5,1/1,2"}));
  EXPECT_EQ(r.bloques, (std::vector<std::string>{"5,1,GENERATE,,SNA_FN -1", "6,2,TERMINATE,,1"}));
  EXPECT_TRUE(r.errores.empty());
}

}  // namespace
}  // namespace kavrel
