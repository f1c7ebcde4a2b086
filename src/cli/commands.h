#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <utility>

namespace kavrel::cli {

// A subcommand registers its options on `app` and returns the action to run
// when it was chosen; the action returns the process's exit code
// (0 success, 1 compile errors, 2 usage or file errors, 3 run-time errors,
// 4 run stopped by a signal). Output goes through Imprimir (salida.h), so that
// a write that fails never throws; main checks the streams at the end.
using Action = std::function<int()>;

std::pair<CLI::App*, Action> addConfigCommand(CLI::App& app);
std::pair<CLI::App*, Action> addCompileCommand(CLI::App& app);
std::pair<CLI::App*, Action> addRunCommand(CLI::App& app);
std::pair<CLI::App*, Action> addClassesCommand(CLI::App& app);
std::pair<CLI::App*, Action> addGenerateCommand(CLI::App& app);
std::pair<CLI::App*, Action> addTessaroCommand(CLI::App& app);
std::pair<CLI::App*, Action> addModelCommand(CLI::App& app);
std::pair<CLI::App*, Action> addModuleCommand(CLI::App& app);
// The `model` group, made when missing.
CLI::App& ModelGroup(CLI::App& app);
// `model edit`, under the `model` group.
std::pair<CLI::App*, Action> addModelEditCommand(CLI::App& app);
std::pair<CLI::App*, Action> addExperimentCommand(CLI::App& app);
std::pair<CLI::App*, Action> addExperimentMergeCommand(CLI::App& app);

// --max-memory SIZE on `sub` (`run`, `experiment`): the ceiling on the memory
// of each run, `que` ("corrida", "réplica"), in bytes, with the suffixes K, M,
// G (powers of 1024); 0 when not given, the engine's default.
void addMaxMemoryOption(CLI::App& sub, int64_t& bytes, const char* que);

}  // namespace kavrel::cli
