/*
 * Builds one JSON object from a snapshot through TJsonWriter: the run's state and error lines, the
 * clock, the chain sizes and the transaction count, then one array per record class from
 * ParaCadaClaseDeRegistro. Each record is an object that starts with its name key and goes on with
 * the field table's keys in order. Table records also carry a Fields array of per-class objects.
 * The begin and end calls must stay paired as shown, or the document does not nest.
 */
#include "simulator/frontend/report_json.h"

#include <type_traits>

#include "simulator/frontend/json_writer.h"
#include "simulator/frontend/report_fields.h"

namespace kavrel {

namespace {

void Valor(TJsonWriter& w, const TValorCampo& v) {
  // std::visit calls the writer's value overload for whichever of int64_t, double, bool or string
  // the variant holds.
  std::visit([&w](const auto& x) { w.value(x); }, v);
}

template <typename R>
void Campos(TJsonWriter& w, const R& registro, std::span<const TCampo<R>> campos) {
  for (const TCampo<R>& c : campos) {
    w.key(c.nombre);
    Valor(w, c.leer(registro));
  }
}

}  // namespace

std::string ReportToJson(const TReport& r, std::string_view estado, const std::vector<std::string>& errores) {
  TJsonWriter w;
  w.beginObject();
  w.member("state", estado);
  w.key("errors");
  w.beginArray();
  for (const std::string& e : errores) w.value(e);
  w.endArray();
  w.member("END_TIME", r.getEND_TIME());
  w.member("START", r.getSTART());
  // CEC and FEC go out as their sizes, not as their transactions.
  w.member("CEC", r.getCEC().size());
  w.member("FEC", r.getFEC().size());
  w.member("TRANSACTIONS", r.getTransacionCount());

  ParaCadaClaseDeRegistro([&](const auto& clase) {
    using R = typename std::decay_t<decltype(clase)>::Registro;
    w.key(clase.lista);
    w.beginArray();
    for (const R& registro : (r.*clase.registros)()) {
      w.beginObject();
      w.key(clase.claveNombre);
      Valor(w, clase.nombre(registro));
      Campos(w, registro, clase.campos);
      // Tables and queue tables share TrTable, so both kinds get the Fields array.
      if constexpr (std::is_same_v<R, TrTable>) {
        w.key("Fields");
        w.beginArray();
        for (const TrTableField& f : registro.Fields) {
          w.beginObject();
          Campos(w, f, std::span<const TCampo<TrTableField>>(campos::kTableField));
          w.endObject();
        }
        w.endArray();
      }
      w.endObject();
    }
    w.endArray();
  });
  w.endObject();
  // The trailing newline ends the document with a line break.
  return w.str() + "\n";
}

}  // namespace kavrel
