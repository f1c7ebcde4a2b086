#pragma once

#include <string>
#include <vector>

namespace kavrel {

class Tmodule;

// An end of links. Sources (ASource) lead to one target; targets (ATarget) may
// be reached by many sources. Kinds:
//   atomic input     target          owns a label from the class pattern
//   atomic output    source          the label of the input it leads to
//   composed input   source, target  the label of the inside input it leads to
//   composed output  source, target  the label of the outside input it leads to
class TInputOutput {
 public:
  TInputOutput(Tmodule& owner, int id, std::string name, bool input, bool aSource, bool aTarget);
  TInputOutput(const TInputOutput&) = delete;
  TInputOutput& operator=(const TInputOutput&) = delete;

  Tmodule& getOwner() const { return Owner; }
  int getID() const { return ID; }
  int getOwnerId() const;
  const std::string& getName() const { return Name; }
  void setName(std::string n) { Name = std::move(n); }
  // The caption with each "[property]" replaced by the module's effective value.
  std::string getCaption() const;
  const std::string& getLiteralCaption() const { return Caption; }
  void setCaption(const std::string& t);

  bool isInput() const { return input; }
  bool isSource() const { return ASource; }
  bool isTarget() const { return ATarget; }
  bool isFirst() const { return First; }
  bool isLast() const { return Last; }
  void setAsFirst() { First = true; }
  void setAsLast() { Last = true; }

  TInputOutput* getTarget() const { return Target; }
  // Accepted only from a source to a target; answers whether it was set.
  bool setTarget(TInputOutput* t);
  void unLink() { Target = nullptr; }
  bool linked() const { return Target != nullptr; }

  // A linked source answers its target's label (following the chain), else
  // the label it owns.
  std::string getLabel() const;
  const std::string& getOrigLabel() const { return OrigLabel; }
  // Sources own no label: a no-op on them. Otherwise gives back the current
  // label and reserves l (possibly as a free variant) in the space "Label".
  void setLabel(const std::string& l);
  // The pattern from the class; "moduleName" (any case) stands for the module
  // name. An empty pattern means "moduleName": a label must never be empty or
  // a number, which GPSS reads as a block number.
  void setOriglabel(const std::string& p);
  void updateLabel();
  void ReleaseLabels();
  void RecoverLabels();

  // Module(IO)[: caption][CR LF -> target hint]
  std::string getHint() const;

  // Generation goes on through this end: an input generates its module, a
  // linked source its target (when its module generates in depth).
  void Generate(std::vector<std::string>& nonExecLines, std::vector<std::string>& execLines);
  // Whether the code must jump here (or, for a source, to its target)
  // explicitly instead of running straight on into the next lines.
  bool doTransfer() const;

 private:
  Tmodule& Owner;
  std::string Name;
  std::string Caption;
  std::vector<std::string> CaptionParts;
  std::string Mylabel;
  bool labelHeld_ = false;  // Mylabel is reserved in the label space
  std::string OrigLabel;
  int ID;
  TInputOutput* Target = nullptr;
  bool ATarget;
  bool ASource;
  bool First = false;
  bool Last = false;
  bool input;
};

// Caption syntax shared by modules and their inputs and outputs: literal,
// property name, literal, ... split at "[" and "]".
std::vector<std::string> splitCaption(const std::string& t);
std::string resolveCaption(const std::vector<std::string>& parts, const Tmodule& module);

}  // namespace kavrel
