/*
 * Builds a module class from lines of class code and generates GPSS lines for one module from it.
 * parceCode() cleans the text, joins continuation lines and records in LinesMach the source index
 * each kept line starts at; parseLine() turns each kept line into a literal or a created
 * instruction; loadFromCode() gathers every line's error and throws once, otherwise marks the
 * first and last instructions and sorts the symbols into inputs, outputs and properties. GenCode()
 * points the output of the instructions at the caller's vectors for the length of one call. Free
 * functions add, find and hide symbols in a symbol list by id.
 */
#include "logicEngine/Macro/module_class.h"

#include <utility>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/Macro/definition_instructions.h"
#include "logicEngine/Macro/instruction_factory.h"
#include "logicEngine/Macro/line_format.h"
#include "logicEngine/Macro/value_rules.h"

namespace kavrel {

namespace {

// Only ASCII letters count, so an instruction name ends at the first digit, underscore or blank.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Any line wholly enclosed in angle brackets counts here; parseLine() decides which ones are
// valid.
bool isDirective(const std::string& line) { return !line.empty() && line.front() == '<' && line.back() == '>'; }

bool endsWithEllipsis(const std::string& line) {
  return line.size() >= 3 && line.compare(line.size() - 3, 3, "...") == 0;
}

}  // namespace

TModuleClass::TModuleClass(const TMacroEnv& env) : env_(env) {}

TModuleClass::~TModuleClass() = default;

PModuleClass TModuleClass::create(const TMacroEnv& env, const std::vector<std::string>& code) {
  auto mc = std::make_shared<TModuleClass>(env);
  mc->loadFromCode(code);
  return mc;
}

std::vector<std::string> TModuleClass::parceCode(const std::vector<std::string>& code) {
  std::vector<std::string> kept;
  LinesMach.clear();
  bool literal = false;
  bool join = false;
  // LinesMach gets one entry per kept line, the 0-based source index where it starts, so it stays
  // parallel to the returned lines.
  for (size_t n = 0; n < code.size(); ++n) {
    std::string line = code[n];
    for (char& c : line) {
      if (c == '\t') c = ' ';
    }
    line = trim(line);
    // The cut happens before the literal test, so "//" also ends lines inside literal blocks and
    // inside quoted text.
    if (const auto cut = line.find("//"); cut != std::string::npos) line = trim(line.substr(0, cut));
    if (isDirective(line)) {
      // Each directive flips the mode whatever its text, so the second directive of a pair closes
      // the block.
      literal = !literal;
      kept.push_back(line);
      LinesMach.push_back(static_cast<int>(n));
    } else if (line.empty()) {
      // Blank lines leave join as it was, so a continuation may skip over them.
      continue;
    } else if (literal) {
      kept.push_back(line);
      LinesMach.push_back(static_cast<int>(n));
      join = false;
    } else {
      // For "QUEUE A..." followed by "B" the kept line becomes "QUEUE AB", with no blank added and
      // the first line's source index.
      if (join && !kept.empty()) {
        kept.back() += line;
      } else {
        kept.push_back(line);
        LinesMach.push_back(static_cast<int>(n));
      }
      std::string& last = kept.back();
      join = endsWithEllipsis(last);
      // The ellipsis is dropped after it is noticed, so a joined line that itself ends in "..."
      // keeps pulling in the next one.
      if (join) last.erase(last.size() - 3);
    }
  }
  return kept;
}

void TModuleClass::parseLine(const std::string& raw) {
  const std::string line = trim(raw);
  if (line.empty()) return;
  // Every line beginning with '<' is treated as a directive, so an unknown one is an error rather
  // than an instruction.
  if (line.front() == '<') {
    if (line == "<EXEC>") {
      parseKind = 1;
    } else if (line == "<NONEXEC>") {
      parseKind = 2;
    } else if (line == "</EXEC>" || line == "</NONEXEC>") {
      parseKind = 0;
    } else {
      throw Error("La directiva " + line + " es inválida.");
    }
    return;
  }
  // Inside a literal block each line becomes a literal of that block's kind instead of an
  // instruction.
  if (parseKind != 0) {
    auto literal = std::make_shared<TmiLiteral>(this, env_, line);
    if (parseKind == 1) {
      literal->SetAsEXEC();
    } else {
      literal->SetAsNONEXEC();
    }
    Instruccions.push_back(std::move(literal));
    return;
  }
  size_t n = 0;
  while (n < line.size() && isLetter(line[n])) ++n;
  std::string name = line;
  std::string operands;
  if (n < line.size() && line[n] == ' ') {
    name = trim(line.substr(0, n));
    operands = trim(line.substr(n));
  }
  try {
    Instruccions.push_back(CreateMacroInstruction(name, this, env_, operands));
  } catch (const Error& e) {
    // The instruction's name goes in front of the factory's message.
    throw Error("Instrucción " + name + ": " + e.what());
  }
}

void TModuleClass::loadFromCode(const std::vector<std::string>& code) {
  // Every piece of state from an earlier load is reset, so a failed load does not mix with the
  // previous one.
  inputs.clear();
  outputs.clear();
  properties.clear();
  firstLineError = -1;
  Code = code;
  NextLabel.clear();
  // A previous load that ended inside a literal block must not turn this
  // code's instructions into literals.
  parseKind = 0;
  Instruccions.clear();
  Symbols.clear();

  const std::vector<std::string> lines = parceCode(code);
  std::string errors;
  // Parsing continues after a failing line, so one load reports every faulty line; firstLineError
  // holds the kept-line index of the first.
  for (size_t k = 0; k < lines.size(); ++k) {
    try {
      parseLine(lines[k]);
    } catch (const Error& e) {
      if (firstLineError < 0) firstLineError = static_cast<int>(k);
      errors += "ERROR en Linea " + std::to_string(LinesMach[k]) + ": " + e.what() + "\r\n";
    }
  }
  if (!errors.empty()) {
    // The thrown message begins with the first faulty line's source index and a tab, then all
    // error lines joined by CR LF; instructions parsed before the errors stay in the list.
    throw Error(std::to_string(LinesMach[static_cast<size_t>(firstLineError)]) + "\t" + errors);
  }
  // Reached only when no line failed.
  setFirstAndLastInstruction();
  refreshInputsOutputsAndProps();
}

// The scan stops at the first instruction that accepts being first, and from the end at the first
// that accepts being last.
void TModuleClass::setFirstAndLastInstruction() {
  for (const auto& mi : Instruccions) {
    if (mi->setAsFirst()) break;
  }
  for (auto it = Instruccions.rbegin(); it != Instruccions.rend(); ++it) {
    if ((*it)->setAtLast()) break;
  }
}

void TModuleClass::refreshInputsOutputsAndProps() {
  inputs.clear();
  outputs.clear();
  properties.clear();
  for (size_t i = 0; i < Symbols.size(); ++i) {
    const std::string& type = Symbols[i]->getValueType();
    // Each symbol index lands in exactly one list: input and output types by their type name,
    // every other type as a property.
    if (strLike(type, "Input")) {
      inputs.push_back(static_cast<int>(i));
    } else if (strLike(type, "OutPut")) {
      outputs.push_back(static_cast<int>(i));
    } else {
      properties.push_back(static_cast<int>(i));
    }
  }
}

void TModuleClass::GenCode(const std::string& moduleName, std::vector<std::string>& execLines,
                           std::vector<std::string>& nonExecLines) {
  // The vectors are borrowed only for this call; both pointers are cleared on every path, so
  // format calls outside GenCode() write nothing.
  ExecCodeLines = &execLines;
  NonExecCodeLines = &nonExecLines;
  ActualModuleName = moduleName;
  // The pending label belongs to one module: a label another module left
  // behind must not land on this module's first block.
  NextLabel.clear();
  try {
    for (size_t p = 0; p < Instruccions.size(); ++p) {
      try {
        Instruccions[p]->genCode();
      } catch (const std::exception& e) {
        // Instructions are numbered from 1 here, and any std::exception is wrapped, not only
        // kavrel::Error.
        throw Error("Error en instrucción " + std::to_string(p + 1) + " :" + e.what());
      }
    }
  } catch (...) {
    ExecCodeLines = nullptr;
    NonExecCodeLines = nullptr;
    throw;
  }
  ExecCodeLines = nullptr;
  NonExecCodeLines = nullptr;
}

void TModuleClass::setName(const std::string& name) {
  if (!ValidateGPSSName(name)) throw Error("Error: nombre de clase inválido.");
  Classname = name;
}

PModuleClass TModuleClass::clone() const {
  // The copy is rebuilt from the stored source lines, so it gets its own instructions and symbols
  // and can throw like loadFromCode(); the class name is copied afterwards.
  auto copy = create(env_, Code);
  copy->Classname = Classname;
  return copy;
}

PSymbol TModuleClass::getSymbol(const std::string& id) const {
  for (const auto& s : Symbols) {
    // Ids are compared here with ==, while ClassSymbolIndex() matches through strLike().
    if (s->getSymbolId() == id) return s;
  }
  return nullptr;
}

void TModuleClass::AddExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) {
  if (ExecCodeLines) appendFormattedExecLines(*ExecCodeLines, format, args);
}

