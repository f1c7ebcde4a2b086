#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/model_for_simulations.h"

namespace kavrel {

// A GPSS program that no model wrote, as the model of a simulation: its lines
// are the program, and marks and block counters are kept by line, since no
// module carries them.
class TProgramModel : public IModelForSimulations {
 public:
  struct Mark {
    int line;
    std::string text;
    int kind;
  };
  struct Counter {
    int line, current, entry;
  };

  TProgramModel(std::string name, std::vector<std::string> lines)
      : name_(std::move(name)), lines_(std::move(lines)) {}

  std::string getGPSSModelName() const override { return name_; }
  std::vector<std::string> getCodeLines() override { return lines_; }
  void markOnCodeLine(int line, const std::string& text, int kind) override { marks_.push_back({line, text, kind}); }
  void resetMarks() override { marks_.clear(); }
  void highlightModel() override { ++highlights_; }
  std::string getLocationByLine(int) const override { return {}; }
  void showSimResult(bool visible) override { simResultShown_ = visible; }
  void setSimResult(int current, int entry, int line) override { counters_.push_back({line, current, entry}); }
  void resetSimResult() override { counters_.clear(); }
  void markCeroEntries() override {}

  void setCodeLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
  const std::vector<Mark>& marks() const { return marks_; }
  const std::vector<Counter>& counters() const { return counters_; }
  int highlights() const { return highlights_; }
  bool simResultShown() const { return simResultShown_; }

 private:
  std::string name_;
  std::vector<std::string> lines_;
  std::vector<Mark> marks_;
  std::vector<Counter> counters_;
  int highlights_ = 0;
  bool simResultShown_ = false;
};

}  // namespace kavrel
