// The compile driver: passes, numbering, labels, START and whole programs.
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/compiler/compile_fixture.h"
#include "simulator/compiler/entidades.h"

namespace kavrel {
namespace {

using test::Compilar;
using test::Err;

TEST(Editor, WholeProgramIsWrittenExactly) {
  const char* fuente =
      "* Banco con una caja\r\n"
      "TIEMPOS TABLE M1,0,5,10\r\n"
      "ESPERA\tFUNCTION\tRN1,D2\r\n"
      "0.5,3/1,FIN\r\n"
      "\r\n"
      "\tGENERATE\t10,FN$ESPERA\r\n"
      "\tqueue\tFila ; comentario\r\n"
      "\tSEIZE\tCaja\r\n"
      "\tDEPART\tFILA\r\n"
      "\tADVANCE\t8,2\r\n"
      "\tRELEASE\tCAJA\r\n"
      "\tTABULATE TIEMPOS\r\n"
      "FIN\tTERMINATE 1\r\n"
      "\tSTART\t100\r\n";
  TEditor ed;
  TResultadoCompilacion r = ed.Compilar(fuente);
  EXPECT_EQ(r.programa,
            "//BVARIABLES\r\n//EQUS\r\n//FACILITYS\r\nCAJA\r\n//FUNCIONES\r\nESPERA\r\n//GRUPOS\r\n//LOGICSWITCHS\r\n"
            "//MATRIXS\r\n//PARAMETROS\r\n//QTABLES\r\n//QUEUES\r\nFILA\r\n//SAVEVALUES\r\n//STORAGES\r\n"
            "//TABLES\r\nTIEMPOS\r\n//TRANSACTIONGROUPS\r\n//USERCHAINS\r\n//VARIABLES\r\n"
            "//SENTENCIAS\r\n"
            "2,TABLE,-1,SNA_M1 1,0,5,10\r\n"
            "3,FUNCTION,-1,SNA_RN 1,D2,0.5,3/1,8\r\n"
            "//BLOQUES\r\n"
            "6,1,GENERATE,,10,SNA_FN -1\r\n"
            "7,2,QUEUE,,-1\r\n"
            "8,3,SEIZE,,-1\r\n"
            "9,4,DEPART,,-1\r\n"
            "10,5,ADVANCE,,8,2\r\n"
            "11,6,RELEASE,,-1\r\n"
            "12,7,TABULATE,,-1\r\n"
            "13,8,TERMINATE,,1");
  EXPECT_EQ(r.start, 100);
  EXPECT_EQ(r.errores, "");
  EXPECT_EQ(r.warnings, "");
  EXPECT_TRUE(r.Exito());
}

// Comment and blank lines still give every marker. The missing TERMINATE with parameter A is only
// a warning, so Exito stays true, and start is 0 when there is no START.
TEST(Editor, CommentsOnlyGiveEveryMarkerAndTheTerminateWarning) {
  TEditor ed;
  TResultadoCompilacion r = ed.Compilar("* nada\n; tampoco\n\n   \n");
  EXPECT_EQ(r.programa,
            "//BVARIABLES\r\n//EQUS\r\n//FACILITYS\r\n//FUNCIONES\r\n//GRUPOS\r\n//LOGICSWITCHS\r\n//MATRIXS\r\n"
            "//PARAMETROS\r\n//QTABLES\r\n//QUEUES\r\n//SAVEVALUES\r\n//STORAGES\r\n//TABLES\r\n"
            "//TRANSACTIONGROUPS\r\n//USERCHAINS\r\n//VARIABLES\r\n//SENTENCIAS\r\n//BLOQUES");
  EXPECT_EQ(r.warnings, "Advertencia -> No hay bloques TERMINATE con parámetro A\r\n");
  EXPECT_EQ(r.start, 0);
  EXPECT_TRUE(r.Exito());
}

// Run control is accepted only without a label: a labelled one is taken for a
// block line and refused as an invalid block.
TEST(Editor, LabelledRunControlIsAnInvalidBlock) {
  auto r = Compilar("FIN END\n X CLEAR\nY RESET\nZ START 5\nW SIMULATE\nV RMULT 3\n GENERATE 1\n TERMINATE 1\n");
  EXPECT_EQ(r.errores, (std::vector<std::string>{
                           Err(1, " -> Bloque inválido"),
                           Err(2, " -> Bloque inválido"),
                           Err(3, " -> Bloque inválido"),
                           Err(4, " -> Bloque inválido"),
                           Err(5, " -> Bloque inválido"),
                           Err(6, " -> Bloque inválido"),
                       }));
  EXPECT_EQ(r.bloques[0], "1,Error en la linea");
  EXPECT_EQ(r.bloques[6], "7,7,GENERATE,,1");
  EXPECT_TRUE(r.resultado.control.empty());
  EXPECT_FALSE(r.resultado.Exito());
}

// START, RESET, CLEAR and RMULT form the run-control list in source order;
// SIMULATE has no effect and END ends the source.
TEST(Editor, RunControlIsListedInSourceOrderAndEndEndsTheSource) {
  // Each TControl entry holds the kind, the value, a flag and the source line. The flag is false
  // only for the START with NP, and RMULT 9,11 keeps only 9. The lines after END, including a
  // non-GPSS line and START 7, add no error, and start stays 50.
  auto r = Compilar(
      " SIMULATE\n"
      " RMULT 7\n"
      " GENERATE 1\n"
      " TERMINATE 1\n"
      " START 100,NP\n"
      " RESET\n"
      " START 1000\n"
      " CLEAR\n"
      " RMULT 9,11\n"
      " START 50\n"
      " END\n"
      " esto no es GPSS\n"
      " START 7\n");
  EXPECT_TRUE(r.resultado.Exito()) << r.resultado.errores;
  EXPECT_TRUE(r.sentencias.empty());
  EXPECT_EQ(r.bloques.size(), 2u);
  EXPECT_EQ(r.resultado.control, (std::vector<TControl>{{TControl::Rmult, 7, true, 2},
                                                         {TControl::Start, 100, false, 5},
                                                         {TControl::Reset, 0, true, 6},
                                                         {TControl::Start, 1000, true, 7},
                                                         {TControl::Clear, 0, true, 8},
                                                         {TControl::Rmult, 9, true, 9},
                                                         {TControl::Start, 50, true, 10}}));
  EXPECT_EQ(r.resultado.start, 50);
  // A FUNCTION's data lines end at END too.
  auto f = Compilar("DIST FUNCTION RN1,D2\n0.5,1\n1,2\n END\n0.7,3\n GENERATE FN$DIST\n");
  // Data lines stop at END: the pair 0.7,3 after it is not read, D2 is met by the two pairs before
  // it, and the GENERATE after END gives no block.
  EXPECT_TRUE(f.resultado.Exito()) << f.resultado.errores;
  EXPECT_EQ(f.sentencias, (std::vector<std::string>{"1,FUNCTION,-1,SNA_RN 1,D2,0.5,1/1,2"}));
  EXPECT_TRUE(f.bloques.empty());
}

// A faulty control statement is reported and left out of the list.
TEST(Editor, FaultyRunControlIsLeftOutOfTheList) {
  // START X, RMULT Y and RESET 1 give one error each, and only the valid START enters the list.
  auto r = Compilar(" START 10\n START X\n RMULT Y\n RESET 1\n GENERATE 1\n TERMINATE 1\n");
  EXPECT_EQ(r.errores.size(), 3u);
  EXPECT_EQ(r.resultado.control, (std::vector<TControl>{{TControl::Start, 10, true, 1}}));
}

// 100 x 82 = 8200 entries exceed 8191, but this is reported only while no earlier error exists:
// after the faulty STORAGE, the matrix line adds no message.
TEST(Editor, MatrixSizeIsJudgedOnlyWhileTheProgramIsClean) {
  auto limpio = Compilar("M MATRIX ,100,82\n GENERATE 1\n TERMINATE 1\n");
  EXPECT_EQ(limpio.errores,
            (std::vector<std::string>{Err(1, " -> El tamaño de la matriz excede el límite de 8191 entradas")}));
  auto sucio = Compilar("CAJA STORAGE X\nM MATRIX ,100,82\n GENERATE 1\n TERMINATE 1\n");
  EXPECT_EQ(sucio.errores, (std::vector<std::string>{Err(1, " -> El parámetro A debe ser numérico.")}));
}

TEST(Editor, RmultWritesNoRecord) {
  auto r = Compilar(" RMULT 777\n GENERATE 1\n TERMINATE 1\n");
  EXPECT_TRUE(r.resultado.Exito());
  EXPECT_TRUE(r.sentencias.empty());
}

TEST(Editor, LastStartCountsAndWritesNoRecord) {
  auto r = Compilar(" START 10\n GENERATE 1\n TERMINATE 1\n START 20\n");
  EXPECT_EQ(r.resultado.start, 20);
  EXPECT_TRUE(r.sentencias.empty());
  auto malo = Compilar(" START 10\n START X\n GENERATE 1\n TERMINATE 1\n");
  EXPECT_EQ(malo.resultado.start, 10);  // a faulty START leaves the count alone
}

TEST(Editor, FunctionDataLinesAreConsumedAndBlocksKeepTheirLineNumbers) {
  auto r = Compilar(
      "DIST FUNCTION RN1,D3\n"
      "0.2,1\n"
      "0.6,2\n"
      "1,3\n"
      " GENERATE FN$DIST\n"
      " TERMINATE 1\n");
  EXPECT_EQ(r.sentencias, (std::vector<std::string>{"1,FUNCTION,-1,SNA_RN 1,D3,0.2,1/0.6,2/1,3"}));
  EXPECT_EQ(r.bloques, (std::vector<std::string>{"5,1,GENERATE,,SNA_FN -1", "6,2,TERMINATE,,1"}));
  EXPECT_TRUE(r.errores.empty());
}

TEST(Editor, LabelsNumberingAndDuplicates) {
  auto r = Compilar(
      " GENERATE 1\n"
      " TRANSFER ,FIN\n"   // a label defined later
      "SOLA\n"             // a label alone: takes the next block number, reported as a block
      "FIN ADVANCE 2\n"
      " EXAMINE LOTE\n"
      "FIN TERMINATE 1\n"  // a second FIN: references keep the first
      " TRANSFER ,SOLA\n");
  EXPECT_EQ(r.bloques, (std::vector<std::string>{
                           "1,1,GENERATE,,1",
                           "2,2,TRANSFER,,,4",
                           "3,Error en la linea",
                           "4,4,ADVANCE,,2",
                           "5,5,EXAMINE,,-1",
                           "6,6,TERMINATE,,1",
                           "7,7,TRANSFER,,,3",
                       }));
  EXPECT_EQ(r.errores, (std::vector<std::string>{Err(3, " -> Bloque inválido"), Err(5, " -> Faltan parámetros")}));
  EXPECT_EQ(r.warnings,
            (std::vector<std::string>{"Advertencia    6 -> Etiqueta repetida FIN; se usa la primera definición"}));
}

TEST(Editor, NamesAreNumberedStatementsFirstThenFunctionsThenBlocks) {
  auto r = Compilar(
      " SEIZE BLOQUEADA\n"
      "DIST FUNCTION Q$SEGUNDA,D1\n"
      "1,1\n"
      "COSTO VARIABLE Q$PRIMERA\n"
      " QUEUE TERCERA\n"
      " TERMINATE 1\n");
  EXPECT_EQ(r.Nombres("//QUEUES"), (std::vector<std::string>{"PRIMERA", "SEGUNDA", "TERCERA"}));
  EXPECT_EQ(r.Nombres("//FACILITYS"), (std::vector<std::string>{"BLOQUEADA"}));
}

// N$ANTES names a label above the VARIABLE, while N$DESPUES does not exist yet when the VARIABLE
// is compiled, so the equation is refused.
TEST(Editor, AStatementSeesOnlyLabelsDefinedBeforeIt) {
  auto r = Compilar(
      "ANTES GENERATE 1\n"
      "UNO VARIABLE N$ANTES+N$DESPUES\n"
      "DESPUES TERMINATE 1\n");
  EXPECT_EQ(r.errores, (std::vector<std::string>{Err(2, " -> Ecuacion inválida")}));
}

// 6000 labels and 6000 queue names are all kept: the TRANSFER to the last label resolves, and the
// queues are listed in order up to COLA5999.
TEST(Editor, NameListsTakeThousandsOfNamesAndStateTheirLimit) {
  std::string fuente = " GENERATE 1\n";
  for (int i = 0; i < 6000; ++i) fuente += "L" + std::to_string(i) + " QUEUE COLA" + std::to_string(i) + "\n";
  fuente += " TRANSFER ,L5999\n TERMINATE 1\n";
  auto r = Compilar(fuente);
  EXPECT_TRUE(r.errores.empty()) << r.errores.front();
  const std::vector<std::string> colas = r.Nombres("//QUEUES");
  ASSERT_EQ(colas.size(), 6000u);
  EXPECT_EQ(colas.back(), "COLA5999");
  EXPECT_EQ(TEntidades::TextoLimite(), " (el límite es 1000000)");
}

// The failed first compilation leaves no error or warning behind on the same editor.
TEST(Editor, TheCompilerCanBeReusedForAFreshCompilation) {
  TEditor ed;
  EXPECT_FALSE(ed.Compilar(" SEIZE\n TERMINATE 1\n").Exito());
  TResultadoCompilacion r = ed.Compilar(" GENERATE 1\n TERMINATE 1\n");
  EXPECT_TRUE(r.Exito()) << r.errores;
  EXPECT_EQ(r.warnings, "");
}

// A program saved with CR-only line ends keeps its lines.
TEST(Editor, LoneCrEndsALine) {
  auto r = Compilar("* caja\r GENERATE 1\r SEIZE CAJA\r TERMINATE 1\r START 5\r");
  EXPECT_EQ(r.bloques, (std::vector<std::string>{"2,1,GENERATE,,1", "3,2,SEIZE,,-1", "4,3,TERMINATE,,1"}));
  EXPECT_EQ(r.resultado.start, 5);
  EXPECT_TRUE(r.errores.empty());
}

// Names are cut at 40 characters, never inside a character of several bytes.
TEST(Editor, LongNamesWithAccentsAreCutAtFortyCharacters) {
  // Twenty "ÑA" pairs make exactly 40 characters. The accented suffixes fall beyond the cut, so
  // SEIZE and RELEASE name the same facility and only one name is listed.
  std::string nombre;
  for (int i = 0; i < 20; ++i) nombre += "ÑA";
  auto r = Compilar(" GENERATE 1\n SEIZE " + nombre + "ÉXITO\n RELEASE " + nombre + "ÓTRA\n TERMINATE 1\n");
  EXPECT_EQ(r.Nombres("//FACILITYS"), std::vector<std::string>{nombre});
  EXPECT_EQ(r.bloques[1], "2,2,SEIZE,,-1");
  EXPECT_EQ(r.bloques[2], "3,3,RELEASE,,-1");
  EXPECT_TRUE(r.errores.empty());
}

}  // namespace
}  // namespace kavrel
