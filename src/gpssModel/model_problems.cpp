/*
 * Keeps a model's problem rows grouped by kind in TProblemKind order and changes them only through
 * set, which stores the new list and calls the listener only when it differs from the old one.
 * reset sorts whole lists stably by kind. replaceKind, refused and accepted go through Rebuilt,
 * which drops the matching rows and puts the new ones at the end of their kind's group.
 * followModules rewrites or drops rows by module.
 */
#include "gpssModel/model_problems.h"

#include <algorithm>

#include "common/text_utils.h"

namespace kavrel {

namespace {

// The rows without those `drop` picks, with `added` at the end of their kind's group.
std::vector<TProblem> Rebuilt(const std::vector<TProblem>& rows, const std::function<bool(const TProblem&)>& drop,
                              TProblemKind kind, std::vector<TProblem> added) {
  std::vector<TProblem> out;
  out.reserve(rows.size() + added.size());
  for (const TProblem& p : rows)
    if (!drop(p)) out.push_back(p);
  for (TProblem& p : added) p.kind = kind;
  // at is the first row of a later kind. For kinds Load, Compile and added RefusedValue rows, they
  // go just before Compile. This relies on the rows already being grouped, and an empty added
  // inserts nothing.
  const auto at = std::find_if(out.begin(), out.end(), [kind](const TProblem& p) { return p.kind > kind; });
  out.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  return out;
}

}  // namespace

std::vector<TProblem> TModelProblems::ofKind(TProblemKind kind) const {
  std::vector<TProblem> out;
  std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(out), [kind](const TProblem& p) { return p.kind == kind; });
  return out;
}

void TModelProblems::set(std::vector<TProblem> rows) {
  // Rows compare field by field, so an equal list keeps the listener silent.
  if (rows == rows_) return;
  rows_ = std::move(rows);
  if (listener_) listener_();
}

void TModelProblems::reset(std::vector<TProblem> rows) {
  // The sort is stable so each kind keeps the order its rows came in.
  std::stable_sort(rows.begin(), rows.end(), [](const TProblem& a, const TProblem& b) { return a.kind < b.kind; });
  set(std::move(rows));
}

void TModelProblems::replaceKind(TProblemKind kind, std::vector<TProblem> rows) {
  set(Rebuilt(rows_, [kind](const TProblem& p) { return p.kind == kind; }, kind, std::move(rows)));
}

void TModelProblems::refused(int id, const std::string& path, const std::string& key, const std::string& text) {
  // Every RefusedValue row of the module goes whatever its key, so the module keeps just the new
  // refusal.
  const auto ofModule = [id](const TProblem& p) { return p.kind == TProblemKind::RefusedValue && p.moduleID == id; };
  set(Rebuilt(rows_, ofModule, TProblemKind::RefusedValue, {{TProblemKind::RefusedValue, text, id, path, key}}));
}

void TModelProblems::accepted(int id, const std::string& key) {
  const auto refusal = [id, &key](const TProblem& p) {
    // Keys are matched with strLike, and only a refusal of this module and key is dropped.
    return p.kind == TProblemKind::RefusedValue && p.moduleID == id && strLike(p.key, key);
  };
  set(Rebuilt(rows_, refusal, TProblemKind::RefusedValue, {}));
}

void TModelProblems::followModules(const std::function<bool(int id, std::string& path)>& pathOf) {
  std::vector<TProblem> now;
  for (const TProblem& p : rows_) {
    TProblem q = p;
    // Rows of the whole model (moduleID -1) stay as they are; pathOf may rewrite q.path in place.
    if (q.moduleID >= 0 && !pathOf(q.moduleID, q.path)) continue;
    now.push_back(std::move(q));
  }
  set(std::move(now));
}

}  // namespace kavrel
