/*
 * Loads a model file through the factory and gathers what its program holds: the load answer,
 * missing classes, module messages, code lines, warnings, and a map from program lines back to the
 * modules of kind "A" that produced them. pathOfLine finds a line's module by binary search over
 * ranges sorted by start.
 */
#include "gpssModel/model_program.h"

#include <algorithm>

#include "common/error.h"
#include "gpssModel/system_model_factory.h"

namespace kavrel {

std::string TModelProgram::pathOfLine(int line) const {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), line, [](int l, const TLineRange& r) { return l < r.ini; });
  if (it == ranges.begin() || line >= std::prev(it)->end) return {};
  return map[std::prev(it)->module].path;
}

TModelProgram generateModelProgram(const std::string& path, TSystemModelFactory& factory, TgpssModel& model) {
  TModelProgram out;
  out.answer = model.load(path, factory);
  const TlogicModel& logic = model.getLogicModel();
  out.missingClasses = factory.getMissingClasses();
  // Answers at or above kModelMissingClasses stop here, with no lines and generated left false.
  if (out.answer >= kModelMissingClasses) {
    out.error = factory.getLastError();
    return out;
  }
  forEachModule(logic.getMainModule(), [&](const Tmodule& m) {
    if (!m.getMsg().empty()) out.messages.push_back(m.getPath() + ": " + m.getMsg());
  });
  try {
    out.lines = model.getCodeLines();
  } catch (const std::exception& e) {
    out.error = e.what();
    // A generation error leaves no lines and generated false.
    out.lines.clear();
    return out;
  }
  out.generated = true;
  for (const TGenerationWarning& w : logic.getGenerationWarnings()) out.warnings.push_back(w.text);
  forEachModule(logic.getMainModule(), [&](const Tmodule& m) {
    if (m.getKind() != "A") return;
    const size_t at = out.map.size();
    out.map.push_back({m.getPath(), m.ExecIniLine, m.ExecEndLine, m.NonExecIniLine, m.NonExecEndLine});
    // Empty ranges (end <= ini) are skipped, and each range keeps its module's index in map.
    if (m.ExecEndLine > m.ExecIniLine) out.ranges.push_back({m.ExecIniLine, m.ExecEndLine, at});
    if (m.NonExecEndLine > m.NonExecIniLine) out.ranges.push_back({m.NonExecIniLine, m.NonExecEndLine, at});
  });
  // Ranges are sorted by start, stably, for the binary search in pathOfLine.
  std::stable_sort(out.ranges.begin(), out.ranges.end(),
                   [](const TModelProgram::TLineRange& a, const TModelProgram::TLineRange& b) { return a.ini < b.ini; });
  return out;
}

}  // namespace kavrel
