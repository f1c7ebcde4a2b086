/*
 * Checks the text that TCompiledProgram writes. Every marker line appears in a fixed order, each
 * section's names sit under its marker and block records follow //BLOQUES. Lines are joined with
 * CRLF, with no line end after the last one. It also checks that Texto on an rvalue, room reserved
 * with ReservarBloques, and Lineas all give the same content as the plain Texto.
 */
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
  // With no names or records, the text ends on "//BLOQUES" with no CRLF after it.
  EXPECT_EQ(vacio.Texto(), esperado);

  TCompiledProgram p;
  p.AgregarNombre(TSeccion::Facilitys, "CAJA");
  p.AgregarNombre(TSeccion::Queues, "COLA");
  p.AgregarNombre(TSeccion::Queues, "FILA");
  p.AgregarBloque("16,5,TYPE,CLIENTE,");
  std::string texto = p.Texto();
  EXPECT_NE(texto.find("//FACILITYS\r\nCAJA\r\n//FUNCIONES"), std::string::npos);
  EXPECT_NE(texto.find("//QUEUES\r\nCOLA\r\nFILA\r\n//SAVEVALUES"), std::string::npos);
  // 18 is the length of "16,5,TYPE,CLIENTE,", so the text ends exactly on the last block record.
  EXPECT_EQ(texto.substr(texto.size() - 18), "16,5,TYPE,CLIENTE,");

  // The text built in the block records' own storage is the same text, with
  // or without room reserved in front of them, and without blocks.
  for (size_t reserva : {size_t{0}, size_t{4096}}) {
    // Each pass works on a copy, so p and texto stay unchanged for the next reservation size.
    TCompiledProgram q = p;
    q.ReservarBloques(reserva);
    q.AgregarBloque("17,6,TERMINATE,,1");
    TCompiledProgram copia = q;
    // Texto on an rvalue copy must give the same text as on the lvalue q.
    EXPECT_EQ(std::move(copia).Texto(), q.Texto());
    // An added block only appends CRLF and its record after the previous text.
    EXPECT_EQ(q.Texto().substr(texto.size()), "\r\n17,6,TERMINATE,,1");
    const std::vector<std::string> lineas = q.Lineas();
    ASSERT_GE(lineas.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lineas.end() - 3, lineas.end()),
              (std::vector<std::string>{"//BLOQUES", "16,5,TYPE,CLIENTE,", "17,6,TERMINATE,,1"}));
  }
  EXPECT_EQ(TCompiledProgram().Texto(), esperado);
  // Lineas of an empty program ends with the //BLOQUES marker itself.
  EXPECT_EQ(TCompiledProgram().Lineas().back(), "//BLOQUES");
}

}  // namespace
}  // namespace kavrel
