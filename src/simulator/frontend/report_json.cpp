#include "simulator/frontend/report_json.h"

#include "simulator/frontend/json_writer.h"

namespace kavrel {

namespace {

// Tables and queue tables share the record layout; only the name's key differs.
void Tabla(TJsonWriter& w, const TrTable& t, std::string_view claveNombre) {
  w.beginObject();
  w.member(claveNombre, t.TABLE_NAME);
  w.member("MEDIA", t.MEDIA);
  w.member("DESVIACION_ESTANDAR", t.DESVIACION_ESTANDAR);
  w.member("MEDIA_OVERFLOW", t.MEDIA_OVERFLOW);
  w.member("DESVIACION_ESTANDAR_OVERFLOW", t.DESVIACION_ESTANDAR_OVERFLOW);
  w.member("CANTIDAD_DE_VALORES_TABULADOS", t.CANTIDAD_DE_VALORES_TABULADOS);
  w.member("VALOR_MAXIMO_TABULADO", t.VALOR_MAXIMO_TABULADO);
  w.member("RETRY", t.RETRY.size());
  w.key("Fields");
  w.beginArray();
  for (const TrTableField& f : t.Fields) {
    w.beginObject();
    w.member("INTERVALO_INI", f.INTERVALO_INI);
    w.member("FRECUENCIA", f.FRECUENCIA);
    w.member("PORCENTAJE", f.PORCENTAJE);
    w.member("PORCENTAJE_ACUMULADO", f.PORCENTAJE_ACUMULADO);
    w.endObject();
  }
  w.endArray();
  w.endObject();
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
  w.member("CEC", r.getCEC().size());
  w.member("FEC", r.getFEC().size());
  w.member("TRANSACTIONS", r.getTransacionCount());

  w.key("facilities");
  w.beginArray();
  for (const TrFacility& f : r.getFacilities()) {
    w.beginObject();
    w.member("FACILITY_NAME", f.FACILITY_NAME);
    w.member("ENTRIES", f.ENTRIES);
    w.member("UTIL", f.UTIL);
    w.member("AVE_TIME", f.AVE_TIME);
    w.member("AVAILABLE", f.AVAILABLE);
    w.member("OWNER", f.OWNER ? f.OWNER->ID : 0);
    w.member("PEND", f.PEND.size());
    w.member("INTER", f.INTER.size());
    w.member("RETRY", f.RETRY.size());
    w.member("DELAY", f.DELAY.size());
    w.endObject();
  }
  w.endArray();

  w.key("queues");
  w.beginArray();
  for (const TrQueue& q : r.getQueues()) {
    w.beginObject();
    w.member("QUEUE_NAME", q.QUEUE_NAME);
    w.member("MAX", q.MAX);
    w.member("CONT", q.CONT);
    w.member("ENTRIES", q.ENTRIES);
    w.member("ENTRIES_0", q.ENTRIES_0);
    w.member("AVE_CONT", q.AVE_CONT);
    w.member("AVE_TIME", q.AVE_TIME);
    w.member("AVE_TIME_0", q.AVE_TIME_0);
    w.member("RETRY", q.RETRY.size());
    w.member("ONQUEUE", q.ONQUEUE.size());
    w.endObject();
  }
  w.endArray();

  w.key("storages");
  w.beginArray();
  for (const TrStorage& s : r.getStorages()) {
    w.beginObject();
    w.member("STORAGE_NAME", s.STORAGE_NAME);
    w.member("CAP", s.CAP);
    w.member("REMAIN", s.REMAIN);
    w.member("MIN", s.MIN);
    w.member("MAX", s.MAX);
    w.member("ENTRIES", s.ENTRIES);
    w.member("AVAILABLE", s.AVAILABLE);
    w.member("AVE_C", s.AVE_C);
    w.member("UTIL", s.UTIL);
    w.member("RETRY", s.RETRY.size());
    w.member("DELAY", s.DELAY.size());
    w.endObject();
  }
  w.endArray();

  w.key("tables");
  w.beginArray();
  for (const TrTable& t : r.getTables()) Tabla(w, t, "TABLE_NAME");
  w.endArray();
  w.key("qtables");
  w.beginArray();
  for (const TrTable& t : r.getQTables()) Tabla(w, t, "QTABLE_NAME");
  w.endArray();

  w.key("userchains");
  w.beginArray();
  for (const TrUserChain& c : r.getUserChains()) {
    w.beginObject();
    w.member("USERCHAIN_NAME", c.USERCHAIN_NAME);
    w.member("CHAIN_SIZE", c.CHAIN_SIZE);
    w.member("AVE_CONT", c.AVE_CONT);
    w.member("ENTRIES", c.ENTRIES);
    w.member("MAX", c.MAX);
    w.member("AVE_TIME", c.AVE_TIME);
    w.member("TRANSACTIONS", c.TRANSACTIONS.size());
    w.member("RETRY", c.RETRY.size());
    w.endObject();
  }
  w.endArray();

  w.key("blocks");
  w.beginArray();
  for (const TrBlock& b : r.getBlocks()) {
    w.beginObject();
    w.member("LOC", b.LOC);
    w.member("LINE", b.LINE);
    w.member("BLOCK_TYPE", b.BLOCK_TYPE);
    w.member("ENTRY_COUNT", b.ENTRY_COUNT);
    w.member("CURRENT_COUNT", b.CURRENT_COUNT);
    w.member("RETRY", b.RETRY.size());
    w.member("MATCH", b.MATCH.size());
    w.endObject();
  }
  w.endArray();

  w.key("savevalues");
  w.beginArray();
  for (const TrSaveValue& v : r.getSaveValues()) {
    w.beginObject();
    w.member("SAVEVALUE_NAME", v.SAVEVALUE_NAME);
    w.member("VALUE", v.VALUE);
    w.member("RETRY", v.RETRY.size());
    w.endObject();
  }
  w.endArray();
  w.endObject();
  return w.str() + "\n";
}

}  // namespace kavrel
