#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kavrel {

// What a problem of a model is about. ORDER PROBLEM KINDS: the enumerator
// indexes kProblemKindCaptions, and the list keeps its rows in this order.
enum class TProblemKind : int {
  Load = 0,        // something the model file held that could not be kept as it was
  RefusedValue,    // the last value typed for a module's property that the module refused
  Generation,      // the program could not be generated
  UnlinkedOutput,  // an output leading nowhere
  Compile,         // the compiler's errors on the last program compiled
  RunTime,         // the engine's error that ended the last run
};
inline constexpr int kProblemKindCount = 6;
// ORDER PROBLEM KINDS
inline constexpr const char* kProblemKindCaptions[kProblemKindCount] = {
    "Carga", "Valor rechazado", "Generación", "Salida sin conectar", "Compilación", "Ejecución"};

inline const char* problemKindCaption(TProblemKind kind) { return kProblemKindCaptions[static_cast<int>(kind)]; }

struct TProblem {
  TProblemKind kind = TProblemKind::Load;
  std::string text;
  int moduleID = -1;  // -1: the model as a whole
  std::string path;   // the module's path ("Modelo/Atencion/Caja"); "" without a module
  std::string key;    // the property a refused value was meant for
  bool operator==(const TProblem&) const = default;
};

// The problems one model has, as the core found them: rows grouped by kind
// in the order of TProblemKind, each kind's rows in the order they came.
// Whoever finds them replaces a whole kind at once (what one generation,
// compile or run found), except the refused values, kept one per module
// until the property is given a value the module takes. The listener hears
// each change of the rows, and nothing when a replacement changed nothing.
class TModelProblems {
 public:
  const std::vector<TProblem>& rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }
  std::vector<TProblem> ofKind(TProblemKind kind) const;
  void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

  // Every row of the kind becomes `rows` (whose kind is set to it).
  void replaceKind(TProblemKind kind, std::vector<TProblem> rows);
  // Module id refused `text` for property key: its earlier refusal, of any
  // property, is replaced.
  void refused(int id, const std::string& path, const std::string& key, const std::string& text);
  // Module id took a value for property key: a refusal of that key goes.
  void accepted(int id, const std::string& key);
  // The modules as they are now: `pathOf` answers a module's path, or
  // nothing when the module is gone, whose rows then go.
  void followModules(const std::function<bool(int id, std::string& path)>& pathOf);
  // Every row becomes one of `rows`, grouped by kind.
  void reset(std::vector<TProblem> rows = {});

 private:
  void set(std::vector<TProblem> rows);

  std::vector<TProblem> rows_;
  std::function<void()> listener_;
};

}  // namespace kavrel
