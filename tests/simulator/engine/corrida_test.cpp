/*
 * Runs small compiled programs through TCorrida::Ejecutar and checks the returned state, error
 * lines and report. The cases are a normal end, a run-time error that keeps its report, a load
 * error that yields none, and a pair of equal seeds giving equal reports. Each test builds
 * compiled lines from ProgramaCompilado's bloques, passes matching source lines, a termination
 * count and a seed, and can pass a headless dialog for MSGBOX.
 */
#include "simulator/engine/corrida.h"

#include <gtest/gtest.h>

#include "common/headless_message_dialog.h"
#include "simulator/engine/programa_compilado.h"

namespace kavrel {
namespace {

using test::ProgramaCompilado;

TEST(TCorrida, NormalEndGivesReportAndNoErrors) {
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,10", "2,2,TERMINATE,,1"};
  const TResultadoCorrida r = TCorrida::Ejecutar({" GENERATE 10", " TERMINATE 1"}, p.Lineas(), 3, 1);
  EXPECT_EQ(r.estado, TResultadoCorrida::Terminada);
  EXPECT_TRUE(r.errores.empty());
  ASSERT_GE(r.reporte.size(), 4u);
  // GENERATE 10 with a count of 3 ends at clock 30.
  EXPECT_EQ(r.reporte[3], "        0           30         2           0            0");
}

TEST(TCorrida, RunTimeErrorKeepsTheReportAndListsFinalizeLinesAndText) {
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,,,,1", "2,2,SEIZE,,1", "3,3,TERMINATE,,1"};
  const TResultadoCorrida r =
      TCorrida::Ejecutar({" GENERATE ,,,1", " SEIZE 1", " TERMINATE 1"}, p.Lineas(), 1, 1);
  EXPECT_EQ(r.estado, TResultadoCorrida::ErrorDeEjecucion);
  // The first error line gives the clock and active transaction; the last is the error text.
  ASSERT_EQ(r.errores.size(), 4u);
  EXPECT_EQ(r.errores[0], "Tiempo de simulación: 0,  Transacción activa: 1");
  EXPECT_EQ(r.errores[3], "Una transacción propietaria de una facility está intentando terminar.");
  EXPECT_FALSE(r.reporte.empty());
}

TEST(TCorrida, LoadErrorHasNoReport) {
  const TResultadoCorrida r = TCorrida::Ejecutar({}, {"//BVARIABLES"}, 1, 1);
  EXPECT_EQ(r.estado, TResultadoCorrida::ErrorDeCarga);
  EXPECT_EQ(r.errores, std::vector<std::string>{"ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE EQUS."});
  EXPECT_TRUE(r.reporte.empty());
}

TEST(TCorrida, SameSeedSameReportAndMsgBoxGoesThroughTheDialog) {
  ProgramaCompilado p;
  p.bloques = {"1,1,GENERATE,,10,9", "2,2,ADVANCE,,7,6", "3,3,MSGBOX,\"hola\",", "4,4,TERMINATE,,1"};
  const std::vector<std::string> fuente = {" GENERATE 10,9", " ADVANCE 7,6", " MSGBOX \"hola\"", " TERMINATE 1"};
  THeadlessMessageDialog dialogo, otro;
  const TResultadoCorrida a = TCorrida::Ejecutar(fuente, p.Lineas(), 50, 5, &dialogo);
  const TResultadoCorrida b = TCorrida::Ejecutar(fuente, p.Lineas(), 50, 5, &otro);
  const TResultadoCorrida c = TCorrida::Ejecutar(fuente, p.Lineas(), 50, 6, &otro);
  EXPECT_EQ(a.reporte, b.reporte);
  EXPECT_NE(a.reporte, c.reporte);
  // Fifty transactions each pass MSGBOX once, so the first dialog shows fifty messages.
  ASSERT_EQ(dialogo.shown().size(), 50u);
  EXPECT_EQ(dialogo.shown()[0].layout.message, "hola");
}

}  // namespace
}  // namespace kavrel
