// kavrel-cli compile FILE.gps: compiles a GPSS program. The compiled program
// goes to standard output; the compiler's error and warning lines go to
// standard error exactly as the compiler writes them (CR LF ended).
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/salida.h"
#include "common/texto_fuente.h"
#include "simulator/frontend/simulator.h"

namespace kavrel::cli {

namespace {

int Compilar(const std::string& archivo) {
  std::string fuente, error;
  if (!LeerTextoFuente(archivo, fuente, error)) {
    Imprimir(stderr, "kavrel-cli: {}\n", error);
    return 2;
  }

  const TResultadoCompilacion r = CompilarPrograma(fuente);
  if (r.falloInesperado) {
    Imprimir(stderr, r.errores);
    return 1;
  }
  Imprimir(stdout, r.programa);
  Imprimir(stdout, "\r\n");
  SalidaCompleta(stdout);  // the program before the messages, on a shared terminal
  Imprimir(stderr, r.errores);
  Imprimir(stderr, r.warnings);
  return r.errores.empty() ? 0 : 1;
}

}  // namespace

std::pair<CLI::App*, Action> addCompileCommand(CLI::App& app) {
  CLI::App* sub = app.add_subcommand("compile", "Compila un programa GPSS y escribe el programa compilado");
  auto archivo = std::make_shared<std::string>();
  sub->add_option("FILE", *archivo, "Programa GPSS (.gps), UTF-8 o Latin-1")->required();
  return {sub, [archivo] { return Compilar(*archivo); }};
}

}  // namespace kavrel::cli
