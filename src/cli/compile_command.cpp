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
#include "simulator/compiler/editor.h"

namespace kavrel::cli {

namespace {

bool EsUtf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c >= 0xE0 && c <= 0xEF) n = 2;
    else if (c >= 0xF0 && c <= 0xF4) n = 3;
    else return false;
    if (i + n >= s.size() && n > 0) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// The source as UTF-8: a UTF-8 text (with or without its byte-order mark) is
// kept, anything else is read as Latin-1.
std::string TextoFuente(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (EsUtf8Valido(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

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
