#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kavrel {

// What an edit of a model answers, whoever made it (a diagram gesture, the
// inspector, a class operation, a script line). The model never shows it:
// the caller does, an error in an error dialog titled with the catalogue key
// of errorTitleKey(code).
enum class EditCode {
  Done,         // the model changed (or the operation needed no change to succeed)
  NothingDone,  // nothing to act on, or a question answered no: no change, no error
  InvalidData,  // a value the model refuses; the property keeps its value
  NotValid,     // the edit breaks a rule of the model; nothing changed
  Failed,       // the edit could not be carried out; nothing changed
};

// ORDER: one row per EditCode, in its order.
inline const char* errorTitleKey(EditCode code) {
  static const char* const keys[] = {"", "", "DLG_ERROR_ON_DATA", "DLG_ERROR_ON_VALIDATE", "DLG_ERROR"};
  return keys[static_cast<int>(code)];
}

struct [[nodiscard]] TEditResult {
  EditCode code = EditCode::Done;
  // Why it failed; empty for Done and NothingDone.
  std::string message;
  // What the user should know although nothing failed (a value given that
  // was taken and replaced by a free variant, a step skipped).
  std::vector<std::string> notices;
  // The module the edit made or acted on, when there is one; -1 otherwise.
  int id = -1;

  bool ok() const { return code == EditCode::Done || code == EditCode::NothingDone; }

  static TEditResult done(int id = -1) { return {EditCode::Done, {}, {}, id}; }
  static TEditResult nothing(std::string notice = {}) {
    TEditResult r{EditCode::NothingDone, {}, {}, -1};
    if (!notice.empty()) r.notices.push_back(std::move(notice));
    return r;
  }
  static TEditResult error(EditCode code, std::string message) { return {code, std::move(message), {}, -1}; }
};

}  // namespace kavrel
