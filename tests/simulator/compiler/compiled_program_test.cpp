#include "simulator/compiler/compiled_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrel {
namespace {

TEST(CompiledProgram, WriterLaysOutAllMarkersWithCrLf) {
  TCompiledProgram vacio;
  std::string esperado;
  for (auto m : kMarcadoresNombres) esperado += std::string(m) + "\r\n";
  esperado += "//SENTENCIAS\r\n//BLOQUES";
  EXPECT_EQ(vacio.Texto(), esperado);

  TCompiledProgram p;
  p.nombres(TSeccion::Facilitys).push_back("CAJA");
  p.nombres(TSeccion::Queues).push_back("COLA");
  p.nombres(TSeccion::Queues).push_back("FILA");
  p.AgregarBloque("16,5,TYPE,CLIENTE,");
  std::string texto = p.Texto();
  EXPECT_NE(texto.find("//FACILITYS\r\nCAJA\r\n//FUNCIONES"), std::string::npos);
  EXPECT_NE(texto.find("//QUEUES\r\nCOLA\r\nFILA\r\n//SAVEVALUES"), std::string::npos);
  EXPECT_EQ(texto.substr(texto.size() - 18), "16,5,TYPE,CLIENTE,");
}

}  // namespace
}  // namespace kavrel