void TModuleClass::AddNonExecCodeLineFormat(const std::string& format, const std::vector<std::string>& args) {
  if (!NonExecCodeLines) return;
  try {
    // Non-executable formats go through FormatGPSS, and a FormatError becomes kavrel::Error for
    // the callers.
    appendLines(*NonExecCodeLines, FormatGPSS(format, args));
  } catch (const FormatError& e) {
    throw Error(e.what());
  }
}

PSymbol AddClassSymbol(std::vector<PSymbol>& symbols, const std::string& id, const std::string& value,
                       const std::string& hint, const std::string& defValue, bool isExplicit,
                       const std::string& valueSubType, const std::string& valueType) {
  // A repeated id returns the existing symbol when the types agree, so the new value, hint and
  // default are ignored; differing types throw.
  if (const int i = ClassSymbolIndex(symbols, id); i >= 0) {
    const PSymbol& s = symbols[static_cast<size_t>(i)];
    if (!SolveTypeAndSubtypeEqu(s->getValueType(), s->getValueSubType(), valueType, valueSubType)) {
      throw Error("Error: identificador de propiedad [" + id + "] repetido sobre distintos tipos de valor");
    }
    return s;
  }
  // The constructor takes the value last, unlike this function's parameter order.
  symbols.push_back(std::make_shared<TSymbol>(id, hint, defValue, isExplicit, valueSubType, valueType, value));
  return symbols.back();
}

