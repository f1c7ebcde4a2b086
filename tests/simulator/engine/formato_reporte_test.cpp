#include "simulator/engine/read/formato_reporte.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(FormatoReporte, RealsRoundHalvesOfTheDecimalValueAwayFromZero) {
  struct Caso {
    double valor;
    const char* texto;
  };
  // Ratios such as k/400 or k/80 end in an exact decimal half whose binary
  // value lies just below it; a reader rounds them up all the same.
  const Caso casos[] = {
      {0.0, "0.000"},         {9.0 / 2000, "0.005"},   {1.0 / 16, "0.063"},   {2.0005, "2.001"},
      {201.0 / 400, "0.503"}, {323.0 / 80, "4.038"},   {-1.0 / 16, "-0.063"}, {-0.0004, "0.000"},
      {0.0004, "0.000"},      {2.0 / 3, "0.667"},      {0.9995, "1.000"},     {1234.5, "1234.500"},
      {0.1 + 0.2, "0.300"},   {123456789.0125, "123456789.013"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(FormatoReal(c.valor), c.texto);
  }
}

TEST(FormatoReporte, ColumnsCountCharactersNotBytes) {
  EXPECT_EQ(AnchoTexto("A\xC3\xB1o"), 3u);  // "Año" in UTF-8
  EXPECT_EQ(Rellenar("A\xC3\xB1o", 5), "A\xC3\xB1o  ");
  EXPECT_EQ(RellenarIzquierda("\xC3\xA9", 3), "  \xC3\xA9");
  EXPECT_EQ(Rellenar("LARGO", 3), "LARGO");
  EXPECT_EQ(RellenarIzquierda("12345", 4), "12345");
}

}  // namespace
}  // namespace kavrel
