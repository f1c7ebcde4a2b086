// Generation of the GPSS program from the module tree, and the line map that
// ties every program line back to the atomic module that wrote it.
#include <algorithm>
#include <functional>
#include <iterator>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/symbol.h"
#include "logicEngine/model/logic_model.h"
#include "logicEngine/model/module.h"

namespace kavrel {

namespace {

// One comment line per line of text ("ComentLine" + the line); nothing for
// an empty text.
void addComment(const TMacroEnv& env, const std::string& text, std::vector<std::string>& lines) {
  if (text.empty()) return;
  const std::string prefix = env.mc.getMachingValue("ComentLine");
  size_t from = 0;
  // Looping while from <= size turns "a\nb" into two lines ("a" and "b"), but a text ending in a
  // newline, such as "a\n", also gives a final line holding just the prefix.
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    // Dropping a trailing CR means texts with CR LF line ends give the same comment lines as texts
    // with LF alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(prefix + line);
    from = end + 1;
  }
}

}  // namespace

// ---- Inputs and outputs ----

void TInputOutput::Generate(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines) {
  // A target input hands generation to its own module and passes itself as the entry point. A
  // source follows its link only when its module generates in depth, and an unlinked source
  // generates nothing.
  if (input && ATarget) {
    Owner.generateCode(nonExecLines, execLines, this);
  } else if (Target && Owner.GenerationDeep()) {
    Target->Generate(nonExecLines, execLines);
  }
}

bool TInputOutput::doTransfer() const {
  // For a source this works out to !GenerationDeep() || (Target && Target->doTransfer()). Outside
  // depth generation a source always jumps. In depth it jumps only when its linked target would,
  // so an unlinked source there answers false.
  if (!input) return !(Owner.GenerationDeep() && !(Target && Target->doTransfer()));
  // The module's code starts at its first input only: any other input must be
  // jumped to.
  const bool straightOn =
      First && !Owner.wasGenerated() && Owner.OwnerGenerationByLinks() && Owner.GenerationByInputs();
  // All four conditions must hold for code to run straight on: this is the first input, the module
  // is not yet written, the owner follows links, and the module follows its inputs.
  return !straightOn;
}

// ---- Modules ----

bool Tmodule::OwnerGenerationByLinks() const { return !Owner || Owner->GetGenPreferences().GenByLinks; }

std::string Tmodule::getPath() const {
  std::vector<const Tmodule*> chain;
  // The loop gathers the module and each owner up to the root, then joins their names from the top
  // down, e.g. Main/Sub/Queue1.
  for (const Tmodule* m = this; m; m = m->Owner) chain.push_back(m);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) path += '/';
    path += (*it)->Name;
  }
  return path;
}

void TAtomicModule::generateCode(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines,
                                 TInputOutput*) {
  // Returning here for an already generated module is what lets several outputs, inputs and the
  // loops below all call generateCode without writing a module's code twice.
  if (wasGenerated()) return;
  MySystem.addGenModule(ID);
  if (moduleClass) {
    TModuleClass& code = *moduleClass;
    // Property values, input labels and output labels are written into the class symbols of the
    // same names before GenCode runs, so the class code comes out with this module's values. Names
    // that have no symbol are skipped.
    for (const auto& p : properties) {
      if (PSymbol s = code.getSymbol(p->getName())) s->setValue(p->getValue());
    }
    for (const auto& io : Inputs) {
      if (PSymbol s = code.getSymbol(io->getName())) s->setValue(io->getLabel());
    }
    for (const auto& io : OutPuts) {
      PSymbol s = code.getSymbol(io->getName());
      if (!s) continue;
      s->setValue(io->getLabel());
      // Each output symbol is told whether its code must jump to the target or may run straight on
      // into the lines that follow.
      if (io->doTransfer()) {
        s->NextGenerated();
      } else {
        s->NextNotGenerated();
      }
    }
    // The list sizes before and after GenCode bound the half-open ranges this module wrote. The
    // exec range is shifted later, once the non-exec lines are placed in front of it.
    ExecIniLine = static_cast<int>(execLines.size());
    NonExecIniLine = static_cast<int>(nonExecLines.size());
    try {
      code.GenCode(Name, execLines, nonExecLines);
    } catch (const Error& e) {
      ExecEndLine = static_cast<int>(execLines.size());
      NonExecEndLine = static_cast<int>(nonExecLines.size());
      addMsg(e.what());
      setMark(2);
      throw Error(getPath() + ": " + e.what());
    }
  } else {
    ExecIniLine = static_cast<int>(execLines.size());
    NonExecIniLine = static_cast<int>(nonExecLines.size());
  }
  ExecEndLine = static_cast<int>(execLines.size());
  NonExecEndLine = static_cast<int>(nonExecLines.size());
  // The module the last output leads to comes right after this one.
  for (auto it = OutPuts.rbegin(); it != OutPuts.rend(); ++it) {
    if ((*it)->isLast()) {
      (*it)->Generate(nonExecLines, execLines);
      break;
    }
  }
  // This runs every output, including the last one handled above; its target module is already
  // generated and returns at once.
  for (size_t i = 0; i < OutPuts.size(); ++i) OutPuts[i]->Generate(nonExecLines, execLines);
}

