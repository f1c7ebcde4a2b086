#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/model_for_simulations.h"

namespace kavrel {

// What an editor shows of a text model. Every call comes right after the
// change, on the thread that changed the model.
class ITextModelListener {
 public:
  virtual ~ITextModelListener() = default;
  // Marks or block counters changed (after a batch: highlightModel).
  virtual void marksChanged() {}
  // The last command's compile or run-time errors changed.
  virtual void errorsChanged() {}
  // The modified flag or the file changed.
  virtual void documentChanged() {}
};

// A GPSS program file opened as it is written, as the model of a
// simulation: its lines are the program, and what a model keeps on its
// modules (marks, block counters) is kept here on the lines themselves. A
// line keeps the highest kind of mark it receives and collects the texts,
// as a module does. Marks and counters stay on their line numbers when the
// text changes; the next run replaces them.
class TTextModel : public IModelForSimulations {
 public:
  struct LineMark {
    int kind = 0;  // 0: none
    std::vector<std::string> texts;
  };
  struct LineCounter {
    int current = 0;
    int entry = 0;
  };

  TTextModel() = default;

  void setListener(ITextModelListener* l) { listener_ = l; }

  // --- the document ----------------------------------------------------------
  // Reads a program file as the command line does (UTF-8 or Latin-1, any
  // line ends). On failure answers false with one Spanish line naming the
  // file in `error` and keeps what it held.
  bool load(const std::string& path, std::string& error);
  // Writes the text with LF line ends through the atomic writer, to the
  // model's file (save) or to `path`, which becomes the model's file
  // (saveAs). On failure answers false with the reason in `error` and keeps
  // the modified flag and the file.
  bool save(std::string& error);
  bool saveAs(const std::string& path, std::string& error);
  // The file the model was read from or last saved to; empty for none.
  const std::string& fileName() const { return file_; }
  bool modified() const { return modified_; }
  // The program as one text, lines joined by LF.
  std::string text() const;
  // Replaces the program; modified when the text differs.
  void setText(const std::string& text);
  const std::vector<std::string>& lines() const { return lines_; }

  // --- what a run left on the lines ------------------------------------------
  // The mark of a 0-based line; kind 0 for a line without one.
  const LineMark& markOf(int line) const;
  // The counters of a block line; nullptr for a line with none.
  const LineCounter* counterOf(int line) const;
  bool simResultShown() const { return simResultShown_; }
  const std::vector<TCodeLineMessage>& compileErrors() const { return compileErrors_; }
  const std::vector<TCodeLineMessage>& runErrors() const { return runErrors_; }

  // --- IModelForSimulations --------------------------------------------------
  // The file's name without folders and extension; "Programa" for none.
  std::string getGPSSModelName() const override;
  std::vector<std::string> getCodeLines() override { return lines_; }
  // A line outside the program is ignored.
  void markOnCodeLine(int line, const std::string& text, int kind) override;
  void resetMarks() override;
  void highlightModel() override;
  // "Línea N" (1-based) for a line of the program; empty otherwise.
  std::string getLocationByLine(int line) const override;
  void showSimResult(bool visible) override;
  void setSimResult(int current, int entry, int line) override;
  void resetSimResult() override;
  // Every block line that no transaction entered.
  void markCeroEntries() override;
  void simulationErrors(const std::vector<TCodeLineMessage>& compile,
                        const std::vector<TCodeLineMessage>& runTime) override;

 private:
  bool Write(const std::string& path, std::string& error);
  void DocumentChanged();

  ITextModelListener* listener_ = nullptr;
  std::string file_;
  std::vector<std::string> lines_;
  bool modified_ = false;
  // By 0-based line; grown on demand, never shrunk by an edit.
  std::vector<LineMark> marks_;
  std::vector<std::optional<LineCounter>> counters_;
  bool simResultShown_ = false;
  std::vector<TCodeLineMessage> compileErrors_;
  std::vector<TCodeLineMessage> runErrors_;
};

}  // namespace kavrel
