#include "simulator/compiler/entidades.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(Entidades, FullListRefusesAndLabelsFindTheFirstDefinition) {
  TEntidades l;
  for (int i = 0; i < TEntidades::kCapacidad; ++i) ASSERT_EQ(l.Insertar("N" + std::to_string(i)), i + 1);
  EXPECT_EQ(l.Insertar("MAS"), 0);
  EXPECT_EQ(l.posicion(), TEntidades::kCapacidad);

  TEtiquetas e;
  e.Insertar("FIN", 4);
  e.Insertar("FIN", 9);
  EXPECT_EQ(e.GetNroBloque("FIN"), 4);
  EXPECT_EQ(e.GetNroBloque("NADA"), 0);
}

}  // namespace
}  // namespace kavrel
