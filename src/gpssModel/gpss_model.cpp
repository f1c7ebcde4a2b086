/*
 * Keeps a GPSS model, with its logic tree, figure records, classes and problem list, and reports
 * changes to observers through per-change callbacks and to monitors through ModelChange. While any
 * observer exists, a TModelLook snapshot of the whole tree is kept, and announceChanges compares
 * it with a fresh one. When touched_ lists the modules an edit changed, it re-reads only those.
 * Generated GPSS code is cached in program_ until a load or an edit sets programOutOfDate_. Load,
 * generation, compile and run messages become problem rows tied to modules by path.
 * Composite-module edits go through changeModule with a do step and an undo step.
 */
#include "gpssModel/gpss_model.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/value_rules.h"
#include "logicEngine/model/uniques_manager.h"

namespace kavrel {

// What the observers were last told of: every module in tree order with its
// owner, texts and property values, and the model's own classes.
struct TgpssModel::TModelLook {
  struct Module {
    // -1 for a module without an owner, the main module.
    int owner = -1;
    bool composed = false;
    std::string name, caption;
    std::vector<std::string> values;  // row name, value as typed, value in effect
  };
  // Module ids in the order of the tree walk in of(); position maps each id to its index here,
  // which announceTouched sorts by.
  std::vector<int> order;
  std::unordered_map<int, size_t> position;  // in order
  std::map<int, Module> modules;
  std::vector<std::string> modelClasses;

  // Each property other than the name and the caption adds three strings to values, so a change in
  // the typed text or in the value in effect both count.
  static Module moduleOf(const TlogicModel& logic, const Tmodule& m) {
    Module r;
    const int id = m.getModuleID();
    r.owner = m.getOwnerModule() ? m.getOwnerModule()->getModuleID() : -1;
    r.name = m.getName();
    r.caption = m.getCaption();
    // Name and caption are announced apart.
    for (const TPropertyRec& p : logic.getPropertiesFromModule(id))
      if (!strLike(p.Name, "Nombre") && !strLike(p.Name, "Etiqueta"))
        r.values.insert(r.values.end(), {p.Name, p.value, logic.getPropertyValueOfModule(id, p.Name)});
    // Only composed modules have their creation or deletion announced.
    r.composed = dynamic_cast<const TComposedModule*>(&m) != nullptr;
    return r;
  }

