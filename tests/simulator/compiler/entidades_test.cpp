#include "simulator/compiler/entidades.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "simulator/compiler/etiquetas.h"

namespace kavrel {
namespace {

TEST(Entidades, NamesAreUpperCasedCutTo40AndNumberedInOrder) {
  TEntidades l;
  EXPECT_EQ(l.Insertar("cola"), 1);
  EXPECT_EQ(l.InsertarValor("Lim", 7), 2);
  EXPECT_EQ(l.GetIdEntidad("COLA"), 1);
  EXPECT_EQ(l.GetIdEntidad("lim"), 2);
  EXPECT_EQ(l.GetValorEntidad("LIM"), 7);
  EXPECT_EQ(l.GetIdEntidad("OTRA"), 0);
  EXPECT_EQ(l.GetNombreEntidad(1), "COLA");
  EXPECT_EQ(l.GetNombreEntidad(3), "");

  const std::string largo(40, 'A');
  EXPECT_EQ(l.Insertar(largo + "XYZ"), 3);
  EXPECT_EQ(l.GetNombreEntidad(3), largo);
  EXPECT_EQ(l.GetIdEntidad(largo + "QQ"), 3);  // agrees in the first 40: same entity
}

// The 40 are characters of UTF-8 text: a cut never splits one, upper-casing
// leaves every byte of a multibyte character alone, and two names that agree
// in their first 40 characters are one entity.
TEST(Entidades, NamesAreCutAtFortyUtf8Characters) {
  auto veces = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Caso {
    std::string nombre, guardado;
  };
  const Caso casos[] = {
      {veces("A", 39) + "ñX", veces("A", 39) + "ñ"},
      {veces("ó", 40) + "z", veces("ó", 40)},
      {veces("€", 39) + "😀😀", veces("€", 39) + "😀"},
      // A byte that starts no valid character counts as one character.
      {veces("A", 39) + "\xC3" + "ZZ", veces("A", 39) + "\xC3"},
      {veces("A", 39) + "\xE2\x82" + "Z", veces("A", 39) + "\xE2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TEntidades l;
    ASSERT_EQ(l.Insertar(c.nombre), 1);
    EXPECT_EQ(l.GetNombreEntidad(1), c.guardado);
    EXPECT_EQ(l.GetIdEntidad(c.guardado + "otra cola"), 1);
  }
  TEntidades l;
  l.Insertar("ñandú");
  EXPECT_EQ(l.GetNombreEntidad(1), "ñANDú");
  EXPECT_EQ(l.GetIdEntidad("ñAnDú"), 1);
}

TEST(Entidades, FullListRefusesAndLabelsFindTheFirstDefinition) {
  TEntidades vacia;
  EXPECT_EQ(vacia.GetIdEntidad("N1"), 0);
  EXPECT_EQ(vacia.GetValorEntidad("N1"), 0);

  // Every name stays found, in any case, while the index grows; a repeat
  // written after the growth still answers the first entry.
  TEntidades l;
  for (int i = 0; i < TEntidades::kCapacidad - 1; ++i) ASSERT_EQ(l.Insertar("N" + std::to_string(i)), i + 1);
  EXPECT_EQ(l.Insertar("n7"), TEntidades::kCapacidad);
  for (int i = 0; i < TEntidades::kCapacidad - 1; ++i) ASSERT_EQ(l.GetIdEntidad("n" + std::to_string(i)), i + 1);
  EXPECT_EQ(l.GetIdEntidad("N" + std::to_string(TEntidades::kCapacidad)), 0);
  EXPECT_EQ(l.Insertar("MAS"), 0);
  EXPECT_EQ(l.GetIdEntidad("MAS"), 0);
  EXPECT_EQ(l.posicion(), TEntidades::kCapacidad);

  TEtiquetas e;
  e.Insertar("FIN", 4);
  e.Insertar("FIN", 9);
  EXPECT_EQ(e.GetNroBloque("FIN"), 4);
  EXPECT_EQ(e.GetNroBloque("NADA"), 0);
}

}  // namespace
}  // namespace kavrel
