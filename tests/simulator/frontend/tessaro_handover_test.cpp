/*
 * Tests SimulateOnTessaro, which writes a model's program with numbered lines into a file in a
 * private folder and hands the path to a session callback. The callback's return value asks for
 * another session on the same file; false ends the loop. Afterwards the whole folder is removed. A
 * missing model, an empty program and a callback that throws each end in one error dialog and a
 * false result, with no file left behind.
 */
#include "simulator/frontend/tessaro_handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/headless_message_dialog.h"
#include "simulator/frontend/program_model.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// A program as the hand-over's model.
struct TLinesModel : TProgramModel {
  // Wraps a list of lines as a program model named Modelo, a name that appears in the hand-over
  // file's name.
  explicit TLinesModel(std::vector<std::string> lines) : TProgramModel("Modelo", std::move(lines)) {}
};

// Reads the whole file as raw bytes, so line endings and encoding are compared exactly.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TessaroHandover, WritesTheNumberedProgramPrivatelyAndRemovesIt) {
  TLinesModel model({"         GENERATE 5", "* ñandú €", "         TERMINATE 1"});
  THeadlessMessageDialog dialog;
  std::vector<std::string> paths;
  int sessions = 0;
  const bool ran = SimulateOnTessaro(&model, dialog, [&](const std::string& path) {
    paths.push_back(path);
    EXPECT_EQ(fs::path(path).filename(), "~Tessaro2-Modelo.gps");
    // Each line is prefixed with its number, counting in steps of ten from 0, then a space; each
    // line ends in CR LF, and non-ASCII text is compared as the exact bytes written.
    EXPECT_EQ(Read(path), "0          GENERATE 5\r\n10 * \xF1" "and\xFA ?\r\n20          TERMINATE 1\r\n");
    struct stat st {};
    EXPECT_EQ(::stat(fs::path(path).parent_path().c_str(), &st), 0);
    // The folder holding the file is open to its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    return ++sessions < 2;  // the user asks to reconnect once
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(sessions, 2);
  ASSERT_EQ(paths.size(), 2u);
  // Both sessions get the same path, so the one file serves the reconnection.
  EXPECT_EQ(paths[0], paths[1]);
  // After the last session the whole folder is gone, not just the file.
  EXPECT_FALSE(fs::exists(fs::path(paths[0]).parent_path()));
  // A successful hand-over shows no dialog at all.
  EXPECT_TRUE(dialog.shown().empty());
}

TEST(TessaroHandover, FailuresAreShownAndLeaveNoFile) {
  TLinesModel empty({});
  TLinesModel program({"         GENERATE 5"});
  struct Case {
    const char* name;
    IModelForSimulations* model;
    bool throws;
    const char* message;
  };
  // The first two cases fail before any file is written; the third fails inside the session, after
  // the file exists.
  const Case cases[] = {
      {"no model", nullptr, false, "No se pudo generar el código completamente."},
      {"empty program", &empty, false, "El sistema esta vacío, no es posible simular."},
      {"session fails", &program, true, "No es posible simular.\r\nconexión rota"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THeadlessMessageDialog dialog;
    std::string seen;
    const bool ran = SimulateOnTessaro(c.model, dialog, [&](const std::string& path) -> bool {
      seen = path;
      // The exception text is appended to the shown message after a CR LF, as the expected message
      // shows.
      if (c.throws) throw std::runtime_error("conexión rota");
      return false;
    });
    EXPECT_FALSE(ran);
    ASSERT_EQ(dialog.shown().size(), 1u);
    EXPECT_EQ(dialog.shown()[0].layout.message, c.message);
    EXPECT_EQ(dialog.shown()[0].layout.kind, DialogKind::Error);
    // The callback runs only when a file was written, which here is the throwing case alone; that
    // file's folder must be removed despite the exception.
    EXPECT_EQ(!seen.empty(), c.throws);
    if (!seen.empty()) {
      EXPECT_FALSE(fs::exists(fs::path(seen).parent_path()));
    }
  }
}

}  // namespace
}  // namespace kavrel
