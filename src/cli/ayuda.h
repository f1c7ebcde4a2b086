#pragma once

#include <CLI/CLI.hpp>

namespace kavrel::cli {

// The texts the command-line library writes by itself, in the tool's
// language: the help and version flags, the headings and labels of every help
// page, and the messages of a command line that cannot be read. Call it once
// every option and subcommand has been added.
void AyudaEnEspanol(CLI::App& app);

}  // namespace kavrel::cli