  // Depth-first walk with an explicit stack: children are pushed last to first, so child 0 pops
  // first. For main with children A and B the order is main, A, A's subtree, B.
  static TModelLook of(const TlogicModel& logic, const TClassesStorage& classes) {
    TModelLook look;
    look.modelClasses = classes.getModelClassesNames();
    std::vector<const Tmodule*> pending{&logic.getMainModule()};
    while (!pending.empty()) {
      const Tmodule* m = pending.back();
      pending.pop_back();
      look.position[m->getModuleID()] = look.order.size();
      look.order.push_back(m->getModuleID());
      look.modules[m->getModuleID()] = moduleOf(logic, *m);
      if (const auto* c = dynamic_cast<const TComposedModule*>(m))
        for (int i = c->getModulesCount() - 1; i >= 0; --i) pending.push_back(c->getModule(i));
    }
    return look;
  }
};

TgpssModel::TgpssModel(const TMacroEnv& env, const TISystemClassesManager& systemClasses)
    : logic_(env, "Modelo"), classes_(systemClasses) {
  // No observer exists yet, so announced_ stays null until addObserver.
  forgetAnnounced();
  // Any change to the problem list is passed on to the observers as problemsChanged.
  problems_.setListener([this] { tellObservers([](TGPSSModelObserver& o) { o.problemsChanged(); }); });
}

// Monitors may be gone before the model: CloseModel is the one that tells them.
TgpssModel::~TgpssModel() = default;

void TgpssModel::addObserver(TGPSSModelObserver* o) {
  // Null and duplicate observers are ignored; the first one takes a look, giving the next
  // announcement a baseline.
  if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
  if (!announced_) forgetAnnounced();
}

void TgpssModel::removeObserver(TGPSSModelObserver* o) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

// Without observers nobody is told, so no look is kept: an edit costs what it
// changed, not a look at the whole model.
void TgpssModel::forgetAnnounced() {
  announced_ = observers_.empty() ? nullptr : std::make_unique<TModelLook>(TModelLook::of(logic_, classes_));
}

void TgpssModel::announceChanges() {
  // Problems follow their modules to new paths and go with them.
  auto followProblems = [this] {
    // Returning false for a module that no longer exists drops its problems; the others get the
    // module's current path.
    problems_.followModules([this](int id, std::string& path) {
      const Tmodule* m = logic_.SearchModule(id);
      if (m) path = m->getPath();
      return m != nullptr;
    });
  };
  // Taken and cleared at once, so the next edit starts with no touched list even when this call
  // returns early.
  const std::optional<std::vector<int>> touched = std::move(touched_);
  touched_.reset();
  // With nobody to tell, the look is only refreshed or dropped, and nothing is announced.
  if (!announced_ || observers_.empty()) {
    followProblems();
    forgetAnnounced();
    return;
  }
  // If the quick check gives up, it has told nothing, so the full comparison below reports
  // everything.
  if (touched && announceTouched(*touched)) {
    followProblems();
    return;
  }
  TModelLook now = TModelLook::of(logic_, classes_);
  const TModelLook& before = *announced_;
  // Reverse tree order reaches descendants before their owners, so inner composites are reported
  // deleted first.
  for (auto it = before.order.rbegin(); it != before.order.rend(); ++it)
    if (before.modules.at(*it).composed && !now.modules.count(*it))
      tellObservers([&](TGPSSModelObserver& o) { o.compositeModuleDeleted(*it); });
  // Tree order reports an owner's creation before its children's; new plain modules are not
  // announced at all.
  for (int id : now.order) {
    const TModelLook::Module& m = now.modules.at(id);
    const auto was = before.modules.find(id);
    if (was == before.modules.end()) {
      if (m.composed) tellObservers([&](TGPSSModelObserver& o) { o.compositeBlankModuleCreated(id, m.owner, m.caption); });
      continue;
    }
    if (m.name != was->second.name || m.caption != was->second.caption)
      tellObservers([&](TGPSSModelObserver& o) { o.setModuleCaption(id); });
    if (m.values != was->second.values) tellObservers([&](TGPSSModelObserver& o) { o.modulePropertiesChanged(id); });
  }
  if (now.modelClasses != before.modelClasses) tellObservers([](TGPSSModelObserver& o) { o.classListsChanged(); });
  followProblems();
  *announced_ = std::move(now);
}

// Looks again only at the modules an edit touched, each of which kept its
// place in the tree; false, telling nothing, when one is not where it was.
bool TgpssModel::announceTouched(std::vector<int> touched) {
  // The kept look is updated in place, module by module.
  TModelLook& look = *announced_;
  // In tree order, as a look at the whole model tells them.
  for (int id : touched)
    if (!look.position.count(id)) return false;
  // Example: touched {7, 3, 7}, with position 3 → 1 and 7 → 4, sorts to {3, 7, 7} and unique makes
  // it {3, 7}.
  std::sort(touched.begin(), touched.end(), [&](int a, int b) { return look.position.at(a) < look.position.at(b); });
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  std::vector<std::pair<int, TModelLook::Module>> now;
  for (int id : touched) {
    const Tmodule* m = logic_.SearchModule(id);
    const auto was = look.modules.find(id);
    // A vanished module means the tree changed shape, which only the full comparison handles.
    if (!m || was == look.modules.end()) return false;
    now.emplace_back(id, TModelLook::moduleOf(logic_, *m));
    // Nothing is told until every module has passed these checks, so a false return leaves the
    // observers and the look untouched.
    if (now.back().second.owner != was->second.owner || now.back().second.composed != was->second.composed) return false;
  }
  for (auto& [id, m] : now) {
    TModelLook::Module& was = look.modules.at(id);
    if (m.name != was.name || m.caption != was.caption)
      tellObservers([id = id](TGPSSModelObserver& o) { o.setModuleCaption(id); });
    if (m.values != was.values) tellObservers([id = id](TGPSSModelObserver& o) { o.modulePropertiesChanged(id); });
    // Stored, so the next announcement compares with what was just told.
    was = std::move(m);
  }
  // Class names are checked on every call, since an edit may add or drop model classes.
  if (std::vector<std::string> classes = classes_.getModelClassesNames(); classes != look.modelClasses) {
    look.modelClasses = std::move(classes);
    tellObservers([](TGPSSModelObserver& o) { o.classListsChanged(); });
  }
  return true;
}

void TgpssModel::setChangesPending(bool pending) {
  // Only a real change is told.
  if (pending == changesPending_) return;
  changesPending_ = pending;
  tellObservers([&](TGPSSModelObserver& o) { o.changesPendingChanged(pending); });
}

void TgpssModel::loadBlankModel() {
  resetViews();
  logic_.reSetModel();
  graph_.clear();
  // Clears model classes so no class from the previous document remains.
  classes_.clearModelClasses();  // also the elements the last document could not build
  saveFileName_.clear();
  problems_.reset();
  // The look is taken after the reset, so the old modules are not reported as deleted.
  forgetAnnounced();
  tellObservers([](TGPSSModelObserver& o) { o.refreshTreeView(); });
  notifyChangesPendingForSave();
}

int TgpssModel::load(const std::string& path, TSystemModelFactory& factory) {
  resetViews();
  // Answers up to kModelAdapted count as loaded and keep the path as the save name; any higher
  // answer clears the save name and marks the model as changed.
  const int answer = factory.load(path, parts());
  // The next getCodeLines regenerates the program.
  programOutOfDate_ = true;
  listLoadProblems(answer, factory);
  // Taken after loading, so the loaded modules form the baseline instead of being announced as
  // created.
  forgetAnnounced();
  tellObservers([](TGPSSModelObserver& o) { o.refreshTreeView(); });
  if (answer <= kModelAdapted) {
    saveFileName_ = path;
    setChangesPending(false);
  } else {
    saveFileName_.clear();
    setChangesPending(true);
  }
  notifyMonitors();
  return answer;
}

void TgpssModel::writeModelDocument(const std::string& path, const std::string& text) {
  std::string why;
  // Throws before save records the path, so a failed write leaves saveFileName_ as it was.
  if (!EscribirArchivoAtomico(path, text, why)) throw Error("No se pudo guardar \"" + path + "\": " + why);
}

void TgpssModel::save(const std::string& path, TSystemModelFactory& factory) {
  writeModelDocument(path, factory.saveToText(parts()));
  saveFileName_ = path;
  notifyChangesHasBeenSaved();
  notifyMonitors();
}

void TgpssModel::CloseModel() {
  // Turned off first, so nothing after this reaches monitors through notifyMonitors;
  // removeMonitors tells each one with nullptr.
  notifications_ = false;
  removeMonitors();
  resetViews();
}

void TgpssModel::notifyChangesPendingForSave() {
  // Order: the program is marked stale, observers are told of the edit, the pending flag is
  // raised, then monitors are told.
  programOutOfDate_ = true;
  announceChanges();
  setChangesPending(true);
  notifyMonitors();
}

void TgpssModel::marckWhoWrite(int line) {
  logic_.markWhoWrite(line);
  tellObservers([](TGPSSModelObserver& o) { o.marksChanged(); });
}

void TgpssModel::markWhoHas(const std::string& text, const TSearchSetings& options) {
  logic_.markWhoHas(text, options);
  tellObservers([](TGPSSModelObserver& o) { o.marksChanged(); });
}

void TgpssModel::markOnCodeLine(int line, const std::string& text, int kind) {
  logic_.markTransacionOnLine(line, text, kind);
  tellObservers([](TGPSSModelObserver& o) { o.marksChanged(); });
}

void TgpssModel::resetMarks() {
  logic_.resetMarks();
  tellObservers([](TGPSSModelObserver& o) { o.marksChanged(); });
}

void TgpssModel::highlightModel() {
  tellObservers([](TGPSSModelObserver& o) { o.marksChanged(); });
}

void TgpssModel::addMonitor(IModelMonitor* m) {
  // Null and duplicate monitors are ignored.
  if (m && std::find(monitors_.begin(), monitors_.end(), m) == monitors_.end()) monitors_.push_back(m);
}

void TgpssModel::notifyMonitors() {
  if (!notifications_) return;
  // A monitor may add or drop monitors while told: tell a copy.
  const std::vector<IModelMonitor*> now = monitors_;
  for (IModelMonitor* m : now) m->ModelChange(this);
}

void TgpssModel::enebleNotifications() {
  notifications_ = true;
  notifyMonitors();
}

void TgpssModel::removeMonitors() {
  // Moved out and cleared, so a monitor added while the old ones are told stays registered.
  const std::vector<IModelMonitor*> now = std::move(monitors_);
  monitors_.clear();
  for (IModelMonitor* m : now) m->ModelChange(nullptr);
}

// Lines are concatenated in selection order; a line shared by two modules appears twice.
std::vector<int> TgpssModel::getLinesfromSelectedModules(const std::vector<int>& selected) const {
  std::vector<int> lines;
  for (int id : selected) {
    const std::vector<int> own = logic_.getModuleGenLines(id);
    lines.insert(lines.end(), own.begin(), own.end());
  }
  return lines;
}

void TgpssModel::notifyMonitorSelectedModule(const std::vector<int>& selected) {
  const std::vector<int> lines = getLinesfromSelectedModules(selected);
  const std::vector<IModelMonitor*> now = monitors_;
  // The second argument is the last index, -1 when no line was found.
  for (IModelMonitor* m : now) m->MarckCodeLines(lines, static_cast<int>(lines.size()) - 1);
}

std::vector<std::string> TgpssModel::getCodeLines() {
  // Code is generated only when out of date; otherwise the cached program is returned.
  if (programOutOfDate_) {
    std::vector<std::string> lines;
    try {
      logic_.GenerateGPSSCode(lines);  // throws, leaving it out of date, when it cannot be generated
    } catch (const Error& e) {
      // Records the failure, refreshes the marks and rethrows, leaving programOutOfDate_ set so
      // the next call tries again.
      listGenerationProblems(e.what());
      highlightModel();
      throw;
    }
    // An empty failure clears the Generation problems, while warnings are still listed.
    listGenerationProblems({});
    // Generation marks afresh the modules it warns about (an output leading
    // nowhere): what shows the marks must show these.
    highlightModel();
    // What a compile or a run said was about another program.
    if (lines != program_) {
      // Compile and run problems are cleared only when the generated code differs, so identical
      // code keeps them.
      problems_.replaceKind(TProblemKind::Compile, {});
      problems_.replaceKind(TProblemKind::RunTime, {});
    }
    program_ = std::move(lines);
    programOutOfDate_ = false;
  }
  return program_;
}

void TgpssModel::refreshProblems() {
  try {
    // A generation Error is swallowed here; its problem row is already listed.
    getCodeLines();
  } catch (const Error&) {
    // listed as a generation problem
  }
}

namespace {

// Calls f on m and then on each descendant, in tree order.
void EachModule(const Tmodule& m, const std::function<void(const Tmodule&)>& f) {
  f(m);
  if (const auto* c = dynamic_cast<const TComposedModule*>(&m))
    for (int i = 0; i < c->getModulesCount(); ++i) EachModule(*c->getModule(i), f);
}

// The module a generation failure ("path: text") names: of the modules whose
// path followed by ": " begins the text, the first with the longest path. Only
// the modules whose path begins the text are visited, so a deep model costs
// its depth, not its depth times its modules.
const Tmodule* moduleNamedBy(const Tmodule& main, std::string_view failure) {
  // Example: a main module "Modelo" with child "Cola" and failure "Modelo/Cola: sin salida". The
  // main module is pushed with end 6, and its rest "/Cola: sin salida" leads to Cola being pushed
  // with end 11. Cola's rest is ": sin salida", so Cola is found.
  const Tmodule* found = nullptr;
  size_t foundEnd = 0;
  // Modules whose path begins the failure, with where the path ends in it, in
  // the order of the module tree.
  std::vector<std::pair<const Tmodule*, size_t>> pending;
  if (failure.starts_with(main.getName())) pending.emplace_back(&main, main.getName().size());
  while (!pending.empty()) {
    const auto [m, end] = pending.back();
    pending.pop_back();
    const std::string_view rest = failure.substr(end);
    // The strict > keeps the first module found on a tie.
    if (rest.starts_with(": ") && (!found || end > foundEnd)) {
      found = m;
      foundEnd = end;
    }
    const auto* c = dynamic_cast<const TComposedModule*>(m);
    // A child named "Co" is also pushed for "Cola", but its rest "la: ..." neither matches nor
    // descends, so it is dropped here.
    if (!c || !rest.starts_with('/')) continue;
    for (int i = c->getModulesCount() - 1; i >= 0; --i) {
      const std::string& name = c->getModule(i)->getName();
      if (rest.substr(1).starts_with(name)) pending.emplace_back(c->getModule(i), end + 1 + name.size());
    }
  }
  return found;
}

}  // namespace

// Each module's message is split into lines, and each non-blank line becomes a trimmed row tied to
// that module.
void TgpssModel::listLoadProblems(int answer, const TSystemModelFactory& factory) {
  std::vector<TProblem> rows;
  EachModule(logic_.getMainModule(), [&rows](const Tmodule& m) {
    for (const std::string& text : DividirLineas(m.getMsg()))
      if (!trim(text).empty()) rows.push_back({TProblemKind::Load, trim(text), m.getModuleID(), m.getPath(), {}});
  });
  // Class rows carry module id -1 and no path.
  for (const std::string& name : factory.getAdaptedClasees())
    rows.push_back({TProblemKind::Load, "La clase " + name + " fue adaptada a la del sistema.", -1, {}, {}});
  for (const std::string& text : factory.getClassMessages()) rows.push_back({TProblemKind::Load, text, -1, {}, {}});
  for (const std::string& name : factory.getMissingClasses())
    rows.push_back({TProblemKind::Load, "No existe la clase " + name + ".", -1, {}, {}});
  // The factory's last error is listed only for a fatal load.
  if (answer == kModelFatal && !factory.getLastError().empty())
    rows.push_back({TProblemKind::Load, factory.getLastError(), -1, {}, {}});
  // Replaces the whole list, including problems of other kinds.
  problems_.reset(std::move(rows));
}

void TgpssModel::listGenerationProblems(const std::string& failure) {
  std::vector<TProblem> failed;
  if (!failure.empty()) {
    // The message starts with the failing module's path.
    TProblem row{TProblemKind::Generation, failure, -1, {}, {}};
    if (const Tmodule* m = moduleNamedBy(logic_.getMainModule(), failure)) {
      const std::string path = m->getPath();
      // Assumes the module's path is the prefix that moduleNamedBy matched: with path
      // "Modelo/Cola", the text becomes "sin salida".
      row = {TProblemKind::Generation, failure.substr(path.size() + 2), m->getModuleID(), path, {}};
    }
    failed.push_back(std::move(row));
  }
  problems_.replaceKind(TProblemKind::Generation, std::move(failed));
  std::vector<TProblem> unlinked;
  // Unlinked-output rows are rebuilt from the current warnings on every call.
  for (const TGenerationWarning& w : logic_.getGenerationWarnings())
    unlinked.push_back({TProblemKind::UnlinkedOutput, w.text, w.moduleID, logic_.FindModule(w.moduleID).getPath(), {}});
  problems_.replaceKind(TProblemKind::UnlinkedOutput, std::move(unlinked));
}

void TgpssModel::simulationErrors(const std::vector<TCodeLineMessage>& compile,
                                  const std::vector<TCodeLineMessage>& runTime) {
  const auto rowsOf = [this](TProblemKind kind, const std::vector<TCodeLineMessage>& messages) {
    std::vector<TProblem> rows;
    for (const TCodeLineMessage& m : messages) {
      TProblem row{kind, m.text, -1, {}, {}};
      if (m.line >= 0) {
        row.text = "Línea " + std::to_string(m.line + 1) + ": " + m.text;
        row.path = getLocationByLine(m.line);
        try {
          // moduleIdByPath throws when the path no longer names a module; the row then keeps id -1
          // and an empty path.
          if (!row.path.empty()) row.moduleID = moduleIdByPath(row.path);
        } catch (const Error&) {
          row.path.clear();  // the line's module is gone
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  };
  problems_.replaceKind(TProblemKind::Compile, rowsOf(TProblemKind::Compile, compile));
  problems_.replaceKind(TProblemKind::RunTime, rowsOf(TProblemKind::RunTime, runTime));
}

std::vector<std::string> TgpssModel::refreshSimResult(int id) const {
  std::vector<std::string> texts;
  // Empty when result display is off; otherwise the module's results, with current and entry
  // discarded.
  if (!showSimResult_) return texts;
  int current = 0, entry = 0;
  logic_.FindModule(id).getSimResult(current, entry, texts);
  return texts;
}

namespace {

// Every kept diagram has its own copy of a figure's picture, written back
// into the records after an edit while it is shown: it must follow the record.
void showPicture(const std::map<int, std::unique_ptr<TGraphModel>>& views, int id, const std::string& hex) {
  for (const auto& [owner, view] : views)
    for (const TGraphFigure& f : view->figures())
      if (f.logic_id == id && !f.isNode()) {
        // Only the first non-node figure with that logic id in each view is updated.
        view->figure(f.graphic_id)->img = hex;
        break;
      }
}

}  // namespace

TEditResult TgpssModel::setCompositeModuleBackgroundImage(int id, const std::string& hex) {
  // The main module and plain modules cannot hold a background image.
  if (id == logic_.getMainModuleId() || !logic_.isCompositeModel(id))
    return TEditResult::error(EditCode::NotValid, getMSG("MAIN_NOT_ALLOW_IMAGE"));
  // Every module read from a file or made by an edit has its figure record.
  TPersistentGraphModule* r = graph_.find(id);
  if (!r) return TEditResult::error(EditCode::Failed, "El módulo " + logic_.getModuleName(id) + " no tiene figura.");
  // Stored trimmed and upper-cased: " ab12 " becomes "AB12".
  r->imgHexStr = upperCase(trim(hex));
  showPicture(views_, id, r->imgHexStr);
  notifyChangesPendingForSave();
  tellObservers([id](TGPSSModelObserver& o) { o.modulePropertiesChanged(id); });
  return TEditResult::done(id);
}

TEditResult TgpssModel::clearCompositeModuleBackgroundImage(int id) {
  // A missing record is skipped, but the views and the observers are still told.
  if (TPersistentGraphModule* r = graph_.find(id)) r->imgHexStr.clear();
  showPicture(views_, id, "");
  notifyChangesPendingForSave();
  tellObservers([id](TGPSSModelObserver& o) { o.modulePropertiesChanged(id); });
  return TEditResult::done(id);
}

std::string TgpssModel::getCompositeModuleBackgroundImageAsHexString(int id) const {
  const TPersistentGraphModule* r = graph_.find(id);
  return r ? r->imgHexStr : std::string();
}

TModuleRect TgpssModel::getModuleRect(int id) const {
  const TPersistentGraphModule* r = graph_.find(id);
  // The main module, a top-level record or a missing record gives the default rect; otherwise x 10
  // and width 30 give right 40.
  if (!r || r->parentID < 0 || id == logic_.getMainModuleId()) return {};
  return {r->x, r->y, r->x + r->width, r->y + r->height};
}

TModulePreferences TgpssModel::getModulePreferences(int id) const {
  TModulePreferences p;
  // Reads every field applyModulePreferences writes, so it doubles as the before state.
  p.name = logic_.getModuleName(id);
  p.caption = logic_.getModuleLiteralCaption(id);
  p.preferences = logic_.GetGenPreferences(id);
  p.headAndFoot = logic_.getHeadAndFoot(id);
  p.inputs = logic_.getInputsDescription(id);
  p.outputs = logic_.getOutputsDescription(id);
  p.order = logic_.getModuleNamesListOf(id);
  return p;
}

namespace {

// What applyModulePreferences changes, as it stood.
struct TPreferencesState {
  TModulePreferences values;
  std::string picture;
};

}  // namespace

TEditResult TgpssModel::applyModulePreferences(int id, const TModulePreferences& p) {
  if (!logic_.isCompositeModel(id))
    return TEditResult::error(EditCode::NotValid, logic_.getModuleName(id) + " no es un módulo compuesto.");
  // Checked whole before anything changes.
  const std::string current = logic_.getModuleName(id);
  if (!ValidateGPSSName(p.name)) return TEditResult::error(EditCode::InvalidData, "Error: nombre de módulo inválido.");
  // Keeping the current name, as strLike compares it, is not a duplicate.
  if (!strLike(p.name, current) && logic_.isModuleNameTaken(p.name))
    return TEditResult::error(EditCode::InvalidData, "Error: nombre de módulo duplicado.");
  // Setting a picture is refused on the main module, without a figure record or with a blank
  // picture, all with the same message.
  if (p.pictureChange == TModulePreferences::Picture::Set &&
      (id == logic_.getMainModuleId() || !graph_.find(id) || trim(p.picture).empty()))
    return TEditResult::error(EditCode::NotValid, getMSG("MAIN_NOT_ALLOW_IMAGE"));

  TPreferencesState before{getModulePreferences(id), getCompositeModuleBackgroundImageAsHexString(id)};
  // Unless pictureChange is Clear or Set, the picture stays as it was.
  TPreferencesState after{p, before.picture};
  if (p.pictureChange == TModulePreferences::Picture::Clear) after.picture.clear();
  if (p.pictureChange == TModulePreferences::Picture::Set) after.picture = upperCase(trim(p.picture));
  // Writes every field in a fixed order, the picture into both the record and the kept views.
  auto set = [this, id](const TPreferencesState& s) {
    const TModulePreferences& v = s.values;
    logic_.setModuleName(id, v.name);
    logic_.setModuleCaption(id, v.caption);
    logic_.setGenPreferences(id, v.preferences);
    logic_.SetHeadAndFoot(id, v.headAndFoot);
    logic_.setInputsDescription(id, v.inputs);
    logic_.setOutputsDescription(id, v.outputs);
    logic_.ChangeModuleOrderOf(id, v.order);
    if (TPersistentGraphModule* r = graph_.find(id)) r->imgHexStr = s.picture;
    showPicture(views_, id, s.picture);
  };
  // A step that throws on the way: the ones before it are taken back.
  auto apply = [set, before](const TPreferencesState& s) {
    // If restoring before throws as well, that second Error is the one that propagates.
    try {
      set(s);
    } catch (const Error&) {
      set(before);
      throw;
    }
  };
  // The do step applies after, and the undo step applies before, each with its own rollback.
  return changeModule(
      id, "Cambiar preferencias del módulo " + current, [apply, after] { apply(after); },
      [apply, before] { apply(before); }, EditCode::InvalidData);
}

TEditResult TgpssModel::ProrrogeGenPreferen(int id, const TGenPreferences& preferences,
                                           const THeadAndFoot& headAndFoot) {
  if (!logic_.isCompositeModel(id))
    return TEditResult::error(EditCode::NotValid, logic_.getModuleName(id) + " no es un módulo compuesto.");
  // The undo data holds the preferences of every module getComposedModulesLogicIds lists, not only
  // id's children.
  std::vector<std::pair<int, TGenPreferences>> former;
  for (const TModuleBasicProp& m : logic_.getComposedModulesLogicIds())
    former.emplace_back(m.ModuleId, logic_.GetGenPreferences(m.ModuleId));
  const THeadAndFoot formerHeadAndFoot = logic_.getHeadAndFoot(id);
  return changeModule(
      id, "Aplicar preferencias a los módulos hijos de " + logic_.getModuleName(id),
      [this, id, preferences, headAndFoot] {
        logic_.setGenPreferences(id, preferences);
        logic_.SetHeadAndFoot(id, headAndFoot);
        // Spreads id's new preferences to its modules; undo restores each saved preference and
        // id's former head and foot.
        logic_.ProrrogeGenPreferen(id);
      },
      [this, id, former, formerHeadAndFoot] {
        for (const auto& [m, p] : former) logic_.setGenPreferences(m, p);
        logic_.SetHeadAndFoot(id, formerHeadAndFoot);
      });
}

std::string TgpssModel::uniqueClassName(const std::string& name) const {
  // Model and system class names are both taken, so the new name clashes with neither.
  std::vector<std::string> taken = classes_.getModelClassesNames();
  for (const PClassClass& c : classes_.getSystemClasses()) taken.push_back(c->getClassName());
  return solveUniqueName(taken, name);
}

}  // namespace kavrel
