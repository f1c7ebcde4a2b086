#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/module_class.h"

namespace kavrel {

// One part of a class's module figure. `value` holds decimal integers
// separated by commas; `ident` names what an input, output or text part
// refers to and is empty for graphic parts.
struct TPartType {
  int32_t id = 0;
  std::string name;
  std::string value;
  std::string ident;
};

using TpartsList = std::vector<TPartType>;

// A class: name, description, icon, the size and parts of its module figure,
// its kind and its parsed code. Part ids number the parts of this object
// only (1, 2, 3, ... in the order they are added, never reused) and are not
// stored in files.
//
// Invariant: className equals the name held by moduleClass.
class TClassClass {
 public:
  static constexpr uint8_t kUnplaced = 0;
  static constexpr uint8_t kSystem = 1;
  static constexpr uint8_t kModel = 2;

  // An empty class: no name, size 0x0, kind 0, no parts, code of no lines.
  explicit TClassClass(const TMacroEnv& env);

  // The GPSS name rule; no trimming.
  static bool validateClassName(const std::string& name);

  // Throws kavrel::Error "Nombre de Clase inválido" and keeps the old name
  // when `name` breaks the rule.
  void setClassName(const std::string& name);
  const std::string& getClassName() const { return className; }
  void setDescription(std::string d) { descrip = std::move(d); }
  const std::string& getDescription() const { return descrip; }
  void setWidth(int32_t w) { width = w; }
  int32_t getWidth() const { return width; }
  void setHeight(int32_t h) { height = h; }
  int32_t getHeight() const { return height; }

  void setAsSystemClass() { classType = kSystem; }
  void setAsModelClass() { classType = kModel; }
  bool isSystemClass() const { return classType == kSystem; }
  bool isModelClass() const { return classType == kModel; }
  uint8_t getClassType() const { return classType; }

  const PModuleClass& getModuleClass() const { return moduleClass; }
  // Replaces the reference only (the name is not carried over).
  void setModuleClass(PModuleClass mc) { moduleClass = std::move(mc); }

  // The icon: a bitmap file as upper-case hexadecimal text, kept as given.
  void setImage(std::string hex) { imageHexString = std::move(hex); }
  const std::string& getImage() const { return imageHexString; }
  void clearImage() { imageHexString.clear(); }

  // A new class with this one's name, description, size, a re-parsed copy of
  // its code, its kind, its parts renumbered 1..n and its icon.
  std::unique_ptr<TClassClass> clone() const;

  // --- Parts (indexes from 0; accessors answer "" or 0 out of range) ---
  void addPart(const std::string& name, const std::string& value, const std::string& ident);
  int partsCount() const { return static_cast<int>(partsList.size()); }
  const TpartsList& parts() const { return partsList; }
  std::string getPartName(int index) const;
  std::string getPartValue(int index) const;
  std::string getPartIdent(int index) const;
  int32_t getPartID(int index) const;
  int getPartIndex(int32_t id) const;  // -1 when no part has it
  // The value of the first part whose ident equals `ident` ignoring case.
  std::string getPartValue(const std::string& ident) const;
  void updatePartValue(int index, const std::string& value);
  bool isGraphPart(int index) const;
  bool isTextPart(int index) const;
  bool isInputPart(int index) const;
  bool isOutputPart(int index) const;
  void clearPart(int index);  // out of range: nothing
  void clearTextParts();
  void clearGraphInputsOutputsParts();

  // Rebuilds the Input and Output parts from the code's declared inputs and
  // outputs: kept names keep their positions, new ones are spread along the
  // top (inputs) or bottom (outputs) edge, parts of names the code no longer
  // declares are dropped. Inputs first, each group in declaration order.
  void refreshInputOutputParts();

  const TMacroEnv& env() const { return env_; }

 private:
  int32_t uid = 0;
  std::string imageHexString;
  std::string className;
  std::string descrip;
  int32_t height = 0;
  int32_t width = 0;
  uint8_t classType = kUnplaced;
  TpartsList partsList;
  PModuleClass moduleClass;
  const TMacroEnv& env_;
};

using PClassClass = std::shared_ptr<TClassClass>;

// --- Part geometry ---

// The numbers of a part value; a number that is not a decimal integer reads as 0.
std::vector<int32_t> partNumbers(const std::string& value);
// Whether the diagram draws the part: its kind matched exactly (letter case
// included) and its value well-formed for that kind in a figure of w x h.
bool isDrawablePart(const TPartType& part, int32_t width, int32_t height);

// The property names the logic model keeps for its own rows; a class may
// not declare them.
const std::vector<std::string>& reservedPropertyNames();
// The first property of the code named like a reserved row, "" when none.
std::string reservedPropertyOf(const TModuleClass& mc);
// "La propiedad <name> de la clase usa un nombre reservado (...)".
std::string reservedPropertyMessage(const std::string& property);

// The figure checks of a class definition (size, graphic parts, coordinates
// within the figure, one input/output part per declared input/output), every
// failing one as its message, in order; empty when the figure is sound.
std::vector<std::string> validateClassFigure(const TClassClass& c);

// What accepting an edited class needs to know of its model.
struct TClassAcceptance {
  std::vector<std::string> code;
  std::string name;                              // as typed; trimmed here
  std::string description;
  std::string originalName;                      // the name when editing began
  std::vector<std::string> otherModelClasses;    // the model's other classes
  std::vector<std::string> modelClasses;         // every class of the model
  std::vector<std::string> classesWithInstances; // classes used by the model's modules
};

// The name check of accepting a class: the message of the first rule the
// trimmed name breaks, "" when it may be the class's name.
std::string classNameMessage(const TClassAcceptance& in);

// Accepting an edited class: parses the code (its message alone when it does
// not parse), derives the input and output parts, takes over the description,
// checks and sets the name, then checks the figure. Answers every failing
// check's message in order; the class is accepted when the list is empty.
std::vector<std::string> acceptClassDefinition(TClassClass& c, const TClassAcceptance& in);

}  // namespace kavrel
