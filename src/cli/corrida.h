#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace kavrel {
class TReport;
class TReportManager;
class TSimulator;
}  // namespace kavrel

namespace kavrel::cli {

// Runs a loaded simulator for `start` terminations until the count reaches
// zero, no transaction is left, a run-time error occurs or a signal stops it;
// a stop is announced on standard error. A warm-up of `calentamiento`
// terminations (none for 0) comes first, ended by clearing the statistics as
// RESET does (the clock goes on); a warm-up that does not end normally ends
// the run. Then takes the final snapshot into `reportes`, prints its report on
// standard output unless `quiet` (flushed, so the report comes before any
// error lines) and answers the snapshot.
const TReport* CorrerHastaElFin(TSimulator& sim, int32_t calentamiento, int32_t start, bool quiet,
                                TReportManager& reportes);

// The --warmup option of `run` and `experiment`: terminations run before the
// statistics are cleared.
void AgregarCalentamiento(CLI::App& comando, int32_t& calentamiento);

// The lines that explain a run that ended in error: the facade's messages and
// the engine's error text.
std::vector<std::string> LineasDeError(const TSimulator& sim);

// The exit code of a run that ended in `estado`: 0 normal end, 4 stopped by a
// signal, 3 run-time error.
int CodigoDeSalida(int32_t estado);

}  // namespace kavrel::cli
