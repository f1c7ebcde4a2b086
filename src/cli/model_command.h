#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The model route of `run` and `generate`: model files (".gmdl") are read
// over the system classes of start-up, generated, and run through the
// simulator facade; every error line names the module that wrote its line.
namespace kavrel {
struct TModelProgram;
}

namespace kavrel::cli {

bool EsArchivoDeModelo(const std::string& archivo);

struct ModelRunOptions {
  std::string archivo;
  std::optional<int32_t> start;
  uint32_t semilla = 1;
  bool quiet = false;
};

int RunModel(const ModelRunOptions& o);

// Start-up, then the model's program; the messages go to standard error.
// Answers the exit code when the program cannot be had, 0 otherwise.
int ProgramaDelModelo(const std::string& archivo, TModelProgram& programa);

// An error line "Error en linea     5 -> ..." (or "Error en linea: 5") with
// the path of the module that wrote program line 5 appended.
std::string ConRuta(const std::string& linea, const TModelProgram& programa);

}  // namespace kavrel::cli
