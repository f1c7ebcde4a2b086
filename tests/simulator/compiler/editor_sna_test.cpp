// Operand tests, the operand split, entity references and SNA translation.
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/compiler/compile_fixture.h"

namespace kavrel {
namespace {

using test::Compilar;
using test::Err;

// ConvertirSNA writes an operand as "SNA_<code> <number>". A $name gets a negative number in the
// list of its kind, starting at -1, and a repeated name keeps its number. "*" refers to a
// parameter and can follow a code, as in Q*5 giving "SNA_Q SNA_P 5". MX needs exactly two
// coordinates that are not themselves MX. An unknown code, a bare number or a bare name gives
// @error@, and an empty operand gives "".
TEST(EditorSna, ConvertirSnaForms) {
  struct Caso {
    const char* op;
    const char* esperado;
  };
  // One editor for the whole table: names keep the numbers they got earlier.
  const Caso casos[] = {
      {"Q$COLA", "SNA_Q -1"},
      {"Q$COLA", "SNA_Q -1"},
      {"QA$FILA", "SNA_QA -2"},
      {"*5", "SNA_P 5"},
      {"*ZONA", "SNA_P -1"},
      {"Q*5", "SNA_Q SNA_P 5"},
      {"Q*ZONA", "SNA_Q SNA_P -1"},
      {"ZZ*5", "@error@"},
      {"AC*5", "SNA_AC1 SNA_P 5"},
      {"C*ZONA", "SNA_C1 SNA_P -1"},
      {"MX$TAB(2,P1)", "SNA_MX -1 2 SNA_P 1"},
      {"MX3(X$TOTAL,4)", "SNA_MX 3 SNA_X -1 4"},
      {"MX$TAB(2)", "@error@"},
      {"MX$TAB(2,)", "@error@"},
      {"MX$TAB(MX$TAB(1,2),3)", "@error@"},
      {"RN1", "SNA_RN 1"},
      {"RN$XYZ", "@error@"},
      {"AC1", "SNA_AC1 1"},
      {"C1", "SNA_C1 1"},
      {"M1", "SNA_M1 1"},
      {"TG1", "SNA_TG1 1"},
      {"XN1", "SNA_XN1 1"},
      {"Z1", "SNA_Z1 1"},
      {"AC$RELOJ", "@error@"},
      {"PR", "SNA_PR 0"},
      {"Q$AB", "@error@"},
      {"QX12", "SNA_QX 12"},
      {"Q12A", "@error@"},
      {"Q1(2)", "@error@"},
      {"Q", "@error@"},
      {"Q$", "@error@"},
      {"F1", "SNA_F 1"},
      {"FN$DIST", "SNA_FN -1"},
      {"GN$LOTE", "SNA_GN -1"},
      {"SR$ALMACEN", "SNA_SR -1"},
      {"BV$LISTO", "SNA_BV -1"},
      {"CH$ESPERA", "SNA_CH -1"},
      {"TB$TIEMPOS", "SNA_TB -1"},
      {"V$COSTO", "SNA_V -1"},
      {"MP$LLEGADA", "SNA_MP -2"},
      {"LS$ABIERTO", "SNA_LS -1"},
      {"N12", "SNA_N 12"},
      {"W$NADA", "@error@"},
      {"5", "@error@"},
      {"CAJA", "@error@"},
      {"", ""},
  };
  // Each conversion goes through the same editor, and the name lists are read back after the loop.
  TEditor ed;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(ed.ConvertirSNA(c.op), c.esperado);
  }
  // Number -2 reads back as FILA, named after COLA in QA$FILA; MP$LLEGADA is -2 for the same
  // reason, because ZONA was the first parameter.
  EXPECT_EQ(ed.Lista(TSeccion::Queues).GetNombreEntidad(2), "FILA");
  EXPECT_EQ(ed.Lista(TSeccion::Parametros).GetNombreEntidad(1), "ZONA");
  // Groups share one name space.
  EXPECT_EQ(ed.Lista(TSeccion::TransactionGroups).GetNombreEntidad(1), "LOTE");
}

TEST(EditorSna, LabelsAndEquNamesInOperands) {
  auto c = Compilar(
      "LIM EQU 40\n"
      " GENERATE 10\n"
      " ADVANCE FIN\n"
      " ADVANCE W$FIN,N$FIN\n"
      " ADVANCE MB$FIN,W$LIM\n"
      " SEIZE LIM\n"
      "FIN TERMINATE 1\n");
  EXPECT_EQ(c.bloques, (std::vector<std::string>{
                           "2,1,GENERATE,,10",
                           "3,2,ADVANCE,,6",
                           "4,3,ADVANCE,,SNA_W 6,SNA_N 6",
                           "5,4,ADVANCE,,SNA_MB 6,SNA_W 40",
                           "6,5,SEIZE,,SNA_EQU -1",
                           "7,6,TERMINATE,,1",
                       }));
  EXPECT_TRUE(c.errores.empty());
}

// Each GetNro* method numbers names in the list of its own kind. An SNA of that kind is
// translated, digits stay as written, digits followed by letters give @error@, and an empty
// operand stays empty.
TEST(EditorSna, EntityReferencesNumberEachKindApart) {
  TEditor ed;
  EXPECT_EQ(ed.GetNroFacility("CAJA1"), "-1");  // CAJA is no SNA code: a name
  EXPECT_EQ(ed.GetNroFacility("F1"), "SNA_F 1");
  EXPECT_EQ(ed.GetNroQueue("CAJA1"), "-1");  // same text, other kind, own number
  EXPECT_EQ(ed.GetNroFacility("BANCO"), "-2");
  // CAJA1 is found again with -1, although BANCO took -2 in between.
  EXPECT_EQ(ed.GetNroFacility("CAJA1"), "-1");
  EXPECT_EQ(ed.GetNroFacility("7"), "7");
  EXPECT_EQ(ed.GetNroFacility("7A"), "@error@");
  EXPECT_EQ(ed.GetNroFacility(""), "");
  EXPECT_EQ(ed.GetNroGrupo("LOTE"), "-1");
  EXPECT_EQ(ed.GetNroTransactionGrupo("LOTE"), "-1");
  // Each group list holds one name after one LOTE request to each.
  EXPECT_EQ(ed.Lista(TSeccion::Grupos).posicion(), 1);
  EXPECT_EQ(ed.Lista(TSeccion::TransactionGroups).posicion(), 1);
  // GetValor accepts only text that reads as a whole number, not only text made of allowed
  // characters.
  EXPECT_EQ(ed.GetValor("2.5"), "2.5");
  EXPECT_EQ(ed.GetValor("1.2.3"), "@error@");  // passes the character test only
  EXPECT_EQ(ed.GetValor("-"), "@error@");
  // A bare name is no value: the result is empty, while an SNA is translated.
  EXPECT_EQ(ed.GetValorParametro("CAJA"), "");
  EXPECT_EQ(ed.GetValorParametro("X3"), "SNA_X 3");
}

// An entity operand that reads as an SNA of its own kind keeps that reading
// and is told with a warning on its line; other SNAs are meant as they read.
TEST(EditorSna, EntityNameReadAsAnSnaOfItsKindIsWarned) {
  struct Caso {
    const char* bloque;
    const char* registro;
    const char* aviso;  // "" for none
  };
  // Q1 in QUEUE, FR12 in SEIZE and S2 in ENTER are SNAs of the operand's own kind, so each is
  // warned. P1, or Q1 in SEIZE, is another kind and is read silently. Q$COLA and COLA1 are names.
  const Caso casos[] = {
      {"QUEUE Q1", "1,1,QUEUE,,SNA_Q 1", "Advertencia    1 -> \"Q1\" se lee como el SNA Q1 (un valor de la cola 1), no como un nombre"},
      {"SEIZE FR12", "1,1,SEIZE,,SNA_FR 12",
       "Advertencia    1 -> \"FR12\" se lee como el SNA FR12 (un valor de la facility 12), no como un nombre"},
      {"ENTER S2", "1,1,ENTER,,SNA_S 2",
       "Advertencia    1 -> \"S2\" se lee como el SNA S2 (un valor de el storage 2), no como un nombre"},
      {"QUEUE P1", "1,1,QUEUE,,SNA_P 1", ""},
      {"SEIZE Q1", "1,1,SEIZE,,SNA_Q 1", ""},
      {"QUEUE Q$COLA", "1,1,QUEUE,,SNA_Q -1", ""},
      {"QUEUE COLA1", "1,1,QUEUE,,-1", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.bloque);
    // The leading space leaves the block without a label, and the closing TERMINATE 1 completes
    // the program.
    auto r = Compilar(std::string(" ") + c.bloque + "\n TERMINATE 1\n");
    EXPECT_TRUE(r.errores.empty());
    ASSERT_FALSE(r.bloques.empty());
    EXPECT_EQ(r.bloques[0], c.registro);
    // An empty aviso means that no warning may appear at all.
    EXPECT_EQ(r.warnings, *c.aviso ? std::vector<std::string>{c.aviso} : std::vector<std::string>{});
  }
}

// EsNumerico checks characters only: "1.2.3" and "-" pass, while "1E5" and "" fail.
// IdentificadorValido takes all digits or letters followed by digits. NombreValido refuses "AB",
// "AB9C" and, unless its flag is true, "12". StringValido needs surrounding double quotes with no
// quote inside.
TEST(EditorSna, OperandTests) {
  EXPECT_TRUE(TEditor::EsNumerico("1.2.3"));
  EXPECT_TRUE(TEditor::EsNumerico("-"));
  EXPECT_FALSE(TEditor::EsNumerico(""));
  EXPECT_FALSE(TEditor::EsNumerico("1E5"));
  EXPECT_TRUE(TEditor::IdentificadorValido("123"));
  EXPECT_TRUE(TEditor::IdentificadorValido("AB12"));
  EXPECT_FALSE(TEditor::IdentificadorValido("12AB"));
  EXPECT_TRUE(TEditor::NombreValido("ABC", false));
  EXPECT_TRUE(TEditor::NombreValido("_AB9", false));
  EXPECT_FALSE(TEditor::NombreValido("AB", false));
  EXPECT_FALSE(TEditor::NombreValido("AB9C", false));
  EXPECT_FALSE(TEditor::NombreValido("12", false));
  EXPECT_TRUE(TEditor::NombreValido("12", true));
  EXPECT_FALSE(TEditor::NombreValido("12A", true));
  EXPECT_TRUE(TEditor::StringValido("\"texto\""));
  EXPECT_FALSE(TEditor::StringValido("\"te\"xto\""));
  EXPECT_FALSE(TEditor::StringValido("\""));
  EXPECT_FALSE(TEditor::StringValido("texto"));
}

// Parametros upper-cases the operands, trims spaces and splits on commas, but not inside
// parentheses or quotes; quoted text keeps its case. Inner empty operands are kept, while a
// trailing empty one after the last comma is not counted, so "a," gives one operand.
TEST(EditorSna, ParametrosSplit) {
  struct Caso {
    const char* campo;
    std::vector<std::string> ops;
  };
  const Caso casos[] = {
      {"a,,c", {"A", "", "C"}},
      {"a,", {"A"}},
      {"   ", {}},
      {" x1 , y ", {"X1", "Y"}},
      {"MX$A(1,2),5", {"MX$A(1,2)", "5"}},
      {"\"Hola, Mundo\",p1", {"\"Hola, Mundo\"", "P1"}},
      {",,,5", {"", "", "", "5"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    // A fresh editor for each row keeps detalle_errores limited to that row's split.
    TEditor ed;
    TOperandos p = ed.Parametros(c.campo);
    int n = TEditor::CantidadOperandos(p);
    // Only the first n entries, as counted by CantidadOperandos, are compared.
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + n), c.ops);
    EXPECT_TRUE(ed.detalle_errores().empty());
  }
  // More than ten operands cannot be held: reported, not dropped silently.
  auto c = Compilar(" GENERATE 1,2,3,4,5,6,7,8,9,10,11\n TERMINATE 1\n");
  EXPECT_EQ(c.errores.front(), Err(1, " -> Demasiados parámetros"));
}

}  // namespace
}  // namespace kavrel
