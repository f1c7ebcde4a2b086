/*
 * Turns the experiment page's typed fields into a checked request, and turns a finished experiment
 * result into the table rows, notes, status line and export file the page shows.
 * LeerCamposDeExperimento checks the fields in page order and stops at the first bad one,
 * reporting it through the error and field out-parameters. The result-side functions only read a
 * TResultadoDeExperimento. ExportarExperimento picks JSON or CSV text before handing it to the
 * atomic writer, and RutaDeExportacion supplies the extension a save dialog may have left off.
 */
#include "desktop/logic/experiment_form.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "common/atomic_file.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// A whole number in [minimo, maximo], blanks around it ignored.
std::optional<int32_t> Entero(const std::string& texto, int32_t minimo, int32_t maximo) {
  // The range is inclusive at both ends: with [1, 1000000], "0" and "1000001" fail and "1000000"
  // passes.
  const std::optional<int32_t> n = parseWholeInt(trim(texto));
  if (!n || *n < minimo || *n > maximo) return std::nullopt;
  return n;
}

// A real strictly between 0 and 1, with a decimal point or comma.
std::optional<double> Fraccion(const std::string& texto) {
  std::string t = trim(texto);
  // Commas become points before parsing, so "0,95" reads as 0.95.
  std::replace(t.begin(), t.end(), ',', '.');
  double x = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
  // Rejects an empty string, trailing characters such as "0.5x", and any value not strictly inside
  // (0, 1); 0, 1 and NaN all fail because the test is written as !(x > 0 && x < 1).
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !(x > 0 && x < 1)) return std::nullopt;
  return x;
}

}  // namespace

std::optional<TPedidoDeExperimento> LeerCamposDeExperimento(const TCamposDeExperimento& campos, std::string& error,
                                                            TCampoDeExperimento& campo) {
  // Records the field and message, then yields an empty optional; every failed check returns
  // through it, so campo and error are written only on failure.
  const auto falla = [&](TCampoDeExperimento c, const char* mensaje) {
    campo = c;
    error = mensaje;
    return std::nullopt;
  };
  TPedidoDeExperimento p;
  const std::optional<int32_t> replicaciones = Entero(campos.replicaciones, 1, 1000000);
  if (!replicaciones)
    return falla(TCampoDeExperimento::Replicaciones,
                 "La cantidad de réplicas debe ser un número entero entre 1 y 1000000.");
  // A blank warm-up means 0; a non-blank one must be a whole number of at least 0.
  const std::optional<int32_t> calentamiento =
      trim(campos.calentamiento).empty() ? std::optional<int32_t>(0) : Entero(campos.calentamiento, 0, INT32_MAX);
  if (!calentamiento)
    return falla(TCampoDeExperimento::Calentamiento,
                 "El calentamiento debe ser un número entero mayor o igual a cero (o quedar vacío).");
  // A blank START leaves p.experimento.start at TExperimento's default value; only a non-blank one
  // is checked, and it must be at least 1.
  if (!trim(campos.start).empty()) {
    const std::optional<int32_t> start = Entero(campos.start, 1, INT32_MAX);
    if (!start)
      return falla(TCampoDeExperimento::Start,
                   "El START debe ser un número entero mayor a cero, o quedar vacío para seguir el control del "
                   "programa.");
    p.experimento.start = *start;
  }
  const std::optional<int32_t> semilla = Entero(campos.semilla, 1, INT32_MAX);
  if (!semilla) return falla(TCampoDeExperimento::Semilla, "La semilla debe ser un número entero mayor a cero.");
  const std::optional<double> confianza = Fraccion(campos.confianza);
  if (!confianza)
    return falla(TCampoDeExperimento::Confianza, "La confianza debe estar entre 0 y 1 (por ejemplo 0.95).");
  const std::optional<int32_t> hilos = Entero(campos.hilos, 1, 4096);
  if (!hilos) return falla(TCampoDeExperimento::Hilos, "Los hilos deben ser un número entero entre 1 y 4096.");
  // The remaining values are copied only after every check has passed; any failure returns before
  // p leaves the function, so a half-filled request is never returned.
  p.experimento.replicaciones = *replicaciones;
  p.experimento.calentamiento = *calentamiento;
  // The seed was bounded to [1, INT32_MAX], so the unsigned cast keeps its value.
  p.experimento.semilla = static_cast<uint32_t>(*semilla);
  p.confianza = *confianza;
  p.hilos = *hilos;
  return p;
}

std::vector<std::vector<std::string>> FilasDeResultado(const std::vector<TFilaResumen>& resumen) {
  std::vector<std::vector<std::string>> filas;
  for (const TFilaResumen& f : resumen)
    filas.push_back({f.figura, std::to_string(f.n), TextoDeCifra(f.media), TextoDeCifra(f.desviacion),
                     TextoDeCifra(f.semiamplitud)});
  return filas;
}

std::vector<std::string> NotasDeResultado(const TResultadoDeExperimento& r) {
  // Notes come in a fixed order: errors, warnings, the cancellation line, each unfinished
  // replication followed by its indented errors, and then the notices.
  std::vector<std::string> l = r.errores;
  for (const std::string& a : r.advertencias) l.push_back(a);
  if (r.cancelado)
    l.push_back(fmt::format("Experimento cancelado: {} de {} réplicas ejecutadas.", r.replicas.size(),
                            r.experimento.replicaciones));
  for (const TReplica& x : r.replicas) {
    if (x.Terminada()) continue;
    l.push_back(fmt::format("Réplica {} ({}): no entra en el resumen.", x.indice, x.estado));
    for (const std::string& e : x.errores) l.push_back("    " + e);
  }
  for (const std::string& a : r.avisos) l.push_back(a);
  return l;
}

std::string EstadoDeResultado(const TResultadoDeExperimento& r) {
  if (!r.errores.empty()) return "El programa tiene errores: no se ejecutó ninguna réplica.";
  // Only finished replications count here, unlike the cancellation note, which counts all recorded
  // ones.
  const auto terminadas = std::count_if(r.replicas.begin(), r.replicas.end(), [](const TReplica& x) { return x.Terminada(); });
  return fmt::format("{} {} de {} réplicas terminadas.", r.cancelado ? "Cancelado:" : "Experimento finalizado:",
                     terminadas, r.experimento.replicaciones);
}

std::string RutaDeExportacion(const std::string& elegida, TFormatoDeExperimento formato) {
  const std::string_view extension = formato == TFormatoDeExperimento::Json ? ".json" : ".csv";
  // Checks the tail with strLike: for CSV, "datos" becomes "datos.csv", and "datos.json" becomes
  // "datos.json.csv".
  if (elegida.size() >= extension.size() && strLike(std::string_view(elegida).substr(elegida.size() - extension.size()), extension))
    return elegida;
  return elegida + std::string(extension);
}

bool ExportarExperimento(const TResultadoDeExperimento& r, TFormatoDeExperimento formato, const std::string& ruta,
                         std::string& error) {
  // JSON carries the settings, confidence, replications and summary; CSV carries the replications
  // only.
  const std::string texto = formato == TFormatoDeExperimento::Json
                                ? ExperimentoJson(r.experimento, r.confianza, r.replicas, r.resumen)
                                : ReplicasCsv(r.replicas);
  return EscribirArchivoAtomico(ruta, texto, error);
}

}  // namespace kavrel
