/*
 * Turns a snapshot into long-format CSV with one value per row. Fila writes each row, quoting the
 * name and value cells through Celda. Campos runs a record class's field table through Fila.
 * ReportToCsv writes the header and the two clock rows, then takes each record class from
 * ParaCadaClaseDeRegistro and adds each table's classes under names built from the table's name.
 */
#include "simulator/frontend/report_csv.h"

#include <fmt/format.h>

#include <type_traits>

#include "simulator/frontend/report_fields.h"

namespace kavrel {

namespace {

// A cell quoted when it holds a separator, a quote or a line end.
std::string Celda(const std::string& s) {
  // A text with no comma, quote, CR or LF goes out as it is. Otherwise each quote is doubled and
  // the whole is wrapped in quotes, so a"b becomes "a""b".
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string Texto(const TValorCampo& v) {
  // Reals print in fmt's default form and Booleans as 1 or 0; integers and texts go through
  // ComoTexto.
  if (const auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "1" : "0";
  return ComoTexto(v);
}

void Fila(std::string& out, std::string_view tipo, const std::string& nombre, std::string_view campo,
          const std::string& valor) {
  // Only the name and value cells are quoted, because tipo and campo come from fixed strings and
  // field tables.
  out += fmt::format("{},{},{},{}\n", tipo, Celda(nombre), campo, Celda(valor));
}

template <typename R>
void Campos(std::string& out, std::string_view tipo, const std::string& nombre, const R& registro,
            std::span<const TCampo<R>> campos) {
  for (const TCampo<R>& c : campos) Fila(out, tipo, nombre, c.nombre, Texto(c.leer(registro)));
}

}  // namespace

std::string ReportToCsv(const TReport& r) {
  std::string out = "tipo,nombre,campo,valor\n";
  Fila(out, "REPORT", "", "END_TIME", std::to_string(r.getEND_TIME()));
  Fila(out, "REPORT", "", "START", std::to_string(r.getSTART()));
  ParaCadaClaseDeRegistro([&](const auto& clase) {
    using R = typename std::decay_t<decltype(clase)>::Registro;
    // The member pointer picks the TReport getter for this class's list.
    for (const R& registro : (r.*clase.registros)()) {
      const std::string nombre = ComoTexto(clase.nombre(registro));
      Campos(out, clase.tipo, nombre, registro, clase.campos);
      if constexpr (std::is_same_v<R, TrTable>) {
        // Classes are numbered from 1 in the order of Fields, so a table T gives rows named "T
        // CLASE 1", "T CLASE 2" and so on. Queue tables are TrTable too, so they get the same rows
        // under tipo QTABLE.
        int n = 0;
        for (const TrTableField& f : registro.Fields)
          Campos(out, clase.tipo, nombre + " CLASE " + std::to_string(++n), f,
                 std::span<const TCampo<TrTableField>>(campos::kTableField));
      }
    }
  });
  return out;
}

}  // namespace kavrel
