#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logicEngine/classes/class_class.h"
#include "logicEngine/classes/class_files.h"

namespace kavrel {

class TgpssModel;
class TSystemClassFactory;

// What a class list shows of one class: its name, its description as the
// tooltip, its icon (hex BMP text; without one the list draws the class's
// figure), and whether it is greyed.
struct TClassListItem {
  std::string name;
  std::string description;
  std::string icon;
  bool greyed = false;
  PClassClass classObject;
};

// The system classes in store order; greyed are those a model class of the
// active model (when there is one) hides.
std::vector<TClassListItem> SystemClassItems(const TSystemClassFactory& store, const TgpssModel* active);
// The classes the active model defines itself; none without a model.
std::vector<TClassListItem> ModelClassItems(const TgpssModel* active);

// A question for one line of text; std::nullopt when cancelled.
class ITextPrompt {
 public:
  virtual ~ITextPrompt() = default;
  virtual std::optional<std::string> askText(const std::string& title, const std::string& prompt,
                                             const std::string& initial) = 0;
};

// Asks for a class name (the rename prompt's texts), starting from
// `initial`, until `tryName` takes the answer (it answers empty) or the
// user cancels; each refusal `tryName` answers goes to `refuse` and the
// refused text is offered again. Answers whether a name was taken.
bool AskClassName(ITextPrompt& prompt, const std::string& initial,
                  const std::function<std::string(const std::string& name)>& tryName,
                  const std::function<void(const std::string& refusal)>& refuse);

// The choices of the class import window: the classes of a file, those the
// user picked to import (each perhaps under a new name), and the refusals
// the target store gives. Every refusal answers the text to show; the
// picked list never holds a class the target would refuse.
class TClassImportChoice {
 public:
  // How the target judges a list of picks (planImportIntoSystem or
  // planImportIntoModel over its store).
  using Planner = std::function<std::vector<TImportResult>(const std::vector<PClassClass>& fileClasses,
                                                           const std::vector<TImportChoice>& chosen)>;
  TClassImportChoice(std::vector<PClassClass> fileClasses, Planner planner);

  const std::vector<PClassClass>& fileClasses() const { return fileClasses_; }
  // The file's classes not picked yet, in file order.
  std::vector<std::string> available() const;
  // The picks in order: the class of the file and the name it will have.
  struct Picked {
    std::string className;
    std::string name;
  };
  const std::vector<Picked>& picked() const { return picked_; }

  // Picks a class of the file under its own name: empty when picked, else
  // the refusal's text.
  std::string pick(const std::string& className);
  // Picks every class still available, in file order; one line
  // "<class>: <refusal>" per class refused.
  std::vector<std::string> pickAll();
  void unpick(size_t index);
  void unpickAll() { picked_.clear(); }
  // Gives pick `index` a new name (trimmed): empty when done, else the
  // refusal's text ("DLG_INPUTNAMECLASSEMPTY" for an empty name, the
  // rename texts of the collisions).
  std::string rename(size_t index, const std::string& newName);

  // The classes to add, in pick order, each a copy under its new name.
  std::vector<PClassClass> result() const;

 private:
  // The target's answer for `candidate` placed after the other picks
  // (all but `skip`).
  TImportResult judge(const TImportChoice& candidate, size_t skip) const;

  std::vector<PClassClass> fileClasses_;
  Planner planner_;
  std::vector<Picked> picked_;
};

// The class import window: lets the user settle a choice; answers whether
// the user accepted it.
class IClassImportWindow {
 public:
  virtual ~IClassImportWindow() = default;
  virtual bool choose(TClassImportChoice& choice) = 0;
};

}  // namespace kavrel
