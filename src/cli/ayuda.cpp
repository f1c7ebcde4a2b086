/*
 * AyudaEnEspanol makes one formatter, fills it with every label pair of kRotulos, and hands it to
 * Traducir. Traducir walks the app and then each of its subcommands, recursively, giving each the
 * same shared formatter, the Spanish failure message, a Spanish help flag and renamed default
 * groups. Ranged option types, whose text the fixed table cannot match, get a label of their own
 * built by Rango, added to that shared formatter so it serves every level.
 */
#include "cli/ayuda.h"

#include <memory>
#include <string>

namespace kavrel::cli {

namespace {

// ORDER: the first text is the library's own, the second the one shown.
constexpr const char* kRotulos[][2] = {
    {"Usage", "Uso"},           {"OPTIONS", "OPCIONES"},     {"SUBCOMMAND", "SUBORDEN"},
    {"SUBCOMMANDS", "SUBÓRDENES"}, {"Positionals", "Argumentos"}, {"REQUIRED", "OBLIGATORIO"},
    {"Needs", "Requiere"},      {"Excludes", "Excluye"},     {"TEXT", "TEXTO"},
    {"INT", "ENTERO"},          {"UINT", "NATURAL"},         {"FLOAT", "REAL"},
    {"INT:POSITIVE", "ENTERO:POSITIVO"}, {"INT:NONNEGATIVE", "ENTERO:NO_NEGATIVO"},
};

// One wording per kind of failure; the library's detail follows it.
std::string MensajeDeFallo(const CLI::App* app, const CLI::Error& e) {
  // get_name gives the error's kind; a kind not listed below gets the general wording.
  const std::string tipo = e.get_name();
  const char* que = tipo == "RequiredError"     ? "falta un argumento obligatorio"
                    : tipo == "ExtrasError"     ? "argumentos que no se esperaban"
                    : tipo == "ConversionError" ? "un valor no tiene el tipo esperado"
                    : tipo == "ValidationError" ? "un valor no es válido"
                    : tipo == "ArgumentMismatch" ? "cantidad de valores incorrecta"
                    : tipo == "ExcludesError"   ? "opciones que se excluyen"
                    : tipo == "RequiresError"   ? "falta una opción requerida"
                                                : "la línea de órdenes no es válida";
  return app->get_name() + ": " + que + " (" + e.what() + ")\nEjecute con --help para más información.\n";
}

// "INT:INT in [1 - 4096]", the library's text for a ranged value, as
// "ENTERO en [1 - 4096]"; any other text as it is.
std::string Rango(const std::string& tipo) {
  // For "INT:INT in [1 - 4096]", en points at " in [", base becomes "INT" and then "ENTERO"
  // through kRotulos, and substr(en + 4) keeps "[1 - 4096]".
  const size_t en = tipo.find(" in [");
  if (en == std::string::npos) return tipo;
  std::string base = tipo.substr(0, tipo.find(':'));
  for (const auto& r : kRotulos)
    if (base == r[0]) base = r[1];
  return base + " en " + tipo.substr(en + 4);
}

void Traducir(CLI::App& app, const std::shared_ptr<CLI::Formatter>& formato) {
  app.formatter(formato);
  app.failure_message(MensajeDeFallo);
  app.set_help_flag("-h,--help", "Muestra esta ayuda y termina");
  if (app.get_group() == "Subcommands") app.group("Subórdenes");
  // The filter takes every option, so the ones the library added by itself are renamed too.
  for (CLI::Option* o : app.get_options([](const CLI::Option*) { return true; })) {
    if (o->get_group() == "Options") o->group("Opciones");
    if (const std::string tipo = o->get_type_name(); Rango(tipo) != tipo) formato->label(tipo, Rango(tipo));
  }
  for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) Traducir(*sub, formato);
}

}  // namespace

void AyudaEnEspanol(CLI::App& app) {
  auto formato = std::make_shared<CLI::Formatter>();
  for (const auto& r : kRotulos) formato->label(r[0], r[1]);
  Traducir(app, formato);
}

}  // namespace kavrel::cli
