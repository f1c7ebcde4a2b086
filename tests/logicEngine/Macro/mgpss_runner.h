#pragma once

// Runs a few lines of MGPSS the way a class does: parse each line into an
// instruction, mark the first and last ones, then generate. Outputs stand
// for their own names unless a test gives them another value.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "fake_owner.h"
#include "logicEngine/Macro/instruction_factory.h"
#include "logicEngine/Macro/listed_values.h"
#include "logicEngine/Macro/mconfig.h"
#include "logicEngine/Macro/sna_table.h"

namespace kavrel::testing {

// The fields of a generated line in the fixed columns: label 0-14, block
// name 16-25, the op field 27-31, operands from 33 on (all trimmed); `ok`
// is false when the separating blanks are not where the layout puts them.
struct Columns {
  std::string label, block, op, operands;
  bool ok = false;
  bool operator==(const Columns& o) const {
    return label == o.label && block == o.block && op == o.op && operands == o.operands && ok == o.ok;
  }
};

inline Columns columnsOf(const std::string& line) {
  Columns c;
  auto field = [&](size_t from, size_t len) {
    return from < line.size() ? trim(line.substr(from, len)) : std::string();
  };
  c.label = field(0, 15);
  c.block = field(16, 10);
  c.op = field(27, 5);
  c.operands = field(33, std::string::npos);
  c.ok = line.size() >= 33 && line[15] == ' ' && line[26] == ' ' && line[32] == ' ';
  return c;
}

inline std::ostream& operator<<(std::ostream& os, const Columns& c) {
  return os << "{" << c.label << "|" << c.block << "|" << c.op << "|" << c.operands << (c.ok ? "" : " BAD") << "}";
}

class ShippedMacro : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mc_ = std::make_unique<Tmconfig>();
    mc_->init();
    mc_->Load(std::string(KAVREL_DATA_DIR) + "/gmacroconfig.gmcfg");
    snas_ = std::make_unique<TSNATable>();
    snas_->Create(mc_->getsnasList());
    listed_ = std::make_unique<TListedValues>();
    listed_->Create(mc_->getlistedvaluesList());
    env_ = std::make_unique<TMacroEnv>(TMacroEnv{*mc_, *snas_, *listed_});
  }
  static void TearDownTestSuite() {
    env_.reset();
    listed_.reset();
    snas_.reset();
    mc_.reset();
  }

  // Parses "NAME operands" lines into instructions of `owner`.
  std::vector<PMacroInstruction> parse(const std::vector<std::string>& lines) {
    std::vector<PMacroInstruction> out;
    for (const auto& line : lines) {
      size_t n = 0;
      while (n < line.size() && std::isalpha(static_cast<unsigned char>(line[n]))) ++n;
      out.push_back(CreateMacroInstruction(line.substr(0, n), &owner, *env_, n < line.size() ? line.substr(n + 1) : ""));
    }
    return out;
  }

  // Parses, marks first and last, names every output after itself, generates.
  void run(const std::vector<std::string>& lines, const std::string& pendingLabel = "") {
    auto mis = parse(lines);
    for (auto& mi : mis) {
      if (mi->setAsFirst()) break;
    }
    for (auto it = mis.rbegin(); it != mis.rend(); ++it) {
      if ((*it)->setAtLast()) break;
    }
    for (auto& s : owner.symbols) {
      if (s->getValueType() == "OutPut" && s->getValue().empty()) s->setValue(s->getSymbolId());
    }
    owner.SetNextLabel(pendingLabel);
    for (auto& mi : mis) mi->genCode();
  }

  std::string errorOf(const std::string& line) {
    try {
      FakeOwner fresh;
      std::swap(owner, fresh);
      parse({line});
    } catch (const Error& e) {
      return e.what();
    }
    return "(no error)";
  }

  FakeOwner owner;
  static std::unique_ptr<Tmconfig> mc_;
  static std::unique_ptr<TSNATable> snas_;
  static std::unique_ptr<TListedValues> listed_;
  static std::unique_ptr<TMacroEnv> env_;
};

inline std::unique_ptr<Tmconfig> ShippedMacro::mc_;
inline std::unique_ptr<TSNATable> ShippedMacro::snas_;
inline std::unique_ptr<TListedValues> ShippedMacro::listed_;
inline std::unique_ptr<TMacroEnv> ShippedMacro::env_;

}  // namespace kavrel::testing
