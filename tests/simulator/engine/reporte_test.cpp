/*
 * Compares the engine's standard report text with exact expected lines. Whole programs are read
 * from data files, compiled, loaded, run for their START count and finalized. Their full report is
 * then checked against a hand-derived file. Smaller tests build the compiled records directly with
 * ProgramaCompilado and check one report section at a time (matrix, future chain, queues, blocks).
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/programa_compilado.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"

namespace kavrel {
namespace {

using test::Correr;
using test::ProgramaCompilado;
using test::Unir;

// Reads in binary mode so line endings reach the comparison unchanged. A file that cannot be
// opened gives an empty string, which the caller's ASSERT_FALSE(texto.empty()) catches for the
// source.
std::string Leer(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Whole programs as data: data/<name>.gps beside data/<name>.reporte, the
// standard report derived by hand; compiled, run for the program's START count
// with seed 1.
class ProgramaCompleto : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramaCompleto, ReportMatchesExactly) {
  // The path is built from the source directory, so the test does not depend on the directory it
  // runs from.
  const std::string base = std::string(KAVREL_SOURCE_DIR) + "/tests/simulator/engine/data/" + GetParam();
  const std::string texto = Leer(base + ".gps");
  ASSERT_FALSE(texto.empty());
  TEditor editor;
  const TResultadoCompilacion c = editor.Compilar(texto);
  ASSERT_TRUE(c.Exito()) << c.errores << c.mensajeFallo;
  TSimulacion sim;
  ASSERT_TRUE(sim.Initialize(DividirLineas(texto), DividirLineas(c.programa)))
      << Unir(sim.GetMensajeError()) << sim.GetTipoError();
  Correr(sim, c.start);
  EXPECT_TRUE(sim.Finalize()) << sim.GetTipoError();
  const TLecturaSimulacion lectura(sim);
  std::vector<std::string> reporte;
  lectura.GenerarReporte2(reporte);
  EXPECT_EQ(Unir(reporte), Leer(base + ".reporte"));
  // A second report from the same reader must equal the first, so generating it must leave nothing
  // behind that changes the next report.
  std::vector<std::string> otra;
  lectura.GenerarReporte2(otra);
  EXPECT_EQ(otra, reporte);
}

// Each parameter becomes the test's name, so a failure names the data file it came from.
INSTANTIATE_TEST_SUITE_P(Datos, ProgramaCompleto, ::testing::Values("fifo_determinista", "entidades_varias"),
                         [](const auto& info) { return std::string(info.param); });

// Small report pieces whose layout is easy to get wrong.
TEST(Reporte, MatrixWritesFirstLastNonZeroAndIntermediateMarks) {
  ProgramaCompilado p;
  p.nombres[TSeccion::Matrixs] = {"M"};
  p.sentencias = {"1,MATRIX,-1,,2,3", "2,INITIAL,MX-1(2,2),7"};
  p.bloques = {"3,1,GENERATE,,,,,0", "4,2,TERMINATE,,1"};
  auto sim = test::Cargar({"M MATRIX ,2,3", " INITIAL MX$M(2,2),7", " GENERATE ,,,0", " TERMINATE 1"}, p);
  std::vector<std::string> out;
  TLecturaSimulacion(*sim).getMatrix(out);
  // Only cell (2,2) of the 2 by 3 matrix is set. The first cell (1,1) and the last (2,3) are
  // written though zero, the set cell is written, and the zero cells between (1,2), (1,3) and
  // (2,1) collapse into one line.
  const std::vector<std::string> esperado = {
      "",
      "MATRIX                    RETRY       ROW     COLUMN     VALUE",
      "  M                          0",
      std::string(40, ' ') + "1    1    0",
      "                                 Los valores intermedios son 0",
      std::string(40, ' ') + "2    2    7",
      std::string(40, ' ') + "2    3    0",
  };
  EXPECT_EQ(out, esperado);
}

TEST(Reporte, ChainTransactionWithTwoParametersTakesTwoLines) {
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,,,,1", "2,2,ASSIGN,,5,9", "3,3,ASSIGN,,1,4", "4,4,ADVANCE,,30", "5,5,TERMINATE,,1"};
  auto sim = test::Cargar({" GENERATE ,,,1", " ASSIGN 5,9", " ASSIGN 1,4", " ADVANCE 30", " TERMINATE 1"}, p);
  ASSERT_TRUE(sim->Play(1));
  while (!sim->GetCEC().CadenaVacia()) ASSERT_TRUE(sim->Step());
  std::vector<std::string> out;
  TLecturaSimulacion(*sim).getFEC(out);
  // The transaction sits in block 4 with next block 5 and wakes at 0 + 30. Parameters are listed 1
  // then 5, though 5 was assigned first, and the second takes its own line indented 52 columns.
  const std::vector<std::string> esperado = {
      "",
      "FEC_XACT_NUMBER    PRI      BDT    CURRENT   NEXT   PARAMETER   VALUE",
      "             1      0         30        4       5   1               4",
      std::string(52, ' ') + "5               9",
  };
  EXPECT_EQ(out, esperado);
}

TEST(Reporte, RealsRoundHalvesAwayFromZero) {
  // One queue entry of 1 time unit in a run of 16: AVE.CONT 1/16 = 0.0625.
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,,,,1", "2,2,QUEUE,,1", "3,3,ADVANCE,,1", "4,4,DEPART,,1", "5,5,ADVANCE,,15",
               "6,6,TERMINATE,,1"};
  auto sim = test::Cargar({}, p);
  Correr(*sim, 1);
  std::vector<std::string> out;
  TLecturaSimulacion(*sim).getQueues(out);
  // Blank line, heading, one row. AVE.CONT is 0.0625 and prints as 0.063.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2], "  1                1     0       1         0     0.063      1.000    1.000    0");
}

TEST(Reporte, NoBlocksEmptiesTheReportAndMissingKindsLeaveNoSection) {
  ProgramaCompilado vacio;
  auto sim = test::Cargar({}, vacio);
  // The vector starts non-empty to show that a program without blocks leaves it empty rather than
  // keeping old lines.
  std::vector<std::string> out = {"previo"};
  TLecturaSimulacion(*sim).GenerarReporte2(out);
  EXPECT_TRUE(out.empty());

  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,,,,1", "2,2,TERMINATE,,1"};
  auto otro = test::Cargar({" GENERATE ,,,1", " TERMINATE 1"}, p);
  Correr(*otro, 1);
  TLecturaSimulacion(*otro).GenerarReporte2(out);
  ASSERT_EQ(out.size(), 9u);  // header (5), block headings (2), two blocks
  EXPECT_EQ(out.back(), "    2        1       0     0              2  TERMINATE 1" + std::string(32, ' '));
}

}  // namespace
}  // namespace kavrel
