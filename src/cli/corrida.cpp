/*
 * Registers the options that `run` and `experiment` share, the warm-up count and the per-run
 * memory ceiling, and turns a run's final state into the process exit code.
 */
#include "cli/corrida.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/salida.h"
#include "common/message_catalogue.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

void AgregarCalentamiento(CLI::App& comando, int32_t& calentamiento) {
  comando
      .add_option("--warmup", calentamiento,
                  "Calentamiento: terminaciones que se ejecutan, sin reporte, antes del primer START; después "
                  "las estadísticas se reinician como con RESET (el reloj sigue)")
      ->check(CLI::NonNegativeNumber);
}

void addMaxMemoryOption(CLI::App& sub, int64_t& bytes, const char* que) {
  // The transform turns "512M" into bytes before the range check runs, so 0 or a negative size is
  // refused and the default 0 can only mean "not given".
  sub.add_option("--max-memory", bytes,
                 fmt::format("Techo de la memoria de cada {} (por ejemplo 512M o 4G; por defecto, la mitad de la "
                             "memoria física); al alcanzarlo termina con el error de ejecución \"Memoria insuficiente\"",
                             que))
      ->option_text("SIZE")
      ->transform(CLI::AsSizeValue(false))
      ->check(CLI::Range(int64_t{1}, INT64_MAX));
}

// Any state other than S_FIN and S_STO counts as a run-time error and gives 3.
int CodigoDeSalida(int32_t estado) { return estado == S_FIN ? 0 : estado == S_STO ? 4 : 3; }

}  // namespace kavrel::cli