void TComposedModule::generateCode(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines,
                                   TInputOutput* from) {
  if (wasGenerated()) return;
  MySystem.addGenModule(ID);
  const TMacroEnv& env = MySystem.env();
  // Name, caption and head comments go in before any inner code, separately for the exec and
  // non-exec lists, each controlled by its own flag.
  if (prefs.GenAddExeModName) addComment(env, Name, execLines);
  if (prefs.GenAddExeModCaption) addComment(env, getCaption(), execLines);
  if (prefs.GenAddNonExeModName) addComment(env, Name, nonExecLines);
  if (prefs.GenAddNonExeModCaption) addComment(env, getCaption(), nonExecLines);
  if (headFoot.GenAddExeHead) addComment(env, headFoot.ExeHead, execLines);
  if (headFoot.GenAddNonExeHead) addComment(env, headFoot.nonExeHead, nonExecLines);

  // An input of a composed module leads inward, so generating its target starts the inner module
  // that input reaches.
  auto inward = [&](TInputOutput* in) {
    if (TInputOutput* t = in->getTarget()) t->Generate(nonExecLines, execLines);
  };
  // The input that generation came in through goes first, so the inner code it reaches comes first
  // in the lists.
  if (from && prefs.GenbyInputs) inward(from);
  if (prefs.GenbyInputs) {
    for (size_t i = 0; i < Inputs.size(); ++i) inward(Inputs[i].get());
  }
  // Without this step, inner modules that no input reaches would never be written while generation
  // follows links.
  if (prefs.GenNoInputsMod) {
    for (size_t i = 0; i < Modules.size(); ++i) {
      Tmodule& m = *Modules[i];
      if (!m.wasGenerated() && m.getInputsCount() == 0) m.generateCode(nonExecLines, execLines, nullptr);
    }
  }
  // When forced, or when not following both inputs and links, every inner module is generated in
  // order. Those already written return at once.
  if (prefs.GenForce || !prefs.GenbyInputs || !prefs.GenByLinks) {
    for (size_t i = 0; i < Modules.size(); ++i) Modules[i]->generateCode(nonExecLines, execLines, nullptr);
  }
  if (headFoot.GenAddExeFoot) addComment(env, headFoot.ExeFoot, execLines);
  if (headFoot.GenAddNonExeFoot) addComment(env, headFoot.nonExeFoot, nonExecLines);
  // Outputs come after the foot comments, so the code they lead to follows this module's block.
  for (size_t i = 0; i < OutPuts.size(); ++i) OutPuts[i]->Generate(nonExecLines, execLines);
}

// ---- Line map ----

bool TAtomicModule::wroteLine(int line) const {
  return (line >= ExecIniLine && line < ExecEndLine) || (line >= NonExecIniLine && line < NonExecEndLine);
}

// Only the exec range moves, because the whole program puts every exec line after all non-exec
// lines.
void TAtomicModule::CorrectExecLine(int offset) {
  ExecIniLine += offset;
  ExecEndLine += offset;
}

void TAtomicModule::GetGeneratedLines(std::vector<int>& lines) const {
  for (int i = ExecIniLine; i < ExecEndLine; ++i) lines.push_back(i);
  for (int i = NonExecIniLine; i < NonExecEndLine; ++i) lines.push_back(i);
}

void TComposedModule::clearGenLines() {
  // Only atomic modules (kind "A") hold line ranges; composed ones just pass the call down through
  // forEachModule.
  forEachModule(*this, [](Tmodule& m) {
    if (m.getKind() == "A") m.clearGenLines();
  });
}

void TComposedModule::CorrectExecLine(int offset) {
  forEachModule(*this, [offset](Tmodule& m) {
    if (m.getKind() == "A") m.CorrectExecLine(offset);
  });
}

void TComposedModule::GetGeneratedLines(std::vector<int>& lines) const {
  forEachModule(*this, [&lines](const Tmodule& m) {
    if (m.getKind() == "A") m.GetGeneratedLines(lines);
  });
}

// ---- The whole program ----

bool TlogicModel::thisWasGenerated(int id) const {
  return generated_.count(id) > 0;
}

std::vector<int> TlogicModel::getModuleGenLines(int id) const {
  std::vector<int> lines;
  FindModule(id).GetGeneratedLines(lines);
  return lines;
}

void TlogicModel::GenerateGPSSCode(std::vector<std::string>& lines) {
  // The generated set, the line index, warnings and marks all start empty, so checks such as
  // wasGenerated see only this run.
  generated_.clear();
  lineIndexReady_ = false;
  genWarnings.clear();
  resetMarks();
  MainModule->clearGenLines();  // modules not reached this time keep no stale ranges
  lines.clear();
  std::vector<std::string> nonExec, exec;
  // Both lists fill from index 0 during generation.
  MainModule->generateCode(nonExec, exec, nullptr);
  // With 10 non-exec lines, an exec range [0,3) becomes [10,13), which matches its place in the
  // joined program.
  MainModule->CorrectExecLine(static_cast<int>(nonExec.size()));
  lines = std::move(nonExec);
  lines.insert(lines.end(), std::make_move_iterator(exec.begin()), std::make_move_iterator(exec.end()));
  // The index is rebuilt from the shifted ranges, so moduleOfLine maps lines of the joined
  // program.
  indexLines();

  // An output leading nowhere would let transactions fall into whatever
  // module happens to follow.
  forEachModule(*MainModule, [&](Tmodule& m) {
    // Every output in the tree is checked, whether or not its module was reached. Each unlinked
    // one gets a message, mark 2 and a warning entry with the module ID.
    for (int i = 0; i < m.getOutputsCount(); ++i) {
      const TInputOutput& out = *m.getOutput(i);
      if (out.linked()) continue;
      const std::string text =
          getMSG("MODEL_OUTPUT_UNLINKED_1") + out.getName() + getMSG("MODEL_OUTPUT_UNLINKED_2") + m.getPath() +
          getMSG("MODEL_OUTPUT_UNLINKED_3");
      m.addMsg(text);
      m.setMark(2);
      genWarnings.push_back({m.getModuleID(), text});
    }
  });
}

}  // namespace kavrel
