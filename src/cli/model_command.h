#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpssModel/gpss_model.h"
#include "gpssModel/model_program.h"
#include "workspace/workspace.h"

// The model route of `run`, `generate` and `tessaro`: model files (".gmdl")
// are read as the desktop opens them (start-up, then the model facade reading
// the file through the model file factory), generated, and every error line
// names the module that wrote its line.
namespace kavrel::cli {

bool EsArchivoDeModelo(const std::string& archivo);

class TModeloDeArchivo {
 public:
  TModeloDeArchivo();
  ~TModeloDeArchivo();

  // Start-up, the file read and the generation. Messages go to standard
  // error; answers the exit code when the program cannot be had (2 the model
  // cannot be read, 1 its generation failed), 0 otherwise.
  int Abrir(const std::string& archivo);

  TgpssModel& modelo() { return *modelo_; }
  const TModelProgram& programa() const { return programa_; }

  // A compiler line "Error en linea     5 -> msg" (or "Error en linea: 5")
  // marks kind 3 with "msg" on the module that wrote program line 5 and
  // answers the line followed by " [" + that module's path + "]"; any other
  // line comes back as it is.
  std::string MarcarErrorDeCompilacion(const std::string& linea);

  // "kind path: messages" for every module that carries messages, in tree order.
  void EscribirMarcas(std::FILE* f) const;
  // "path: current|entry" for every module that shows counters, in tree order.
  void EscribirContadores(std::FILE* f) const;

 private:
  TWorkspace ws_;
  std::unique_ptr<TgpssModel> modelo_;
  TModelProgram programa_;
};

// The program to run: the lines of a program file (modelo null), or the
// program generated from the model file read into modelo, which needs a
// start above zero. Messages go to standard error; answers the exit code when
// there is no program, 0 otherwise.
int ProgramaAEjecutar(const std::string& archivo, std::optional<int32_t> start, TModeloDeArchivo* modelo,
                      std::vector<std::string>& lineas);

}  // namespace kavrel::cli
