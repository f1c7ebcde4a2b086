// kavrel-cli: the headless front door to the compiler, the engine and the
// macro configuration. Exit codes: 0 success, 1 compile errors, 2 usage or
// file errors (output that could not be written included), 3 run-time errors,
// 4 run stopped by a signal.
#include <CLI/CLI.hpp>

#include <exception>
#include <utility>
#include <vector>

#include "cli/ayuda.h"
#include "cli/commands.h"
#include "cli/salida.h"
#include "common/large_stack.h"
#include "common/version.h"
#include "workspace/data_files.h"
#include "workspace/user_data.h"
#include "workspace/workspace.h"

namespace {

int Ejecutar(int argc, char** argv) {
  using kavrel::cli::Action;
  CLI::App app{"Herramienta de línea de órdenes de Kavrel", "kavrel-cli"};
  app.set_version_flag("--version", std::string("kavrel-cli ") + kavrel::kVersion, "Muestra la versión y termina");
  app.require_subcommand(0, 1);

  // Each subcommand: its CLI11 node and the action it returns.
  std::vector<std::pair<CLI::App*, Action>> commands;
  commands.push_back(kavrel::cli::addConfigCommand(app));
  commands.push_back(kavrel::cli::addCompileCommand(app));
  commands.push_back(kavrel::cli::addRunCommand(app));
  commands.push_back(kavrel::cli::addClassesCommand(app));
  commands.push_back(kavrel::cli::addGenerateCommand(app));
  commands.push_back(kavrel::cli::addTessaroCommand(app));
  // `model edit` before the rest of the `model` group, whose action answers
  // for the group's other subcommands.
  commands.push_back(kavrel::cli::addModelEditCommand(app));
  commands.push_back(kavrel::cli::addModelCommand(app));
  commands.push_back(kavrel::cli::addModuleCommand(app));
  commands.push_back(kavrel::cli::addExperimentCommand(app));
  commands.push_back(kavrel::cli::addExperimentMergeCommand(app));
  kavrel::cli::AyudaEnEspanol(app);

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
    if (!sub->parsed()) continue;
    // The first start copies the shipped classes into the user's data folder,
    // a later version's start adds its new ones; the copy is what every
    // command reads. Only the additions are told here: the commands that
    // write the store report a copy that could not be made.
    const kavrel::TDataFiles files = kavrel::TDataFiles::standard();
    const auto user = kavrel::PrepareUserClasses(files.findShipped(kavrel::TWorkspace::kClassesFile), files.userDir());
    if (!user.added.empty()) kavrel::cli::Imprimir(stderr, "kavrel-cli: {}\n", kavrel::UserClassesNotice(user));
    return action();
  }
  kavrel::cli::Imprimir(stdout, app.help());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using kavrel::cli::Imprimir;
  using kavrel::cli::SalidaCompleta;
  int rc;
  try {
    // Models nested thousands of levels deep are read, generated and saved
    // by recursion: the commands run with room for it.
    rc = kavrel::RunWithLargeStack([&] { return Ejecutar(argc, argv); });
  } catch (const std::exception& e) {
    Imprimir(stderr, "kavrel-cli: error inesperado: {}\n", e.what());
    rc = 2;
  }
  // Output that did not arrive is a failure, whatever the command did.
  if (!SalidaCompleta(stdout)) {
    Imprimir(stderr, "kavrel-cli: no se pudo escribir la salida estándar\n");
    rc = 2;
  }
  if (!SalidaCompleta(stderr)) rc = 2;
  return rc;
}
