#pragma once

#include <memory>
#include <string>

#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

// A model file opened for a command line order: start-up, the model file
// factory over the system classes, and the model's facade.
namespace kavrel::cli {

struct ModeloAbierto {
  ModeloAbierto();
  TWorkspace ws;
  std::unique_ptr<TSystemModelFactory> factory;
  std::unique_ptr<TgpssModel> model;
};

// Start-up and, unless archivo is empty, the model read. Prints why it could
// not (prefixed with `orden`) and answers the exit code: 2 for a start-up or
// a model that cannot be read, as `run` does; 0 when the model is open. A
// model read with adaptations prints them and is open.
int AbrirModelo(ModeloAbierto& m, const std::string& archivo, const std::string& orden);
// Saves atomically; prints why not and answers 2, else 0.
int GuardarModelo(ModeloAbierto& m, const std::string& archivo, const std::string& orden);

}  // namespace kavrel::cli
