/*
 * Builds a small compiled program through TCompiledProgram, reads its text back with
 * TCompiledProgramReader and checks how each section is split. Names come back per section in
 * insertion order. Statement records come back as line, name and fields. Block records come back
 * as line, number, name, slot and a raw operand string that DividirOperandos splits. Further tests
 * drop each section marker in turn and feed malformed records, checking the exact load error and
 * what MarcadorFaltante reports.
 */
#include "simulator/compiler/compiled_program_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/compiler/compiled_program.h"

namespace kavrel {
namespace {

// Puts two names under Queues and none under Equs. It also covers records with a trailing comma, a
// comma inside parentheses and a FUNCTION point list. The marker test reuses its Lineas().
TCompiledProgram Ejemplo() {
  TCompiledProgram p;
  p.AgregarNombre(TSeccion::Facilitys, "CAJA");
  p.AgregarNombre(TSeccion::Queues, "COLA");
  p.AgregarNombre(TSeccion::Queues, "FILA");
  p.AgregarNombre(TSeccion::Matrixs, "TAB");
  p.AgregarSentencia("2,VARIABLE,-1, [SNA_Q -1] + [SNA_X 2] #2");
  p.AgregarSentencia("3,INITIAL,MX-1(2,5),7");
  p.AgregarSentencia("4,INITIAL,LS3");
  p.AgregarSentencia("5,EQU,-1,");
  p.AgregarSentencia("9,FUNCTION,-1,SNA_RN 1,D3,0.3,1/0.7,SNA_X 2/1,3");
  p.AgregarBloque("12,1,GENERATE,,,,,5");
  p.AgregarBloque("13,2,GATE,NU,-1,7");
  p.AgregarBloque("14,3,TERMINATE");
  p.AgregarBloque("15,4,MARK,");
  p.AgregarBloque("16,5,TYPE,CLIENTE,");
  return p;
}

TEST(CompiledProgramReader, RoundTripSplitsRecordsAsTheLoaderNeeds) {
  TCompiledProgramReader r;
  ASSERT_TRUE(r.Leer(Ejemplo().Texto())) << r.Error();
  EXPECT_EQ(r.nombres(TSeccion::Queues), (std::vector<std::string>{"COLA", "FILA"}));
  EXPECT_EQ(r.nombres(TSeccion::Matrixs), (std::vector<std::string>{"TAB"}));
  EXPECT_TRUE(r.nombres(TSeccion::Equs).empty());

  ASSERT_EQ(r.sentencias().size(), 5u);
  const auto& var = r.sentencias()[0];
  EXPECT_EQ(var.linea, 2);
  EXPECT_EQ(var.nombre, "VARIABLE");
  // The expression field keeps its leading space exactly as written.
  EXPECT_EQ(var.campos, (std::vector<std::string>{"-1", " [SNA_Q -1] + [SNA_X 2] #2"}));
  // The comma inside MX-1(2,5) does not split the field.
  EXPECT_EQ(r.sentencias()[1].campos, (std::vector<std::string>{"MX-1(2,5)", "7"}));
  EXPECT_EQ(r.sentencias()[2].campos, (std::vector<std::string>{"LS3"}));
  // A trailing comma yields a final empty field rather than being dropped.
  EXPECT_EQ(r.sentencias()[3].campos, (std::vector<std::string>{"-1", ""}));
  // After its first three fields, the FUNCTION point list stays a single field, commas and all.
  EXPECT_EQ(r.sentencias()[4].campos,
            (std::vector<std::string>{"-1", "SNA_RN 1", "D3", "0.3,1/0.7,SNA_X 2/1,3"}));

  struct Bloque {
    int linea, numero;
    const char *nombre, *slot, *operandos;
    std::vector<std::string> partes;
  };
  // GENERATE's ",,,5" splits into three empty parts and then 5. An empty operand string splits
  // into no parts at all, not into one empty part. GATE's NU and TYPE's CLIENTE land in the slot.
  const Bloque esperados[] = {
      {12, 1, "GENERATE", "", ",,,5", {"", "", "", "5"}},
      {13, 2, "GATE", "NU", "-1,7", {"-1", "7"}},
      {14, 3, "TERMINATE", "", "", {}},
      {15, 4, "MARK", "", "", {}},
      {16, 5, "TYPE", "CLIENTE", "", {}},
  };
  ASSERT_EQ(r.bloques().size(), std::size(esperados));
  for (size_t i = 0; i < std::size(esperados); ++i) {
    SCOPED_TRACE(i);
    const auto& b = r.bloques()[i];
    EXPECT_EQ(b.linea, esperados[i].linea);
    EXPECT_EQ(b.numero, esperados[i].numero);
    EXPECT_EQ(b.nombre, esperados[i].nombre);
    EXPECT_EQ(b.slot, esperados[i].slot);
    EXPECT_EQ(b.operandos, esperados[i].operandos);
    EXPECT_EQ(DividirOperandos(b.operandos), esperados[i].partes);
  }
}

TEST(CompiledProgramReader, EachMissingMarkerGivesItsLoadError) {
  const std::vector<std::string> completo = Ejemplo().Lineas();
  // The markers are taken in this order: kMarcadoresNombres, then SENTENCIAS, then BLOQUES. The
  // index m is both the position in kErroresMarcador and the value MarcadorFaltante must report.
  std::vector<std::string> marcadores(kMarcadoresNombres.begin(), kMarcadoresNombres.end());
  marcadores.emplace_back(kMarcadorSentencias);
  marcadores.emplace_back(kMarcadorBloques);
  for (size_t m = 0; m < marcadores.size(); ++m) {
    SCOPED_TRACE(marcadores[m]);
    std::vector<std::string> lineas;
    for (const auto& l : completo)
      if (l != marcadores[m]) lineas.push_back(l);
    TCompiledProgramReader r;
    EXPECT_FALSE(r.Leer(lineas));
    EXPECT_EQ(r.Error(), kErroresMarcador[m]);
    EXPECT_EQ(r.MarcadorFaltante(), static_cast<int>(m));
  }
  TCompiledProgramReader r;
  // An empty text fails with the BVARIABLES marker message.
  EXPECT_FALSE(r.Leer(std::string_view()));
  EXPECT_EQ(r.Error(), "ERROR EN ARCHIVO COMPILADO. FALTA DECLARACION DE BVARIABLES.");
}

TEST(CompiledProgramReader, MalformedRecordsAreRejectedByName) {
  const char* malos[] = {
      "x,1,ADVANCE,,5",   // line number not an integer
      "12,1.5,ADVANCE,,5",  // block number not an integer
      "12,1",             // no block name
  };
  for (const char* malo : malos) {
    SCOPED_TRACE(malo);
    TCompiledProgram p;
    p.AgregarBloque(malo);
    TCompiledProgramReader r;
    EXPECT_FALSE(r.Leer(p.Texto()));
    // The whole bad record is echoed after the prefix. MarcadorFaltante stays -1 because every
    // marker is present.
    EXPECT_EQ(r.Error(), std::string("ERROR EN ARCHIVO COMPILADO. BLOQUE INVALIDO: ") + malo);
    EXPECT_EQ(r.MarcadorFaltante(), -1);
  }
  // Statement records that must fail to load, each echoed whole after "SENTENCIA INVALIDA: ".
  const char* sentenciasMalas[] = {"5,STORAGE,-1", "abc,STORAGE,-1,3", "5,FUNCTION,-1,P1", "5,TABLE,-1,1,2,3"};
  for (const char* malo : sentenciasMalas) {
    SCOPED_TRACE(malo);
    TCompiledProgram p;
    p.AgregarSentencia(malo);
    TCompiledProgramReader r;
    EXPECT_FALSE(r.Leer(p.Texto()));
    EXPECT_EQ(r.Error(), std::string("ERROR EN ARCHIVO COMPILADO. SENTENCIA INVALIDA: ") + malo);
  }
}

}  // namespace
}  // namespace kavrel
