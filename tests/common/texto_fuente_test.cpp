/*
 * Checks that raw program bytes become text with LF line ends, whatever line-end convention and
 * encoding they came in. `TextoFuente` turns Latin-1 bytes into UTF-8, and its output is split
 * here by `DividirLineas`. `LeerTextoFuente` reads a file through the same path. When it refuses,
 * the message names the file and then the reason, and the output string keeps what it held.
 */
#include "common/texto_fuente.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/text_utils.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// Every line-end convention gives the same lines; a lone CR is one.
TEST(TextoFuente, SplitsOnEveryLineEndConvention) {
  const struct {
    const char* bytes;
    std::vector<std::string> lineas;
  } casos[] = {
      {"* a\r GENERATE 1\r TERMINATE 1\r", {"* a", " GENERATE 1", " TERMINATE 1"}},
      {"* a\r\n GENERATE 1\r\n", {"* a", " GENERATE 1"}},
      {"* a\n\r\n\r GENERATE 1", {"* a", "", "", " GENERATE 1"}},
      {"* a\r\r\nb", {"* a", "", "b"}},
      {"* a\xF1o\r b", {"* a\xC3\xB1o", " b"}},  // Latin-1 with CR line ends
  };
  // The third case mixes LF, CRLF and a lone CR, and each gives one break.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DividirLineas(TextoFuente(c.bytes)), c.lineas);
  }
}

class LeerTextoFuenteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / "kavrel_texto_fuente_test";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LeerTextoFuenteTest, ReadsAFileThroughTextoFuente) {
  // The file opens with a UTF-8 byte-order mark and uses CR line ends.
  std::ofstream(dir_ / "p.gps", std::ios::binary) << "\xEF\xBB\xBF GENERATE 1\r TERMINATE 1";
  std::string texto, error;
  ASSERT_TRUE(LeerTextoFuente((dir_ / "p.gps").string(), texto, error)) << error;
  // The mark is dropped and each CR becomes LF.
  EXPECT_EQ(texto, " GENERATE 1\n TERMINATE 1");
}

// One wording for every file that cannot be a program: the file, then why.
// /dev/zero never ends: reading stops past the limit.
TEST_F(LeerTextoFuenteTest, RefusesWhatIsNoProgramWithOneWording) {
  const std::string carpeta = dir_.string();
  const std::string falta = (dir_ / "falta.gps").string();
  const struct {
    std::string archivo;
    std::string error;
  } casos[] = {
      {carpeta, "no se pudo leer el archivo \"" + carpeta + "\": es una carpeta"},
      {falta, "no se pudo leer el archivo \"" + falta + "\": no existe"},
      {"/dev/zero", "no se pudo leer el archivo \"/dev/zero\": supera el tamaño máximo de un programa (64 MiB)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    // The output starts with known text so the check below shows that a refusal leaves it as it
    // was.
    std::string texto = "sin tocar", error;
    EXPECT_FALSE(LeerTextoFuente(c.archivo, texto, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(texto, "sin tocar");
  }
}

}  // namespace
}  // namespace kavrel
