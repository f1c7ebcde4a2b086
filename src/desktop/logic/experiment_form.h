#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/experiment/experiment_run.h"

namespace kavrel {

// The fields of the simulation window's experiment page, as typed.
struct TCamposDeExperimento {
  std::string replicaciones = "10";
  std::string calentamiento = "0";
  std::string start;  // empty: the program's own run control
  std::string semilla = "1";
  std::string confianza = "0.95";
  std::string hilos = "1";
};

// The field a message is about. ORDER EXPERIMENT FIELDS: as the page shows them.
enum class TCampoDeExperimento { Replicaciones = 0, Calentamiento, Start, Semilla, Confianza, Hilos };

// What the fields ask for.
struct TPedidoDeExperimento {
  TExperimento experimento;
  double confianza = 0.95;
  int hilos = 1;
};

// Reads the fields (blanks around a value are ignored). On the first field
// that is not valid answers nothing, with its Spanish message in `error` and
// the field in `campo`.
std::optional<TPedidoDeExperimento> LeerCamposDeExperimento(const TCamposDeExperimento& campos, std::string& error,
                                                            TCampoDeExperimento& campo);

// The results table: one row per summary figure, its cells in the order of
// kColumnasDeResultado.
inline constexpr const char* kColumnasDeResultado[] = {"Figura", "N", "Media", "Desv. est.", "Semiamplitud"};
std::vector<std::vector<std::string>> FilasDeResultado(const std::vector<TFilaResumen>& resumen);

// What the page tells beside the table, one line each: load errors, the
// compiler's warnings, a cancellation, each replication that did not end
// normally with its error lines, and possible stream overlaps.
std::vector<std::string> NotasDeResultado(const TResultadoDeExperimento& r);

// The one-line outcome under the progress bar.
std::string EstadoDeResultado(const TResultadoDeExperimento& r);

// Writes the experiment as JSON (its settings, summary and replications) or
// its replications as CSV, through the atomic writer. On failure answers
// false with the reason in `error`.
enum class TFormatoDeExperimento { Csv, Json };
// The name a save dialog chose, with the format's extension when it has
// none of it (any case): "Experimento.csv", "Experimento.json".
std::string RutaDeExportacion(const std::string& elegida, TFormatoDeExperimento formato);
bool ExportarExperimento(const TResultadoDeExperimento& r, TFormatoDeExperimento formato, const std::string& ruta,
                         std::string& error);

}  // namespace kavrel
