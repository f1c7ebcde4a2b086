/*
 * Implements the class object that pairs a parsed module code with the figure its modules are
 * drawn with, plus free functions that check and accept an edited class. Parts sit in a vector
 * addressed by index, and a counter that only grows hands out their ids. refreshInputOutputParts
 * rebuilds the Input and Output parts from the code's declared inputs and outputs.
 * acceptClassDefinition drives an edit: it parses and installs the code, rebuilds the ports,
 * checks the name with classNameMessage, then runs validateClassFigure on the updated class. It
 * collects every failing message instead of stopping at the first.
 */
#include "logicEngine/classes/class_class.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

namespace {

// Membership test ignoring case, since strLike is the same comparison getPartValue(ident) uses to
// match idents regardless of case.
bool hasName(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return strLike(n, name); });
}

// getMSG(key1) + middle + getMSG(key2), the validation messages' shape.
std::string around(const char* key1, const std::string& middle, const char* key2) {
  return getMSG(key1) + middle + getMSG(key2);
}

// Missing numbers read as 0, so a short text or port value such as "5" is checked only on the
// coordinates it has and never indexes past the vector.
int32_t at(const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : 0; }

}  // namespace

// The module code starts empty, parsed from no lines, so getModuleClass is never null for a
// freshly built class.
TClassClass::TClassClass(const TMacroEnv& env) : moduleClass(TModuleClass::create(env, {})), env_(env) {}

bool TClassClass::validateClassName(const std::string& name) { return ValidateGPSSName(name); }

void TClassClass::setClassName(const std::string& name) {
  // Validation comes before any assignment, so a rejected name leaves both className and the
  // code's name untouched.
  if (!validateClassName(name)) throw Error("Nombre de Clase inválido");
  className = name;
  // Renaming the code too keeps the invariant that className equals the name held by moduleClass.
  if (moduleClass) moduleClass->setName(name);
}

std::unique_ptr<TClassClass> TClassClass::clone() const {
  auto c = std::make_unique<TClassClass>(env_);
  if (!className.empty()) c->setClassName(className);
  c->descrip = descrip;
  c->height = height;
  c->width = width;
  // This replaces the empty code created by the constructor; the clone keeps its own name, which
  // matches className because the source keeps the invariant.
  if (moduleClass) c->moduleClass = moduleClass->clone();
  c->classType = classType;
  // Going through addPart renumbers the copied parts 1..n in the new object instead of copying the
  // source's ids.
  for (const auto& p : partsList) c->addPart(p.name, p.value, p.ident);
  c->imageHexString = imageHexString;
  return c;
}

void TClassClass::addPart(const std::string& name, const std::string& value, const std::string& ident) {
  // Ids come from uid, not from the list size, so after clearPart an id is never handed out again;
  // parts added in order get 1, 2, 3.
  partsList.push_back(TPartType{uid + 1, name, value, ident});
  ++uid;
}

