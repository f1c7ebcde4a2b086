#include "gpssModel/model_program.h"

#include <functional>

#include "common/error.h"
#include "gpssModel/system_model_factory.h"

namespace kavrel {

std::string TModelProgram::pathOfLine(int line) const {
  return line >= 0 && line < static_cast<int>(trace.size()) ? trace[static_cast<size_t>(line)] : std::string();
}

TModelProgram generateModelProgram(const std::string& path, TSystemModelFactory& factory, TgpssModel& model) {
  TModelProgram out;
  out.answer = model.load(path, factory);
  const TlogicModel& logic = model.getLogicModel();
  out.missingClasses = factory.getMissingClasses();
  if (out.answer >= kModelMissingClasses) {
    out.error = factory.getLastError();
    return out;
  }
  std::function<void(const Tmodule&)> walk = [&](const Tmodule& m) {
    if (!m.getMsg().empty()) out.messages.push_back(m.getPath() + ": " + m.getMsg());
    if (const auto* c = dynamic_cast<const TComposedModule*>(&m))
      for (int i = 0; i < c->getModulesCount(); ++i) walk(*c->getModule(i));
  };
  walk(logic.getMainModule());
  try {
    out.lines = model.getCodeLines();
  } catch (const std::exception& e) {
    out.error = e.what();
    out.lines.clear();
    return out;
  }
  out.generated = true;
  for (const TGenerationWarning& w : logic.getGenerationWarnings()) out.warnings.push_back(w.text);
  for (int i = 0; i < static_cast<int>(out.lines.size()); ++i) out.trace.push_back(logic.getTraceByLine(i));
  std::function<void(const Tmodule&)> mapOf = [&](const Tmodule& m) {
    if (const auto* c = dynamic_cast<const TComposedModule*>(&m)) {
      for (int i = 0; i < c->getModulesCount(); ++i) mapOf(*c->getModule(i));
      return;
    }
    out.map.push_back({m.getPath(), m.ExecIniLine, m.ExecEndLine, m.NonExecIniLine, m.NonExecEndLine});
  };
  mapOf(logic.getMainModule());
  return out;
}

}  // namespace kavrel
