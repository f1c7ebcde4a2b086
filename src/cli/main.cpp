// kavrel-cli: the headless front door to the compiler, the engine and the
// macro configuration. Exit codes: 0 success, 1 compile errors, 2 usage or
// file errors, 3 run-time errors.
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <utility>
#include <vector>

#include "cli/commands.h"
#include "common/version.h"

int main(int argc, char** argv) {
  using kavrel::cli::Action;
  CLI::App app{"Kavrel command-line tool", "kavrel-cli"};
  app.set_version_flag("--version", std::string("kavrel-cli ") + kavrel::kVersion);
  app.require_subcommand(0, 1);

  // Each subcommand: its CLI11 node and the action it returns.
  std::vector<std::pair<CLI::App*, Action>> commands;
  commands.push_back(kavrel::cli::addConfigCommand(app));
  commands.push_back(kavrel::cli::addCompileCommand(app));
  commands.push_back(kavrel::cli::addRunCommand(app));
  commands.push_back(kavrel::cli::addClassesCommand(app));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  for (auto& [sub, action] : commands) {
    if (sub->parsed()) return action();
  }
  fmt::print("{}", app.help());
  return 0;
}