namespace {
// Shared bounds check for the index accessors: a negative index or one at or past the size gives
// nullptr, which callers turn into "" or 0.
const TPartType* partAt(const TpartsList& parts, int index) {
  return index >= 0 && index < static_cast<int>(parts.size()) ? &parts[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

std::string TClassClass::getPartName(int index) const {
  const TPartType* p = partAt(partsList, index);
  return p ? p->name : "";
}
std::string TClassClass::getPartValue(int index) const {
  const TPartType* p = partAt(partsList, index);
  return p ? p->value : "";
}
std::string TClassClass::getPartIdent(int index) const {
  const TPartType* p = partAt(partsList, index);
  return p ? p->ident : "";
}
int32_t TClassClass::getPartID(int index) const {
  const TPartType* p = partAt(partsList, index);
  return p ? p->id : 0;
}

// Linear scan; ids are unique within this object, so the first match is the only one.
int TClassClass::getPartIndex(int32_t id) const {
  for (size_t i = 0; i < partsList.size(); ++i) {
    if (partsList[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

std::string TClassClass::getPartValue(const std::string& ident) const {
  for (const auto& p : partsList) {
    if (strLike(p.ident, ident)) return p.value;
  }
  return "";
}

void TClassClass::updatePartValue(int index, const std::string& value) {
  if (index >= 0 && index < partsCount()) partsList[static_cast<size_t>(index)].value = value;
}

bool TClassClass::isInputPart(int index) const { return strLike(getPartName(index), "Input"); }
bool TClassClass::isOutputPart(int index) const { return strLike(getPartName(index), "Output"); }
bool TClassClass::isTextPart(int index) const { return strLike(getPartName(index), "Text"); }
bool TClassClass::isGraphPart(int index) const {
  // Any part whose name is not Input, Output or Text counts as graphic, including names
  // isDrawablePart would reject; out-of-range indexes are not graphic.
  return index >= 0 && index < partsCount() && !isInputPart(index) && !isOutputPart(index) && !isTextPart(index);
}

void TClassClass::clearPart(int index) {
  if (index >= 0 && index < partsCount()) partsList.erase(partsList.begin() + index);
}

void TClassClass::clearTextParts() {
  // The name match ignores case here, whereas isDrawablePart matches kinds exactly.
  std::erase_if(partsList, [](const TPartType& p) { return strLike(p.name, "Text"); });
}

void TClassClass::clearGraphInputsOutputsParts() {
  std::erase_if(partsList, [](const TPartType& p) { return strLike(p.name, "Input") || strLike(p.name, "Output"); });
}

void TClassClass::refreshInputOutputParts() {
  // Positions of the current ports are saved by ident before anything is removed, so a port the
  // code still declares keeps its place.
  std::vector<std::pair<std::string, std::string>> remembered;
  for (const auto& p : partsList) {
    if (strLike(p.name, "Input") || strLike(p.name, "Output")) remembered.emplace_back(p.ident, p.value);
  }
  auto find = [&](const std::string& name) -> std::optional<std::string> {
    for (const auto& [ident, value] : remembered) {
      if (strLike(ident, name)) return value;
    }
    return std::nullopt;
  };
  // Places the k-th of n names without a remembered position along one edge.
  auto spread = [&](const std::vector<std::string>& names, int32_t y) {
    const int32_t n = static_cast<int32_t>(names.size());
    for (int32_t k = 1; k <= n; ++k) {
      const std::string& name = names[static_cast<size_t>(k - 1)];
      if (find(name)) continue;
      // A name with no saved port may still have a part of any kind with that ident, whose value
      // is reused; otherwise it gets an evenly spaced slot.
      std::string value = getPartValue(name);
      // Example: width 100 and two new inputs give 100/3 = 33, so "33,0" and "66,0"; outputs use y
      // = height.
      if (value.empty()) value = std::to_string((width / (n + 1)) * k) + "," + std::to_string(y);
      // Adding the placed name to remembered means a repeated name in the list reuses the first
      // placement.
      remembered.emplace_back(name, value);
    }
  };
  std::vector<std::string> ins, outs;
  for (int i = 0; i < moduleClass->getInputsCount(); ++i) ins.push_back(moduleClass->getInputName(i));
  for (int i = 0; i < moduleClass->getOutputsCount(); ++i) outs.push_back(moduleClass->getOutputName(i));
  spread(ins, 0);
  spread(outs, height);
  // Clearing comes after spread because spread reads partsList through getPartValue.
  clearGraphInputsOutputsParts();
  // Re-adding gives the ports fresh ids, inputs first, and drops ports for names the code no
  // longer declares.
  for (const auto& name : ins) addPart("Input", find(name).value_or("0,0"), name);
  for (const auto& name : outs) addPart("Output", find(name).value_or("0,0"), name);
}

std::vector<int32_t> partNumbers(const std::string& value) {
  std::vector<int32_t> out;
  // An empty value gives no numbers; otherwise each comma-separated item is trimmed and parsed, so
  // "1, x,3" gives 1, 0, 3.
  if (value.empty()) return out;
  for (const auto& item : explode(',', value)) {
    out.push_back(parseWholeInt(trim(item)).value_or(0));
  }
  return out;
}

bool isDrawablePart(const TPartType& part, int32_t width, int32_t height) {
  const auto v = partNumbers(part.value);
  auto box = [&] { return v[0] < v[2] && v[1] < v[3] && v[2] <= width && v[3] <= height; };
  // The size check runs first so box() never reads past the vector; "0,0,10,20" in a 100 x 100
  // figure passes, "10,0,10,20" does not.
  if (part.name == "Rectangle" || part.name == "Ellipse") return v.size() == 4 && box();
  // The last two numbers may not exceed the box's width and height: "0,0,10,10,4,4" passes,
  // "0,0,10,10,12,4" does not.
  if (part.name == "RoundRect") return v.size() == 6 && box() && v[2] - v[0] >= v[4] && v[3] - v[1] >= v[5];
  // Only upper bounds are checked for a line; its ends need no order.
  if (part.name == "Line") return v.size() == 4 && v[0] <= width && v[2] <= width && v[1] <= height && v[3] <= height;
  // Any even count passes, zero included, and coordinates are not bounded.
  if (part.name == "Polygonal") return v.size() % 2 == 0;
  if (part.name == "Text") return v.size() == 4;
  if (part.name == "Input" || part.name == "Output") return v.size() >= 2;
  return false;
}

const std::vector<std::string>& reservedPropertyNames() {
  static const std::vector<std::string> kNames = {"Clase", "Nombre", "Etiqueta", "Marca"};
  return kNames;
}

std::string reservedPropertyOf(const TModuleClass& mc) {
  for (int i = 0; i < mc.getPropertiesCount(); ++i) {
    // The first property in the code's order whose name matches a reserved name ignoring case
    // wins.
    if (hasName(reservedPropertyNames(), mc.getPropertyName(i))) return mc.getPropertyName(i);
  }
  return "";
}

std::string reservedPropertyMessage(const std::string& property) {
  return "La propiedad " + property +
         " de la clase usa un nombre reservado para los módulos (Clase, Nombre, Etiqueta, Marca).";
}

std::vector<std::string> validateClassFigure(const TClassClass& c) {
  std::vector<std::string> msgs;
  const int32_t w = c.getWidth();
  const int32_t h = c.getHeight();
  // A zero or negative size is reported, but the part checks below still run against it.
  if (w < 1 || h < 1) msgs.push_back(getMSG("DLG_CLASSSHAPESWHZERO"));
  bool anyGraphic = false;
  for (int i = 0; i < c.partsCount(); ++i) anyGraphic = anyGraphic || c.isGraphPart(i);
  if (!anyGraphic) msgs.push_back(getMSG("DLG_CLASSSHAPESINVALID"));
  for (int i = 0; i < c.partsCount(); ++i) {
    const auto v = partNumbers(c.getPartValue(i));
    const std::string ident = c.getPartIdent(i);
    if (c.isGraphPart(i)) {
      bool xOver = false, yOver = false;
      for (size_t k = 0; k < v.size(); ++k) {
        // Even positions are x coordinates checked against the width, odd positions y coordinates
        // checked against the height.
        if (k % 2 == 0 && v[k] > w) xOver = true;
        if (k % 2 == 1 && v[k] > h) yOver = true;
      }
      // Graphic parts have no ident, so their messages name the part kind instead.
      if (xOver) msgs.push_back(around("DLG_SHAPE_X_OVERFLOW_1", c.getPartName(i), "DLG_SHAPE_X_OVERFLOW_2"));
      if (yOver) msgs.push_back(around("DLG_SHAPE_Y_OVERFLOW_1", c.getPartName(i), "DLG_SHAPE_Y_OVERFLOW_2"));
    } else if (c.isTextPart(i)) {
      if (at(v, 0) > w) msgs.push_back(around("DLG_TEXTLABEL_X_1", ident, "DLG_TEXTLABEL_X_2"));
      if (at(v, 1) > h) msgs.push_back(around("DLG_TEXTLABEL_Y_1", ident, "DLG_TEXTLABEL_Y_2"));
      if (at(v, 2) > w) msgs.push_back(around("DLG_TEXTLABEL_W_1", ident, "DLG_TEXTLABEL_W_2"));
      if (at(v, 3) > h) msgs.push_back(around("DLG_TEXTLABEL_H_1", ident, "DLG_TEXTLABEL_H_2"));
    } else {
      // Parts that are neither graphic nor text are Input and Output ports, checked on their first
      // point only.
      if (at(v, 0) > w) msgs.push_back(around("DLG_CLASS_IO_X_1", ident, "DLG_CLASS_IO_X_2"));
      if (at(v, 1) > h) msgs.push_back(around("DLG_CLASS_IO_Y_1", ident, "DLG_CLASS_IO_Y_2"));
    }
  }
  // Classes that arrive from files bypass the editor: their labels must show
  // something a module has, and their ports must match the code's inputs and
  // outputs one to one.
  const TModuleClass& mc = *c.getModuleClass();
  // A text label may show the module's name, label or class, or any property the code declares.
  std::vector<std::string> shown = {"Nombre", "Etiqueta", "Clase"};
  for (int i = 0; i < mc.getPropertiesCount(); ++i) shown.push_back(mc.getPropertyName(i));
  for (int i = 0; i < c.partsCount(); ++i) {
    if (c.isTextPart(i) && !hasName(shown, c.getPartIdent(i))) {
      msgs.push_back("La etiqueta de texto <" + c.getPartIdent(i) +
                     "> no muestra Nombre, Etiqueta, Clase ni una propiedad de la clase");
    }
  }
  std::vector<std::string> declared;
  for (int i = 0; i < mc.getInputsCount(); ++i) declared.push_back(mc.getInputName(i));
  for (int i = 0; i < mc.getOutputsCount(); ++i) declared.push_back(mc.getOutputName(i));
  std::vector<std::string> ported;
  for (int i = 0; i < c.partsCount(); ++i) {
    if (!c.isInputPart(i) && !c.isOutputPart(i)) continue;
    const std::string ident = c.getPartIdent(i);
    // Checked both ways: every port must name a declared input or output, and every declared one
    // must have a port; a name ported twice is not flagged.
    if (!hasName(declared, ident)) {
      msgs.push_back("La parte de entrada/salida <" + ident + "> no corresponde a ninguna entrada o salida de la clase");
    }
    ported.push_back(ident);
  }
  for (const auto& name : declared) {
    if (!hasName(ported, name)) msgs.push_back("La entrada/salida <" + name + "> no tiene su parte en la figura");
  }
  return msgs;
}

std::string classNameMessage(const TClassAcceptance& in) {
  const std::string name = trim(in.name);
  if (name.empty()) return getMSG("DLG_INPUTNAMECLASSEMPTY");
  if (!TClassClass::validateClassName(name)) return getMSG("DLG_NAME_CLASS_ERROR");
  // Keeping the original name, even in another case, skips the clash check; example: editing
  // "Cola" and typing " cola " trims to "cola", which matches the original.
  if (!strLike(name, in.originalName) && hasName(in.otherModelClasses, name)) return getMSG("DLG_INPUTNAMECLASSINVALID");
  // A name that the model's modules use but that is not one of the model's classes is refused.
  if (hasName(in.classesWithInstances, name) && !hasName(in.modelClasses, name))
    return getMSG("INVALID_CLASSNAME_EXISTS_ON_SYSTEM");
  return {};
}

std::vector<std::string> acceptClassDefinition(TClassClass& c, const TClassAcceptance& in) {
  PModuleClass code;
  try {
    code = TModuleClass::create(c.env(), in.code);
  } catch (const Error& e) {
    // On a parse failure the class is left untouched and only the parser's message is returned.
    return {e.what()};
  }
  std::vector<std::string> msgs;
  if (const std::string reserved = reservedPropertyOf(*code); !reserved.empty()) {
    // A reserved property is reported, but the code is still installed so the remaining checks run
    // on it.
    msgs.push_back(reservedPropertyMessage(reserved));
  }
  c.setModuleClass(code);
  // setModuleClass does not carry the name over, so the new code is renamed here to keep the
  // invariant.
  if (!c.getClassName().empty()) code->setName(c.getClassName());
  // The ports must be rebuilt before the figure check so it compares them with the new code's
  // inputs and outputs.
  c.refreshInputOutputParts();
  c.setDescription(in.description);
  if (std::string m = classNameMessage(in); !m.empty()) {
    msgs.push_back(std::move(m));
  } else {
    // classNameMessage already validated the trimmed name, so setClassName here does not throw; on
    // a bad name the old name stays.
    c.setClassName(trim(in.name));
  }
  for (auto& m : validateClassFigure(c)) msgs.push_back(std::move(m));
  return msgs;
}

}  // namespace kavrel
