#pragma once

#include <string>
#include <vector>

namespace kavrel {

// What a simulation needs of the model it runs: the program, marks on the
// modules that wrote a line (0-based lines), where a line comes from, and the
// block counters shown on the modules.
class IModelForSimulations {
 public:
  virtual ~IModelForSimulations() = default;
  virtual std::vector<std::string> getCodeLines() = 0;
  virtual void markOnCodeLine(int line, const std::string& text, int kind) = 0;
  virtual void resetMarks() = 0;
  virtual std::string getLocationByLine(int line) const = 0;
  virtual void setSimResult(int current, int entry, int line) = 0;
  virtual void resetSimResult() = 0;
};

}  // namespace kavrel