int ClassSymbolIndex(const std::vector<PSymbol>& symbols, const std::string& id) {
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (strLike(symbols[i]->getSymbolId(), id)) return static_cast<int>(i);
  }
  return -1;
}

void HideClassSymbol(const std::vector<PSymbol>& symbols, const std::string& id) {
  const int i = ClassSymbolIndex(symbols, id);
  // A symbol must exist before it can be hidden.
  if (i < 0) throw Error("El simbolo " + id + " debe estar definido previamente.");
  symbols[static_cast<size_t>(i)]->Hide();
}

PSymbol TModuleClass::AddSymbol(const std::string& id, const std::string& value, const std::string& hint,
                                const std::string& defValue, bool isExplicit, const std::string& valueSubType,
                                const std::string& valueType) {
  return AddClassSymbol(Symbols, id, value, hint, defValue, isExplicit, valueSubType, valueType);
}

// The label is handed out once: reading it leaves NextLabel empty.
std::string TModuleClass::getNextLabel() { return std::exchange(NextLabel, std::string()); }

int TModuleClass::getSymbolIndex(const std::string& id) const { return ClassSymbolIndex(Symbols, id); }

const TSymbol* TModuleClass::symbolAt(int i) const {
  // An index out of range gives nullptr, which the getters below turn into an empty text or false.
  return i >= 0 && i < static_cast<int>(Symbols.size()) ? Symbols[static_cast<size_t>(i)].get() : nullptr;
}

