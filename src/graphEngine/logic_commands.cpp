/*
 * Implements the undoable logic-model commands. Each body runs inside guarded, so a std::exception
 * from the logic model becomes a failure code with its text kept. Commands that take something out
 * of the model, such as a module or an input or output, keep the detached object in a unique_ptr.
 * Undo or redo gives that same object back, so it returns with its identifiers. Constructors read
 * the model at most for a name for the description, and all model changes wait until execute.
 */
#include "graphEngine/logic_commands.h"

#include "common/error.h"

namespace kavrel {

namespace {

// Only a composed module can take a child back; for any other kind an Error is raised.
TComposedModule& composedOwner(const TlogicModel& logic, int id) {
  auto* c = dynamic_cast<TComposedModule*>(&logic.FindModule(id));
  if (!c) throw Error("ERROR: El módulo con ID " + std::to_string(id) + " no es un módulo compuesto.");
  return *c;
}

// An id the model rejects still gives a description, with an empty name.
std::string nameOf(const TlogicModel& logic, int id) {
  try {
    return logic.getModuleName(id);
  } catch (const Error&) {
    return {};
  }
}

template <typename Get>
std::string ioText(const Tmodule* m, int index, bool input, Get get) {
  // A null module or an index with no input or output gives "".
  const TInputOutput* io = m ? (input ? m->getInput(index) : m->getOutput(index)) : nullptr;
  return io ? get(*io) : std::string();
}

}  // namespace

// ---- Creating modules -----------------------------------------------------------

int TCmdCreateMod::getInputSID(int index) const {
  // 0 before execute has created a module, or for an index with no input.
  const TInputOutput* io = Module ? Module->getInput(index) : nullptr;
  return io ? io->getID() : 0;
}

int TCmdCreateMod::getOutputSID(int index) const {
  const TInputOutput* io = Module ? Module->getOutput(index) : nullptr;
  return io ? io->getID() : 0;
}

std::string TCmdCreateMod::getInputLabel(int index) const {
  return ioText(Module, index, true, [](const TInputOutput& io) { return io.getLabel(); });
}
std::string TCmdCreateMod::getOutputLabel(int index) const {
  return ioText(Module, index, false, [](const TInputOutput& io) { return io.getLabel(); });
}
std::string TCmdCreateMod::getInputCaption(int index) const {
  return ioText(Module, index, true, [](const TInputOutput& io) { return io.getCaption(); });
}
std::string TCmdCreateMod::getOutputCaption(int index) const {
  return ioText(Module, index, false, [](const TInputOutput& io) { return io.getCaption(); });
}

// removeModule hands ownership to detached while Module still points at the same object, so the
// getters keep answering and redo can reattach it.
int TCmdCreateMod::undo() {
  // Refused while links still reach the module: they are undone first.
  return guarded([&] { detached = logicModel.removeModule(Module->getModuleID()); });
}

int TCmdCreateMod::redo() {
  return guarded([&] {
    // Redo without a preceding successful undo fails here, because detached is still empty.
    if (!detached) throw Error("ERROR: El módulo con ID " + std::to_string(getModuleID()) + " no existe.");
    composedOwner(logicModel, modOwnerID).addModule(std::move(detached));
    Module->RecoverSelf();  // the name is taken again, so no later module can take it
  });
}

TCmdCreateAMod::TCmdCreateAMod(TlogicModel& logicModel, int ownerID, PModuleClass moduleClass)
    : TCmdCreateMod(logicModel, ownerID), AModClass(std::move(moduleClass)),
      className(AModClass ? AModClass->getname() : std::string()) {
  // className is empty when no class was given.
  description = "Crear módulo atómico clase: " + className;
}

int TCmdCreateAMod::execute() {
  return guarded([&] { Module = logicModel.CreateAtomicModule(modOwnerID, AModClass); });
}

TCmdCreateCMod::TCmdCreateCMod(TlogicModel& logicModel, int ownerID, std::string name)
    : TCmdCreateMod(logicModel, ownerID), CModName(std::move(name)) {
  description = "Crear módulo compuesto " + CModName;
}

int TCmdCreateCMod::execute() {
  return guarded([&] { Module = logicModel.CreateComposedModule(CModName, modOwnerID); });
}

// ---- Removing modules -----------------------------------------------------------

TCmdRemoveMod::TCmdRemoveMod(TlogicModel& logicModel, int moduleID) : TLogicCommand(logicModel), moduleID(moduleID) {
  // The name is read now, while the module is still in the model.
  description = "Eliminar módulo " + nameOf(logicModel, moduleID);
}

int TCmdRemoveMod::execute() {
  return guarded([&] {
    const TComposedModule* owner = logicModel.FindModule(moduleID).getOwnerModule();
    // Only the main module has no owner.
    if (!owner) throw Error("ERROR: El módulo principal no puede eliminarse.");
    ownerID = owner->getModuleID();
    // The position among siblings is taken before removal, so undo reinserts at the same index;
    // redo runs execute and takes it again.
    index = owner->indexOfModule(moduleID);
    Module = logicModel.removeModule(moduleID);
  });
}

int TCmdRemoveMod::undo() {
  return guarded([&] {
    if (!Module) throw Error("ERROR: El módulo con ID " + std::to_string(moduleID) + " no existe.");
    // Module is empty after the move, so a second undo without a redo in between fails at the
    // check above.
    Tmodule* back = composedOwner(logicModel, ownerID).insertModule(std::move(Module), index);
    back->RecoverSelf();
  });
}

// ---- Inputs and outputs ---------------------------------------------------------

TCmdAddIO::TCmdAddIO(TlogicModel& logicModel, int moduleID, bool input)
    : TLogicCommand(logicModel), moduleID(moduleID), input(input) {
  description = (input ? "Agregar una entrada al módulo " : "Agregar una salida al módulo ") + nameOf(logicModel, moduleID);
}

int TCmdAddIO::execute() {
  return guarded([&] {
    // dynamic_cast of a null pointer gives null, so an unknown id and a non-composed module both
    // fail here.
    auto* m = dynamic_cast<TComposedModule*>(logicModel.SearchModule(moduleID));
    if (!m) throw Error("ERROR: no existe el módulo espesificado.");
    created = input ? m->addNewInput() : m->addNewOutput();
    // The identifier is kept so undo can find the new input or output again.
    ioID = created->getID();
  });
}

int TCmdAddIO::undo() {
  return guarded([&] {
    Tmodule* m = logicModel.SearchModule(moduleID);
    if (!m) throw Error("ERROR: no existe el módulo espesificado.");
    const TInputOutput* io = input ? m->searchInput(ioID) : m->searchOutput(ioID);
    // Undo goes on only if the object under ioID is the very one execute created.
    if (!io || io != created)
      throw Error(input ? "ERROR INESPERADO: El input removido no coinside con el input creado previamente."
                        : "ERROR INESPERADO: El Output removido no coinside con el Output creado previamente.");
    removed = input ? m->removeInput(ioID) : m->removeOutput(ioID);
  });
}

int TCmdAddIO::redo() {
  return guarded([&] {
    Tmodule* m = logicModel.SearchModule(moduleID);
    if (!m || !removed) throw Error("ERROR: no existe el módulo espesificado.");
    // Reinserts at an index equal to the current count, which places it after the last existing
    // input or output.
    m->reinsertIO(std::move(removed), input ? m->getInputsCount() : m->getOutputsCount());
  });
}

TCmdRmvIO::TCmdRmvIO(TlogicModel& logicModel, int moduleID, int ioID, bool input)
    : TLogicCommand(logicModel), moduleID(moduleID), ioID(ioID), input(input) {
  description = (input ? "Eliminar entrada del módulo " : "Eliminar salida del módulo ") + nameOf(logicModel, moduleID);
}

int TCmdRmvIO::execute() {
  return guarded(
      [&] {
        Tmodule& m = logicModel.FindModule(moduleID);
        const TInputOutput* io = input ? m.searchInput(ioID) : m.searchOutput(ioID);
        if (!io) throw Error("ERROR: no existe el módulo espesificado.");
        // The position is read before removal so undo can put the object back where it was.
        index = m.indexOfIO(*io);
        removed = input ? m.removeInput(ioID) : m.removeOutput(ioID);
      },
      1);
}

int TCmdRmvIO::undo() {
  return guarded(
      [&] {
        if (!removed) throw Error("ERROR: no existe el módulo espesificado.");
        logicModel.FindModule(moduleID).reinsertIO(std::move(removed), index);
      },
      1);
}

// ---- Links ----------------------------------------------------------------------

TCmdAddLink::TCmdAddLink(TlogicModel& logicModel, int fromModuleId, int fromIOID, int toModuleId, int toIOID)
    : TLogicCommand(logicModel), FromModuleId(fromModuleId), FromIOID(fromIOID), ToModuleId(toModuleId),
      ToIOID(toIOID) {
  description = "Crear link";
}

int TCmdAddLink::execute() {
  return guarded([&] { logicModel.createLink(FromModuleId, FromIOID, ToModuleId, ToIOID); });
}

int TCmdAddLink::undo() {
  // Only the source end is given, since removeLink finds the link by its output.
  return guarded([&] { logicModel.removeLink(FromModuleId, FromIOID); });
}

TCmdRemoveLink::TCmdRemoveLink(TlogicModel& logicModel, int fromModuleId, int fromIOID)
    : TLogicCommand(logicModel), FromModuleId(fromModuleId), FromIOID(fromIOID) {
  description = "eliminar link";
}

int TCmdRemoveLink::execute() {
  return guarded([&] {
    const TInputOutput* former = logicModel.removeLink(FromModuleId, FromIOID);
    // The target is recorded only the first time; later redos keep it, so undo always relinks to
    // that first target.
    if (ToModuleId < 0 && former) {
      ToModuleId = former->getOwnerId();
      ToIOID = former->getID();
    }
  });
}

int TCmdRemoveLink::undo() {
  // Recreates the link from the source output to the target recorded by execute.
  return guarded([&] { logicModel.createLink(FromModuleId, FromIOID, ToModuleId, ToIOID); });
}

TCmdChangeModule::TCmdChangeModule(TlogicModel& logicModel, int moduleID, std::string description,
                                   std::function<void()> apply, std::function<void()> revert)
    : TLogicCommand(logicModel), moduleID(moduleID), apply(std::move(apply)), revert(std::move(revert)) {
  setDescription(std::move(description));
}

TCmdReplaceModulesClass::TCmdReplaceModulesClass(TlogicModel& logicModel, std::vector<int> ids,
                                                 PModuleClass moduleClass, std::string description)
    : TLogicCommand(logicModel), ids(std::move(ids)), moduleClass(std::move(moduleClass)) {
  this->description = std::move(description);
}

}  // namespace kavrel
