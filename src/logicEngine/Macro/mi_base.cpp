/*
 * Turns the operand text of one MGPSS instruction into parameters and helps derived instructions
 * write GPSS lines. buildOperands() walks a table of operand specs, consumes the split operands in
 * order, builds each parameter through ParamFactory and records every N operand with its 1-based
 * position in needed_. The generating_ flag, set only while checkValues() runs, changes how v()
 * reports refused values and how written() answers. block(), definition() and blockVariant() pass
 * lines to AddExecCodeLine or AddNonExecCodeLine with a trailing empty argument.
 */
#include "logicEngine/Macro/mi_base.h"

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/inst_param.h"

namespace kavrel {

TmiBase::TmiBase(IInsctructionOwner* owner, const TMacroEnv& env, std::string name, bool exec)
    : TMacroInstruction(owner, env), name_(std::move(name)), exec_(exec) {}

std::vector<std::string> TmiBase::splitOperands(const std::string& params) {
  const std::string t = trim(params);
  // Text that is blank or only spaces gives no operands, so every required spec then fails.
  if (t.empty()) return {};
  // The leading blank makes a comma in the first position a separator, so
  // that an optional first operand can be left empty (",GRUPO,...").
  return explodeEx(',', " " + t);
}

void TmiBase::buildOperands(const std::string& params, std::initializer_list<OperandSpec> specs) {
  const auto ops = splitOperands(params);
  // next counts consumed operand positions; operandSpecs counts the specs that take an operand,
  // for the maximum check below.
  size_t next = 0;  // next operand to consume
  size_t operandSpecs = 0;
  for (const auto& s : specs) {
    // Fixed specs consume no operand position, so they do not shift which operand the later specs
    // read.
    if (s.req == OperandReq::Fixed) {
      AddParam(ParamFactory(this, env(), s.text, s.kind, s.subType));
      continue;
    }
    ++operandSpecs;
    const bool present = next < ops.size();
    const std::string text = present ? trim(ops[next]) : std::string();
    // next advances even past the end, so every later spec also sees its operand as missing.
    ++next;
    switch (s.req) {
      case OperandReq::One:
        // The whole operand list must have exactly one entry, so "A,B" fails here even though the
        // first operand is filled.
        if (ops.size() != 1 || text.empty()) throw Error(s.text);
        // The parameter for this spec is added below, so Params.size() + 1 is its 1-based position
        // as v() expects.
        needed_.emplace_back(static_cast<int>(Params.size()) + 1, s.text);
        break;
      case OperandReq::R:
        if (!present || text.empty()) throw Error(s.text);
        break;
      case OperandReq::N:
        if (!present || text.empty()) throw Error(s.text);
        needed_.emplace_back(static_cast<int>(Params.size()) + 1, s.text);
        break;
      case OperandReq::P:
        if (!present) throw Error(s.text);
        break;
      default:
        break;
    }
    // The default replaces only a missing operand; an operand written but empty stays empty.
    const std::string value = (!present && s.req == OperandReq::D) ? std::string(s.text) : text;
    // A '[' marks a reference to a property, whose value is known only at generation, so the
    // literal check is skipped.
    if (value.find('[') != std::string::npos) hasReferences_ = true;
    auto p = ParamFactory(this, env(), value, s.kind, s.subType);
    if (s.unique) p->setAsUnique();
    if (s.leftLabel) p->setAsLeftLabel();
    AddParam(std::move(p));
  }
  // For example, two operand specs and "A,B,C" give 3 > 2, which throws after the first two
  // parameters are built.
  if (ops.size() > operandSpecs) {
    throw Error("La instrucción " + name_ + " admite como máximo " + std::to_string(operandSpecs) +
                " parámetros.");
  }
  checkLiteralOperands();
}

std::string TmiBase::v(int n) const {
  const TInstParam* p = getParam(n - 1);
  if (!p) return {};
  if (generating_) return p->getValue();  // checkValues() puts the name in front
  try {
    return p->getValue();
  } catch (const Error& e) {
    // refuse() never returns, so no value is needed after it.
    refuse(e.what());
  }
}

void TmiBase::refuse(const std::string& message) const { throw Error("Instrucción " + name_ + ": " + message); }

std::string TmiBase::unlinkedOutput(const std::string& output) {
  return "La salida " + output + " no está enlazada a ningún módulo.";
}

void TmiBase::checkLiteralOperands() const {
  if (hasReferences_) return;
  if (const std::string m = refusal(); !m.empty()) throw Error(m);
}

void TmiBase::checkValues() const {
  // Empty N values are refused first, each with its own message, before refusal() judges the
  // combined values.
  for (const auto& [n, message] : needed_) {
    if (v(n).empty()) refuse(message);
  }
  std::string m;
  generating_ = true;
  try {
    m = refusal();
  } catch (const Error& e) {  // a module's value that its parameter refuses
    // The flag is cleared before refuse() throws, so a later v() call wraps errors again.
    generating_ = false;
    refuse(e.what());
  }
  generating_ = false;
  if (!m.empty()) refuse(m);
}

bool TmiBase::written(int n) const {
  if (generating_) return !v(n).empty();
  const TInstParam* p = getParam(n - 1);
  return p && !p->isNullParam();
}

std::string TmiBase::shown(int n) const {
  const TInstParam* p = getParam(n - 1);
  return p && !p->isNullParam() ? p->getLogicValue() : std::string();
}

// For example choice(3, "X") answers v(3) when parameter 3 shows "X", otherwise v(4).
std::string TmiBase::choice(int n, const char* expected) const { return shown(n) == expected ? v(n) : v(n + 1); }

std::string TmiBase::takeLabel() const { return Owner ? Owner->getNextLabel() : std::string(); }

void TmiBase::setPendingLabel(const std::string& label) const {
  if (Owner) Owner->SetNextLabel(label);
}

void TmiBase::block(const std::string& key, std::vector<std::string> args) {
  args.emplace_back();
  AddExecCodeLine(key, args);
}

void TmiBase::definition(const std::string& key, std::vector<std::string> args) {
  args.emplace_back();
  AddNonExecCodeLine(key, args);
}

void TmiBase::blockVariant(const std::string& key, const std::string& L, const std::vector<std::string>& values) {
  const size_t n = values.size();
  size_t last = 1;
  // For values {a, "", c, ""} (n = 4): k = 4 is empty, k = 3 holds c, so last = 3 and the line is
  // key + "3" with L, a, "", c. With only the first value filled, last stays 1.
  for (size_t k = n; k >= 2; --k) {
    if (!values[k - 1].empty()) {
      last = k;
      break;
    }
  }
  std::vector<std::string> args{L};
  args.insert(args.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(last));
  block(last == n ? key : key + std::to_string(last), std::move(args));
}

}  // namespace kavrel
