// Every program in examples/ compiles without errors or warnings and loads.
#include "simulator/compiler/editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "simulator/compiler/compiled_program_reader.h"

namespace kavrel {
namespace {

TEST(Examples, EveryExampleCompilesCleanly) {
  // Takes every .gps file in examples/ under KAVREL_SOURCE_DIR and sorts them so the files are
  // checked in a stable order; at least four must exist, so an empty or moved directory fails.
  std::vector<std::filesystem::path> archivos;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(KAVREL_SOURCE_DIR) / "examples"))
    if (e.path().extension() == ".gps") archivos.push_back(e.path());
  std::sort(archivos.begin(), archivos.end());
  ASSERT_GE(archivos.size(), 4u);
  for (const auto& a : archivos) {
    SCOPED_TRACE(a.filename().string());
    std::ifstream in(a, std::ios::binary);
    std::string fuente((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A new TEditor for each file, so no names carry over; the compiled text must then read back
    // through TCompiledProgramReader with at least one block.
    TResultadoCompilacion r = TEditor().Compilar(fuente);
    EXPECT_EQ(r.errores, "");
    EXPECT_EQ(r.warnings, "");
    EXPECT_GT(r.start, 0);
    TCompiledProgramReader lector;
    EXPECT_TRUE(lector.Leer(r.programa)) << lector.Error();
    EXPECT_FALSE(lector.bloques().empty());
  }
}

}  // namespace
}  // namespace kavrel
