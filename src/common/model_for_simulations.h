#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kavrel {

// The kinds of mark a module can carry. A module keeps the highest kind it
// receives, so the order of the values is the order of precedence.
enum class TMarkKind : int {
  WhoWrote = 1,        // the module that wrote a line the user picked
  PropertyProblem = 2, // a saved value or link the model could not keep
  CompileError = 3,    // the line of a compile or load error
  Search = 4,          // a line the user asked to see
  Waiting = 5,         // a transaction waiting in an entity's chain (its next line)
  FutureEvents = 7,    // a transaction in the future events chain
  NotYetEntered = 8,   // an arrival whose entry time lies ahead of the clock (its next line)
  CurrentEvents = 9,   // a transaction in the current events chain
  Active = 10,         // the active transaction
  Located = 20,        // a transaction the user asked to locate
  CeroEntries = 98,    // a module with blocks that no transaction entered
  RunError = 99,       // the engine's line after a run-time error
};

constexpr int markValue(TMarkKind k) { return static_cast<int>(k); }

// How a mark shows: the figure's background colour and icon on the diagram,
// and the colour of a marked composed module in the model tree.
struct TMarkStyle {
  int kind;
  const char* colour;
  const char* icon;
  const char* treeColour;
};

// One row per kind that shows differently; every other kind shows as the
// last row. Kind 6 (a chain shown dimmed) has no producer today but keeps its
// look.
inline constexpr TMarkStyle kMarkStyles[] = {
    {1, "#A8D3F7", "InfoImage", "#000080"},    {3, "#FFC6C6", "ErrorImage", "#800000"},
    {99, "#FFC6C6", "ErrorImage", "#808000"},  {4, "#BFF0C2", "SearchImage", "#008000"},
    {5, "#FFC6C6", "TrCHAIN", "#808000"},      {6, "#D2D2D2", "TrCHAIN", "#808000"},
    {7, "#CBB3FD", "TrFEC", "#808000"},        {8, "#D0E68E", "TrFutura", "#808000"},
    {9, "#BFD3DD", "TrCEC", "#808000"},        {10, "#98C9FE", "TrActive", "#808000"},
    {20, "#D7FB6A", "locateimage", "#808000"}, {0, "#FFD06F", "warningImage", "#808000"}};

constexpr const TMarkStyle& markStyle(int kind) {
  constexpr size_t n = sizeof(kMarkStyles) / sizeof(kMarkStyles[0]);
  for (size_t i = 0; i + 1 < n; ++i)
    if (kMarkStyles[i].kind == kind) return kMarkStyles[i];
  return kMarkStyles[n - 1];
}

// A message of the compiler or the engine about a 0-based line of the
// program; -1 when it names no line.
struct TCodeLineMessage {
  int line = -1;
  std::string text;
};

// What a simulation needs of the model it runs: the program, marks on the
// modules that wrote a line (0-based lines), where a line comes from, and the
// block counters shown on the modules. The simulation controller and the
// remote control of the external simulator both drive a model through it.
class IModelForSimulations {
 public:
  virtual ~IModelForSimulations() = default;
  // The model's name, as the external simulator's caption shows it.
  virtual std::string getGPSSModelName() const = 0;
  // The whole generated program; throws kavrel::Error when it cannot be generated.
  virtual std::vector<std::string> getCodeLines() = 0;
  virtual void markOnCodeLine(int line, const std::string& text, int kind) = 0;
  virtual void resetMarks() = 0;
  // Called once after a batch of markOnCodeLine or resetMarks: the marks changed.
  virtual void highlightModel() = 0;
  virtual std::string getLocationByLine(int line) const = 0;
  // The lines of the last program generated that the modules (by id) wrote,
  // module after module; a program without modules has none.
  virtual std::vector<int> getLinesfromSelectedModules(const std::vector<int>& /*selected*/) const { return {}; }
  virtual void showSimResult(bool visible) = 0;
  virtual void setSimResult(int current, int entry, int line) = 0;
  virtual void resetSimResult() = 0;
  // After the counters of a run that ended: every module with blocks none of
  // which was entered gets TMarkKind::CeroEntries.
  virtual void markCeroEntries() = 0;
  // What a compile or run command ended with: the compiler's errors, or the
  // engine's run-time error; both empty when it ended well. Told once at the
  // end of every command, after the marks.
  virtual void simulationErrors(const std::vector<TCodeLineMessage>& /*compile*/,
                                const std::vector<TCodeLineMessage>& /*runTime*/) {}
};

}  // namespace kavrel
