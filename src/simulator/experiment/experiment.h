#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simulator/experiment/run_control.h"

// Experiments: a program run N times with disjoint random streams, and each
// figure of its final report summarized over the replications. Replication i
// starts the generator i * salto (mod 2^32) draws after the seed, so the
// results depend only on the program and the settings below, never on how
// many threads, processes or cluster tasks ran the replications.
namespace kavrel {

// The spacing of the replications' streams: floor(2^32 / golden ratio). The
// generator is linear congruential modulo 2^32, and two streams whose starts
// lie a multiple of 2^30 draws apart are the same numbers plus a constant
// (2^32 / N apart, replication N/2 replays replication 0). With an odd
// spacing, replications i < j < 2^30 lie (j - i) * salto apart, never such a
// multiple, and the golden ratio spreads the starts evenly over the period.
inline constexpr uint64_t kSaltoDorado = 2654435769u;

// What fixes an experiment's results.
struct TExperimento {
  int64_t replicaciones = 0;
  uint32_t semilla = 1;
  // One START of this count in place of the program's run control (START,
  // RESET, CLEAR, RMULT); without it every replication carries out the
  // program's own.
  std::optional<int32_t> start;
  // Terminations run before the first START, then the statistics cleared as
  // RESET does.
  int32_t calentamiento = 0;
  // The fingerprint of the program that ran (HuellaDePrograma).
  std::string programa{};
  uint64_t salto = kSaltoDorado;
  int64_t memoria = 0;  // ceiling on each replication's memory, bytes; 0 the engine's default
};

// One figure of a replication's final report, named "KIND ENTITY FIELD"
// ("FACILITY CAJA UTIL") or "END_TIME".
struct TFigura {
  std::string nombre;
  double valor = 0;
};

struct TReplica {
  int64_t indice = 0;
  std::string estado;  // "S_FIN", "S_STO" or "S_ERR_EXE"
  uint64_t sorteos = 0;  // random numbers the replication drew
  int32_t linea = -1;  // program line (from 0) where a run-time error stopped it
  std::vector<std::string> errores;
  std::vector<TFigura> figuras;
  // Only replications that ended normally enter the summary.
  bool Terminada() const { return estado == "S_FIN"; }
};

struct TFilaResumen {
  std::string figura;
  int64_t n = 0;
  double media = 0, desviacion = 0, semiamplitud = 0;  // NaN below two values
};

// A fingerprint of a program's text (its lines), 16 hexadecimal digits.
std::string HuellaDePrograma(const std::vector<std::string>& programa);

// Where replication `indice`'s stream starts, in draws after the seed.
uint64_t InicioDeReplica(const TExperimento& e, int64_t indice);

// The fewest draws between the starts of two of the experiment's
// replications (2^32 for a single one): a replication that draws more may
// draw numbers of another one.
uint64_t DistanciaMinimaEntreReplicas(const TExperimento& e);

// Replication `indice` of `programa` (its lines): its own facade and engine,
// carrying out the run control (ControlAEjecutar); its figures are those of
// the last START's report.
// A cancellation (may be null) stops it at its next step (S_STO).
TReplica CorrerReplica(const std::vector<std::string>& programa, const TExperimento& e, int64_t indice,
                       TCancelacion* cancelacion = nullptr);

// Replications [desde, hasta) on `hilos` worker threads, each with its own
// facade and engine, answered in index order. `avance` (may be empty) is
// called after each replication with the count done so far, from the worker
// that ran it, one call at a time. Once `cancelacion` (may be null) is
// cancelled, the replications running stop (S_STO) and those not begun are
// left out of the answer.
std::vector<TReplica> CorrerReplicas(const std::vector<std::string>& programa, const TExperimento& e, int64_t desde,
                                     int64_t hasta, int hilos, const std::function<void(int64_t)>& avance = {},
                                     TCancelacion* cancelacion = nullptr);

// The first replication of each slice of `k` equal parts of n (the last is
// n): slice i runs [Corte(n, k, i), Corte(n, k, i + 1)).
int64_t Corte(int64_t n, int64_t k, int64_t i);

// Mean, deviation and half-width of every figure over the replications that
// ended normally, taken in index order; figures in order of first appearance.
std::vector<TFilaResumen> Resumir(const std::vector<TReplica>& replicas, double confianza);

// A summary figure as printed: "0.000", or "-" for one that has no value (a
// deviation of one value).
std::string TextoDeCifra(double x);

// The summary as printed: a heading line, the table, then one line per
// replication that failed (named, not averaged).
std::vector<std::string> TextoResumen(const TExperimento& e, double confianza, const std::vector<TReplica>& replicas,
                                      const std::vector<TFilaResumen>& resumen);

// One warning per replication whose draws may have reached another
// replication's stream.
std::vector<std::string> AvisosDeSolape(const TExperimento& e, const std::vector<TReplica>& replicas);

// The experiment as JSON (its parameters, the summary and every replication)
// and the replications as CSV (one row each, one column per figure).
std::string ExperimentoJson(const TExperimento& e, double confianza, const std::vector<TReplica>& replicas,
                            const std::vector<TFilaResumen>& resumen);
std::string ReplicasCsv(const std::vector<TReplica>& replicas);

// Reads what ExperimentoJson wrote: the parameters, the confidence and the
// replications. On failure answers false with a Spanish reason in `error`.
bool LeerExperimentoJson(const std::string& texto, TExperimento& e, double& confianza,
                         std::vector<TReplica>& replicas, std::string& error);

// The replications found in several files of one experiment, in index
// order. Fails, naming them, on files of different experiments (naming the
// first setting or program fingerprint that differs), a replication found
// twice and replications missing.
bool UnirReplicas(const std::vector<std::pair<std::string, std::string>>& archivos, TExperimento& e, double& confianza,
                  std::vector<TReplica>& replicas, std::string& error);

// A Slurm job array of `tareas` tasks; task i runs slice i/tareas of the
// experiment with `cli` on `archivo` (absolute paths) and writes its
// replications to `carpeta`/parte_<i>.json.
struct TTrabajoSlurm {
  std::string cli, archivo, carpeta;
  int64_t tareas = 1;
  int hilos = 1;
  double confianza = 0.95;
};
std::string GuionSlurm(const TExperimento& e, const TTrabajoSlurm& t);

// The name of slice i's file in a Slurm folder.
std::string ArchivoDeParte(int64_t i);

}  // namespace kavrel
