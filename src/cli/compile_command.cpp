// kavrel-cli compile FILE.gps: compiles a GPSS program. The compiled program
// goes to standard output; the compiler's error and warning lines go to
// standard error exactly as the compiler writes them (CR LF ended).
#include <fmt/core.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/texto_fuente.h"
#include "simulator/compiler/editor.h"

namespace kavrel::cli {

namespace {

int Compilar(const std::string& archivo) {
  std::error_code ec;
  if (std::filesystem::is_directory(archivo, ec)) {
    fmt::print(stderr, "kavrel-cli compile: \"{}\" es una carpeta, no un programa GPSS\n", archivo);
    return 2;
  }
  std::ifstream in(archivo, std::ios::binary);
  if (!in) {
    fmt::print(stderr, "kavrel-cli compile: no se pudo abrir el archivo \"{}\"\n", archivo);
    return 2;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    fmt::print(stderr, "kavrel-cli compile: no se pudo leer el archivo \"{}\"\n", archivo);
    return 2;
  }

  auto editor = std::make_unique<TEditor>();
  TResultadoCompilacion r = editor->Compilar(TextoFuente(std::move(bytes)));
  if (r.falloInesperado) {
    fmt::print(stderr, "{}", r.errores);
    return 1;
  }
  fmt::print(stdout, "{}\r\n", r.programa);
  std::fflush(stdout);
  fmt::print(stderr, "{}{}", r.errores, r.warnings);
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
