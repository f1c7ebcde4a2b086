/*
 * Drives a test run of a macro class. compilarClase builds the class from its source lines and
 * fills editable rows for properties, inputs and outputs from its symbols. generar writes the
 * edited row values back into the symbols and generates the GPSS lines, which are then read
 * through allGeneratedText and symbolTable. log1_ records compilation; log2_ starts as a copy of
 * it and then records generation. generar needs a successful compilarClase first and answers
 * NoClass otherwise.
 */
#include "logicEngine/Macro/macro_tester_run.h"

#include <charconv>

#include "common/error.h"

namespace kavrel {

namespace {

// Spanish yes/no text for the symbol table's flag columns.
const char* yesNo(bool b) { return b ? "Si" : "No"; }

// The number before the TAB of a build failure, -1 when it is no valid
// non-negative number.
int leadingLine(const std::string& text) {
  int n = -1;
  // from_chars must consume the whole text. For example "12" gives 12, while "12a", "" and "-3"
  // all give -1.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 0) return -1;
  return n;
}

}  // namespace

void TMacroTesterRun::append(std::string& log, const std::string& line) {
  // The "\r\n" separator goes only between lines, never before the first.
  if (!log.empty()) log += "\r\n";
  log += line;
}

bool TMacroTesterRun::compilarClase(const std::vector<std::string>& lines) {
  log1_ = "Compilando Clase...";
  // Reset so that a line from an earlier failure is not reported again.
  faultyLine_ = -1;
  PModuleClass built;
  try {
    built = TModuleClass::create(env_, lines);
  } catch (const std::exception& e) {
    const std::string text = e.what();
    // A failure of the form "7\treason" sets faultyLine_ to 7 and logs only "reason".
    const size_t tab = text.find('\t');
    // A failure that names no line still tells its reason: the whole text.
    if (tab == std::string::npos) {
      append(log1_, text);
    } else {
      append(log1_, text.substr(tab + 1));
      faultyLine_ = leadingLine(text.substr(0, tab));
    }
    return false;
  }
  // The class is replaced only on success; a failed compile keeps the previous class.
  moduleClass_ = built;
  log1_ = "La compilación fue exitosa.";
  // Row 0 is the class name and has no symbol. generar skips it when configuring and reads its
  // value as the name.
  properties_.assign(1, TMacroTesterRow{"Nombre", "", nullptr});
  inputs_.clear();
  outputs_.clear();
  exec_.clear();
  nonExec_.clear();
  // The value types are compared exactly, so "Input" and "OutPut" must match in case. Non-explicit
  // symbols of other types get no row.
  for (const PSymbol& s : built->getSymbols()) {
    if (s->getValueType() == "Input") {
      inputs_.push_back({s->getSymbolId(), s->getValue(), s});
    } else if (s->getValueType() == "OutPut") {
      outputs_.push_back({s->getSymbolId(), s->getValue(), s});
    } else if (s->isExplicit()) {
      properties_.push_back(
          {s->getSymbolId() + "  :" + s->getValueType() + "(" + s->getValueSubType() + ")", s->getValue(), s});
    }
  }
  append(log1_, "Se han cargado correctamente las propiedades, entradas y salidas");
  append(log1_, "Antes de generar código debe completar los valores de las mismas.");
  log2_ = log1_;
  return true;
}

TMacroTesterRun::GenOutcome TMacroTesterRun::generar() {
  if (!moduleClass_) {
    log2_ = "La clase no esta creada, no es posible generar código";
    return GenOutcome::NoClass;
  }
  exec_.clear();
  nonExec_.clear();
  log2_ = "Configurando propiedades...";
  // Each step names the row it was at when a value is refused.
  const auto configure = [this](std::vector<TMacroTesterRow>& rows, size_t from, const std::string& failure,
                                bool outputs) {
    for (size_t i = from; i < rows.size(); ++i) {
      try {
        rows[i].symbol->setValue(rows[i].value);
        if (outputs) rows[i].checked ? rows[i].symbol->NextGenerated() : rows[i].symbol->NextNotGenerated();
      } catch (const std::exception&) {
        append(log2_, failure + rows[i].key);
        return false;
      }
    }
    return true;
  };
  if (!configure(properties_, 1, "Error al configurar propiedades durante o luego de la propiedad: ", false))
    return GenOutcome::Failed;
  append(log2_, "Configurando Entradas...");
  if (!configure(inputs_, 0, "Error al configurar entradas durante o luego de la entrada: ", false))
    return GenOutcome::Failed;
  append(log2_, "Configurando Salidas...");
  if (!configure(outputs_, 0, "Error al configurar salidas durante o luego de la salida: ", true))
    return GenOutcome::Failed;
  append(log2_, "Generando código GPSS...");
  try {
    // The name typed into row 0 is passed as the module name.
    moduleClass_->GenCode(properties_.front().value, exec_, nonExec_);
  } catch (const std::exception& e) {
    append(log2_, e.what());
    return GenOutcome::Failed;
  }
  append(log2_, "Generación de código GPSS exitosa.");
  return GenOutcome::Generated;
}

std::string TMacroTesterRun::allGeneratedText() const {
  std::string text;
  // Non-executable lines come first, then executable ones, each ending in "\n".
  for (const auto* lines : {&nonExec_, &exec_})
    for (const std::string& l : *lines) text += l + "\n";
  return text;
}

std::vector<std::array<std::string, 11>> TMacroTesterRun::symbolTable() const {
  std::vector<std::array<std::string, 11>> rows;
  // Before a successful compile the table is empty.
  if (!moduleClass_) return rows;
  for (const PSymbol& s : moduleClass_->getSymbols()) {
    // Columns: id, value, type, subtype, default, explicit, unique, next generated, first, last,
    // hint.
    rows.push_back({s->getSymbolId(), s->getValue(), s->getValueType(), s->getValueSubType(), s->getDefaultValue(),
                    yesNo(s->isExplicit()), yesNo(s->isUnique()), yesNo(s->NextWasGenerated()), yesNo(s->isFirst()),
                    yesNo(s->isLast()), s->getHint()});
  }
  return rows;
}

}  // namespace kavrel
