#pragma once

#include <array>
#include <string>
#include <vector>

#include "logicEngine/Macro/macro_env.h"
#include "logicEngine/Macro/module_class.h"

namespace kavrel {

// One row of the test bench's tables: the shown key, the test value and the
// symbol the value goes to (none for the row "Nombre").
struct TMacroTesterRow {
  std::string key;
  std::string value;
  PSymbol symbol;
  bool checked = false;  // outputs only: the target was already generated
};

// The headings of the symbol table window, in column order.
inline constexpr std::array<const char*, 11> kSymbolTableHeadings = {
    "Indentificador", "Valor", "Tipo", "Clase", "Por Omisión", "Explicito",
    "Unico",          "Transfiere", "Primero", "Ultimo", "Ayuda"};

// What the class code test bench does with the code, without a window:
// building the class code ("Crear Clase") with its tables and build log, and
// configuring the test values and generating one module ("Generar") with its
// log. Log lines are joined by CR LF; the window shows these texts as they are.
class TMacroTesterRun {
 public:
  explicit TMacroTesterRun(const TMacroEnv& env) : env_(env) {}

  // Builds a new class code object from `lines`. On failure answers false,
  // keeps the previous class code and logs the reason; faultyLine() then
  // answers the first faulty source line, or -1 when the message names none.
  // On success the tables are filled afresh and log 2 starts as a copy of log 1.
  bool compilarClase(const std::vector<std::string>& lines);
  int faultyLine() const { return faultyLine_; }

  enum class GenOutcome { NoClass, Failed, Generated };
  // Gives every row's value to its symbol, marks outputs by their check box
  // and generates the module named by the row "Nombre". Log 2 holds the run.
  GenOutcome generar();

  const PModuleClass& moduleClass() const { return moduleClass_; }
  // Row 0 of the properties is "Nombre" (the module name).
  std::vector<TMacroTesterRow>& properties() { return properties_; }
  std::vector<TMacroTesterRow>& inputs() { return inputs_; }
  std::vector<TMacroTesterRow>& outputs() { return outputs_; }
  const std::vector<std::string>& execLines() const { return exec_; }
  const std::vector<std::string>& nonExecLines() const { return nonExec_; }
  // The text "Copiar Todo " puts on the clipboard: non-executable lines, then executable ones.
  std::string allGeneratedText() const;

  const std::string& buildLog() const { return log1_; }
  const std::string& generationLog() const { return log2_; }
  // Logs a file operation in the build log.
  void logBuild(const std::string& line) { append(log1_, line); }

  // One row per symbol of the built class code, in symbol order, under
  // kSymbolTableHeadings; empty without a built class code.
  std::vector<std::array<std::string, 11>> symbolTable() const;

 private:
  static void append(std::string& log, const std::string& line);

  const TMacroEnv& env_;
  PModuleClass moduleClass_;
  std::vector<TMacroTesterRow> properties_, inputs_, outputs_;
  std::vector<std::string> exec_, nonExec_;
  std::string log1_, log2_;
  int faultyLine_ = -1;
};

}  // namespace kavrel
