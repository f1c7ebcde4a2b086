/*
 * Implements the ends of links between modules. A caption is split once into literal and property
 * parts and resolved against the owning module whenever it is read. A target is accepted only from
 * a source to a target-capable end. Labels are reserved in the owner's label space and given back
 * to it, and hints chain through linked targets.
 */
#include "logicEngine/model/input_output.h"

#include "common/text_utils.h"
#include "logicEngine/model/module.h"

namespace kavrel {

std::vector<std::string> splitCaption(const std::string& t) {
  std::vector<std::string> parts(1);
  for (char c : t) {
    // Even-indexed parts are literal and odd ones are property names, e.g. "Wait [T] s" gives
    // "Wait ", "T" and " s". A "[" inside a name or a "]" inside literal text stays as an ordinary
    // character.
    const bool inName = parts.size() % 2 == 0;
    if (!inName && c == '[') {
      parts.emplace_back();
    } else if (inName && c == ']') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string resolveCaption(const std::vector<std::string>& parts, const Tmodule& module) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += i % 2 == 0 ? parts[i] : module.getPropertyValueByName(parts[i]);
  return out;
}

TInputOutput::TInputOutput(Tmodule& owner, int id, std::string name, bool input, bool aSource, bool aTarget)
    : Owner(owner), Name(std::move(name)), ID(id), ATarget(aTarget), ASource(aSource), input(input) {}

int TInputOutput::getOwnerId() const { return Owner.getModuleID(); }

std::string TInputOutput::getCaption() const { return resolveCaption(CaptionParts, Owner); }

void TInputOutput::setCaption(const std::string& t) {
  Caption = t;
  CaptionParts = splitCaption(t);
}

bool TInputOutput::setTarget(TInputOutput* t) {
  if (!ASource || (t && !t->ATarget)) return false;
  Target = t;
  return true;
}

std::string TInputOutput::getLabel() const {
  // The recursion means a chain of sources shows the label of the input at its end.
  if (ASource && Target) return Target->getLabel();
  return Mylabel;
}

void TInputOutput::setLabel(const std::string& l) {
  if (ASource) return;
  // The old label is released before the new one is seized. SeizeIOLabel's result is stored, so
  // Mylabel may differ from l.
  if (labelHeld_) Owner.ReleaseIOLabel(Mylabel);
  labelHeld_ = false;
  Mylabel.clear();
  if (l.empty()) return;
  Mylabel = Owner.SeizeIOLabel(l);
  labelHeld_ = true;
}

void TInputOutput::setOriglabel(const std::string& p) {
  OrigLabel = p;
  updateLabel();
}

void TInputOutput::updateLabel() {
  static const std::string kModuleName = "moduleName";
  const std::string pattern = OrigLabel.empty() ? kModuleName : OrigLabel;
  const std::string upper = upperCase(pattern);
  const std::string key = upperCase(kModuleName);
  std::string label;
  size_t from = 0;
  // Each case-insensitive "moduleName" is replaced by the owner's name, e.g. pattern
  // "In_moduleName" in module Q1 gives "In_Q1". The text after the last match is appended below.
  for (size_t at; (at = upper.find(key, from)) != std::string::npos; from = at + key.size()) {
    label += pattern.substr(from, at - from) + Owner.getName();
  }
  setLabel(label + pattern.substr(from));
}

void TInputOutput::ReleaseLabels() {
  if (labelHeld_) Owner.ReleaseIOLabel(Mylabel);
  labelHeld_ = false;
}

void TInputOutput::RecoverLabels() {
  // Only an end that owns a label, has a stored label and is not holding its reservation seizes it
  // again; the result may be a variant of the old label.
  if (ASource || labelHeld_ || Mylabel.empty()) return;
  Mylabel = Owner.SeizeIOLabel(Mylabel);
  labelHeld_ = true;
}

std::string TInputOutput::getHint() const {
  std::string hint = Owner.getName() + "(" + Name + ")";
  const std::string caption = getCaption();
  if (!caption.empty()) hint += ": " + caption;
  if (Target) hint += "\r\n -> " + Target->getHint();
  return hint;
}

}  // namespace kavrel
