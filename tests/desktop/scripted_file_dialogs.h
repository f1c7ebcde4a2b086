#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/logic/file_dialogs.h"

namespace kavrel {

// File dialogs answered from a script: each call takes the next queued
// answer (std::nullopt: cancelled); an empty queue cancels. Every call is
// recorded with its kind and the proposed name.
class TScriptedFileDialogs : public IFileDialogs {
 public:
  struct Call {
    bool save;
    TFileKind kind;
    std::string proposed;
  };

  void answerNext(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
  const std::vector<Call>& calls() const { return calls_; }

  std::optional<std::string> openFile(TFileKind kind) override { return next({false, kind, {}}); }
  std::optional<std::string> saveFile(TFileKind kind, const std::string& proposed) override {
    return next({true, kind, proposed});
  }

 private:
  std::optional<std::string> next(Call call) {
    calls_.push_back(std::move(call));
    if (answers_.empty()) return std::nullopt;
    auto a = std::move(answers_.front());
    answers_.pop_front();
    return a;
  }

  std::deque<std::optional<std::string>> answers_;
  std::vector<Call> calls_;
};

}  // namespace kavrel
