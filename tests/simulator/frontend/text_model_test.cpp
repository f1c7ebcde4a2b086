/*
 * Tests TTextModel, the text form of a program that both the editor and the simulation controller
 * use. A line's mark keeps the kind the model ranks highest together with every non-empty text
 * given for that line. Loading and saving keep the text, the modified flag and the file name
 * unchanged when they fail. The model tells a listener about mark, error and document changes. The
 * fixture gives each test a temporary folder named after the process id. The last test drives
 * TSimController with a manual timer through a compile error, a run to the end that leaves block
 * counters, and a run-time error.
 */
#include "simulator/frontend/text_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/headless_message_dialog.h"
#include "simulator/frontend/one_shot_timer.h"
#include "simulator/frontend/sim_controller.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// Counts each notification, so tests can check that a change was reported and how often.
class TListener : public ITextModelListener {
 public:
  void marksChanged() override { ++marks; }
  void errorsChanged() override { ++errors; }
  void documentChanged() override { ++documents; }
  int marks = 0, errors = 0, documents = 0;
};

class TextModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid keeps concurrent test processes apart; anything left by an earlier run with the same
    // pid is removed first.
    dir_ = fs::temp_directory_path() / ("kavrel_text_model_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Writes the bytes unchanged in binary mode; the temporary stream is closed at the end of the
  // statement, so the file is complete before the path is returned.
  std::string File(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(TextModelTest, LineKeepsTheHighestMarkAndEveryText) {
  TTextModel m;
  TListener l;
  m.setListener(&l);
  m.setText("  GENERATE 10\n  TERMINATE 1\n");
  // Code lines count from 0, so 1 is the TERMINATE line of the two-line text.
  m.markOnCodeLine(1, "T. Nº 1", markValue(TMarkKind::Waiting));
  m.markOnCodeLine(1, "T. Nº 2", markValue(TMarkKind::Active));
  m.markOnCodeLine(1, "T. Nº 3", markValue(TMarkKind::FutureEvents));
  // An empty text adds no entry to the texts, and Search does not displace Active.
  m.markOnCodeLine(1, "", markValue(TMarkKind::Search));
  m.markOnCodeLine(2, "beyond the program", markValue(TMarkKind::RunError));
  m.markOnCodeLine(-1, "no line", markValue(TMarkKind::RunError));
  // The listener hears of the marks only once for the whole batch, not once per call.
  m.highlightModel();
  EXPECT_EQ(l.marks, 1);
  EXPECT_EQ(m.markOf(0).kind, 0);
  EXPECT_EQ(m.markOf(1).kind, markValue(TMarkKind::Active));
  EXPECT_EQ(m.markOf(1).texts, (std::vector<std::string>{"T. Nº 1", "T. Nº 2", "T. Nº 3"}));
  EXPECT_EQ(m.markOf(2).kind, 0);
  m.resetMarks();
  EXPECT_EQ(m.markOf(1).kind, 0);
  // Locations are shown counting from 1; a line past the end has none.
  EXPECT_EQ(m.getLocationByLine(0), "Línea 1");
  EXPECT_EQ(m.getLocationByLine(2), "");
}

TEST_F(TextModelTest, ReadsEditsAndSavesThroughTheAtomicWriter) {
  // Latin-1 with CR LF, as an old program file may be.
  const std::string path = File("peluqueria.gps", "* Peluquer\xED" "a\r\n  GENERATE 18,6\r\n  TERMINATE 1\r\n");
  TTextModel m;
  TListener l;
  m.setListener(&l);
  std::string error;
  // Load drops the CR of each ending and converts the Latin-1 text into the lines compared below.
  ASSERT_TRUE(m.load(path, error)) << error;
  EXPECT_EQ(m.lines(), (std::vector<std::string>{"* Peluquería", "  GENERATE 18,6", "  TERMINATE 1"}));
  // The model name is the file's name without its extension.
  EXPECT_EQ(m.getGPSSModelName(), "peluqueria");
  EXPECT_FALSE(m.modified());

  // Setting equal text leaves the flag clear, so modified follows the content, not the calls made.
  m.setText(m.text());  // the same text changes nothing
  EXPECT_FALSE(m.modified());
  m.setText("* Peluquería\n  GENERATE 20\n  TERMINATE 1");
  EXPECT_TRUE(m.modified());
  // Save writes to the loaded path with LF endings and adds a final newline that the set text
  // lacked.
  ASSERT_TRUE(m.save(error)) << error;
  EXPECT_FALSE(m.modified());
  EXPECT_EQ(Read(path), "* Peluquería\n  GENERATE 20\n  TERMINATE 1\n");

  // A fresh model loading the saved file gets the same lines, so the saved form reads back
  // unchanged.
  TTextModel again;
  ASSERT_TRUE(again.load(path, error)) << error;
  EXPECT_EQ(again.lines(), m.lines());

  const std::string copy = (dir_ / "copia.gps").string();
  // saveAs moves the model to the new file name as well as writing the copy.
  ASSERT_TRUE(m.saveAs(copy, error)) << error;
  EXPECT_EQ(m.fileName(), copy);
  EXPECT_EQ(Read(copy), Read(path));
  // Load, the edits and both saves notify the listener; the exact count is left open.
  EXPECT_GE(l.documents, 3);
}

TEST_F(TextModelTest, RefusedFilesLoseNothing) {
  TTextModel m;
  std::string error;
  m.setText("  GENERATE 1");
  // Without a file name, save refuses and points the user to saveAs.
  EXPECT_FALSE(m.save(error));  // no file yet
  EXPECT_EQ(error, "el programa no tiene archivo: use Guardar como");

  const std::string missing = (dir_ / "no" / "such.gps").string();
  // A failed load keeps the current text and its modified flag.
  EXPECT_FALSE(m.load(missing, error));
  EXPECT_NE(error.find("no se pudo leer el archivo \"" + missing + "\""), std::string::npos) << error;
  EXPECT_EQ(m.text(), "  GENERATE 1");
  EXPECT_TRUE(m.modified());

  // A failed saveAs keeps the model without a file name and does not create the missing folder.
  EXPECT_FALSE(m.saveAs(missing, error));
  EXPECT_NE(error.find("no se pudo guardar el archivo \"" + missing + "\""), std::string::npos) << error;
  EXPECT_TRUE(m.fileName().empty());
  EXPECT_TRUE(m.modified());
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// The controller drives the text model as it drives a model: a compile error
// marks its line and is told; the mended program runs and leaves counters.
TEST_F(TextModelTest, SimulationMarksErrorLinesAndCounters) {
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TTextModel m;
  TListener l;
  m.setListener(&l);
  m.setText("* prueba\n        GENERATE 10\n        ADVANCE X$$\n        TERMINATE 1\n        START 3");
  TSimController c(timer, dialog);
  c.mostrar(m);
  c.setStartText("3");
  c.acPlay();
  EXPECT_EQ(c.getEndState(), S_ERR);
  EXPECT_EQ(m.markOf(2).kind, markValue(TMarkKind::CompileError));
  ASSERT_FALSE(m.compileErrors().empty());
  EXPECT_EQ(m.compileErrors().front().line, 2);
  // The mark on the error line carries the compile error's own text.
  EXPECT_EQ(m.markOf(2).texts.front(), m.compileErrors().front().text);
  EXPECT_GE(l.errors, 1);
  EXPECT_GE(l.marks, 1);

  // The program replaced and run to its end, slice after slice.
  const auto runText = [&](const std::string& text) {
    m.setText(text);
    c.acRefresh();
    c.setStartText("3");
    c.acPlay();
    while (timer.armed) {
      timer.armed = false;
      c.onTimer();
    }
  };
  runText("* prueba\n        GENERATE 10\n        ADVANCE 5\n        TERMINATE 1\n        START 3");
  EXPECT_EQ(c.getEndState(), S_FIN);
  EXPECT_TRUE(m.compileErrors().empty());
  EXPECT_EQ(m.markOf(2).kind, 0);  // the run's marks replaced the error
  ASSERT_NE(m.counterOf(3), nullptr);
  EXPECT_EQ(m.counterOf(3)->entry, 3);
  EXPECT_EQ(m.counterOf(0), nullptr);  // a comment has no block
  EXPECT_TRUE(m.simResultShown());

  // A run-time error marks the engine's line and is told with its text.
  runText("        GENERATE 10\n        ADVANCE  -5\n        TERMINATE 1");
  // A negative ADVANCE time stops the run with S_ERR_EXE instead of failing to compile.
  EXPECT_EQ(c.getEndState(), S_ERR_EXE);
  EXPECT_TRUE(m.compileErrors().empty());
  ASSERT_EQ(m.runErrors().size(), 1u);
  EXPECT_EQ(m.runErrors().front().text, "Advance con incremento de tiempo negativo.");
  // The line is taken from the recorded error, so the check holds whatever line the engine
  // reports.
  EXPECT_EQ(m.markOf(m.runErrors().front().line).kind, markValue(TMarkKind::RunError));
}

}  // namespace
}  // namespace kavrel