const TSymbol* TModuleClass::symbolAt(const std::vector<int>& list, int i) const {
  // `list` maps positions within inputs, outputs or properties to indices into Symbols.
  return i >= 0 && i < static_cast<int>(list.size()) ? symbolAt(list[static_cast<size_t>(i)]) : nullptr;
}

namespace {
// A field of a symbol that may be absent (an index out of range).
std::string text(const TSymbol* s, const std::string& (TSymbol::*get)() const) {
  return s ? (s->*get)() : std::string();
}
bool flag(const TSymbol* s, bool (TSymbol::*get)() const) { return s && (s->*get)(); }
}  // namespace

std::string TModuleClass::getSymbolValue(int i) const { return symbolAt(i) ? symbolAt(i)->getValue() : ""; }
std::string TModuleClass::getSymbolValueType(int i) const { return text(symbolAt(i), &TSymbol::getValueType); }
std::string TModuleClass::getSymbolValueSubType(int i) const { return text(symbolAt(i), &TSymbol::getValueSubType); }
std::string TModuleClass::getSymbolDefaultValue(int i) const { return text(symbolAt(i), &TSymbol::getDefaultValue); }

void TModuleClass::hideSymbol(const std::string& id) { HideClassSymbol(Symbols, id); }

std::string TModuleClass::getInputName(int i) const { return text(symbolAt(inputs, i), &TSymbol::getSymbolId); }
// An input's default label is its symbol's default value, and its default caption is the hint.
std::string TModuleClass::getInputlabelDefault(int i) const {
  return text(symbolAt(inputs, i), &TSymbol::getDefaultValue);
}
std::string TModuleClass::getInputCaptionDefault(int i) const { return text(symbolAt(inputs, i), &TSymbol::getHint); }
bool TModuleClass::isFirstInput(int i) const { return flag(symbolAt(inputs, i), &TSymbol::isFirst); }

std::string TModuleClass::getOutputName(int i) const { return text(symbolAt(outputs, i), &TSymbol::getSymbolId); }
std::string TModuleClass::getOutputCaptionDefault(int i) const { return text(symbolAt(outputs, i), &TSymbol::getHint); }
bool TModuleClass::isLastOutPut(int i) const { return flag(symbolAt(outputs, i), &TSymbol::isLast); }

std::string TModuleClass::getPropertyName(int i) const { return text(symbolAt(properties, i), &TSymbol::getSymbolId); }
std::string TModuleClass::getPropertyHint(int i) const { return text(symbolAt(properties, i), &TSymbol::getHint); }
std::string TModuleClass::getPropertyType(int i) const { return text(symbolAt(properties, i), &TSymbol::getValueType); }
std::string TModuleClass::getPropertySubType(int i) const {
  return text(symbolAt(properties, i), &TSymbol::getValueSubType);
}
// A property's value here is its symbol's default value, not its current value.
std::string TModuleClass::getPropertyValue(int i) const {
  return text(symbolAt(properties, i), &TSymbol::getDefaultValue);
}
// A property is visible when its symbol is explicit.
bool TModuleClass::isVisibleProperty(int i) const { return flag(symbolAt(properties, i), &TSymbol::isExplicit); }
bool TModuleClass::isUniqueProperty(int i) const { return flag(symbolAt(properties, i), &TSymbol::isUnique); }

}  // namespace kavrel
