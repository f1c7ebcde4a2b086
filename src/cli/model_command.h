#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The model route of `run` and `generate`: model files (".gmdl") are read
// over the system classes of start-up, generated, and run through the
// simulator facade; every error line names the module that wrote its line.
namespace kavrel::cli {

bool EsArchivoDeModelo(const std::string& archivo);

struct ModelRunOptions {
  std::string archivo;
  std::optional<int32_t> start;
  uint32_t semilla = 1;
  bool quiet = false;
};

int RunModel(const ModelRunOptions& o);

}  // namespace kavrel::cli
