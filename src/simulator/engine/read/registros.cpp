// Record builders for report snapshots and monitors. The fields each record
// shows are the ones its list in registros.h names; a builder computes every
// one of them, so a field added to a list is computed here and nowhere else.
#include "simulator/engine/read/lectura.h"

#include <algorithm>

#include "simulator/engine/read/formato_reporte.h"
#include "simulator/engine/simulacion.h"

namespace kavrel {

// The full record: each parameter's RETRY list holds the waiting transactions, listed one level
// deep.
std::unique_ptr<TrTransaction> TLecturaSimulacion::getTransaction(int32_t n) const { return RegistroTransaccion(n, true); }

// A parameter's RETRY lists the transactions waiting where the parameter is
// linked, which may include the parameter's own transaction (a TEST on its own
// parameter) and, when many wait at one block, every one of them. So records
// listed in any RETRY list carry their parameters without RETRY lists of their
// own: building a record is bounded, and a snapshot of N waiting transactions
// stays linear in N. The full record of one of them is getTransaction's.
std::unique_ptr<TrTransaction> TLecturaSimulacion::RegistroTransaccion(int32_t n, bool conRetryDeParametros) const {
  const TTransaccion* t = sim_.buscarTransaccion(n);
  if (!t) return nullptr;
  auto r = std::make_unique<TrTransaction>();
  r->ID = t->id_transaccion;
  r->PR = t->prioridad;
  // M1 is the time since the mark time, measured on the absolute clock.
  r->M1 = sim_.getAC1() - t->mark_time;
  r->A1 = t->id_assembleset;
  r->CURRENT = t->bloque_actual;
  r->NEXT = t->bloque_a_ejecutar;
  r->CURRENT_line = sim_.getLineaFuente(t->bloque_actual);
  r->NEXT_line = sim_.getLineaFuente(t->bloque_a_ejecutar);
  r->STATE = t->viva ? 5 : 0;
  for (const TParametroTransaccion& p : t->parametros) {
    TrParameter par;
    // Parameter names come from the parameters' name list; a positive number is written as digits.
    par.ID = Nombre(sim_.Nombres(TSeccion::Parametros), p.identificador);
    par.VALUE = p.valor;
    // With the flag off, nested records still list their parameters but leave RETRY empty, so
    // building one record never recurses past one level.
    if (conRetryDeParametros)
      for (int32_t link : p.retry_chain) AgregarEnRetry(link, par.RETRY, false);
    r->parameters.push_back(std::move(par));
  }
  return r;
}

std::unique_ptr<TrTransaction> TLecturaSimulacion::getUltTransActiva() const {
  // When buscarTransaccion no longer finds that number, the result is nullptr.
  return getTransaction(sim_.getUltActiva());
}

// Records added here get full parameter RETRY lists, unlike those built through RetryDe.
void TLecturaSimulacion::addTrasnOnRetry(int32_t retry, TrTransactions& lista) const { AgregarEnRetry(retry, lista, true); }

void TLecturaSimulacion::AgregarEnRetry(int32_t retry, TrTransactions& lista, bool conRetryDeParametros) const {
  // Numbers that buscarTransaccion does not find are skipped, so the list can be shorter than the
  // retry chain.
  for (int32_t tx : sim_.EnRetry(retry))
    if (auto r = RegistroTransaccion(tx, conRetryDeParametros)) lista.push_back(std::move(r));
}

TrTransactions TLecturaSimulacion::RetryDe(const TRetryLinks& links) const {
  TrTransactions out;
  // Each link's waiting transactions are appended in the order of links, as records without
  // parameter RETRY lists.
  for (int32_t link : links) AgregarEnRetry(link, out, false);
  return out;
}

TrTransactions TLecturaSimulacion::getRegCEC() const {
  TrTransactions out;
  // Records follow the current events chain from its first node, so the output keeps the chain's
  // order.
  for (const TUnidadAlmacenamiento* n = sim_.GetCEC().Primero(); n; n = n->siguiente)
    if (auto r = getTransaction(n->identificador)) out.push_back(std::move(r));
  return out;
}

TrTransactions TLecturaSimulacion::getRegFEC() const {
  TrTransactions out;
  for (const auto& [tx, tiempo] : sim_.GetFEC().EnOrden()) {
    if (auto r = getTransaction(tx)) {
      // The wake-up time comes from the future events chain; the transaction record does not hold
      // it.
      r->WAKEUP = tiempo;
      out.push_back(std::move(r));
    }
  }
  return out;
}

std::vector<TrFacility> TLecturaSimulacion::getRegFacilities() const {
  std::vector<TrFacility> out;
  for (const auto& [n, f] : sim_.Facilities()) {
    TrFacility r;
    r.FACILITY_NAME = Nombre(sim_.Nombres(TSeccion::Facilitys), n);
    r.ENTRIES = f.cantidad_entradas;
    // Utilisation and average time are computed by the engine's Estadistica, not by this reader.
    const TEstadisticaFacility e = sim_.Estadistica(f);
    r.UTIL = e.util;
    r.AVE_TIME = e.ave_time;
    r.AVAILABLE = f.disponible;
    // OWNER is filled only while the facility is held; for a free facility it stays empty.
    if (!f.libre) r.OWNER = getTransaction(f.id_owner);
    for (int32_t tx : f.pending_chain)
      if (auto t = getTransaction(tx)) r.PEND.push_back(std::move(t));
    // Only the transaction of each interrupt entry is listed; the pair's second value is not
    // shown.
    for (const auto& [tx, rem] : f.interrupt_chain)
      if (auto t = getTransaction(tx)) r.INTER.push_back(std::move(t));
    for (const TUnidadAlmacenamiento* nd = f.delay_chain.Primero(); nd; nd = nd->siguiente)
      if (auto t = getTransaction(nd->identificador)) r.DELAY.push_back(std::move(t));
    r.RETRY = RetryDe(f.retry_chain);
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<TrBlock> TLecturaSimulacion::getBlocks() const {
  std::vector<TrBlock> out;
  // Blocks are numbered 1 to GetCantidadBloques, and GetBloque must return a block for each of
  // them, because b is used without a check.
  for (int32_t nb = 1; nb <= sim_.GetCantidadBloques(); ++nb) {
    const TBloque* b = sim_.GetBloque(nb);
    TrBlock r;
    r.LINE = sim_.getLineaFuente(b->numero_bloque);
    r.LOC = b->numero_bloque;
    r.BLOCK_TYPE = b->tipo_bloque;
    r.ENTRY_COUNT = b->cantidad_entradas;
    r.CURRENT_COUNT = sim_.CurrentCount(b->numero_bloque);
    r.RETRY = RetryDe(b->retry_chain);
    // Only the transaction of each match entry is listed, not the set paired with it.
    for (const auto& [tx, set] : b->match_chain)
      if (auto t = getTransaction(tx)) r.MATCH.push_back(std::move(t));
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<TrQueue> TLecturaSimulacion::getRegQueue() const {
  std::vector<TrQueue> out;
  for (const auto& [n, q] : sim_.Colas()) {
    TrQueue r;
    const TEstadisticaCola e = sim_.Estadistica(q);
    r.QUEUE_NAME = Nombre(sim_.Nombres(TSeccion::Queues), n);
    r.MAX = q.contenido_maximo;
    r.CONT = q.contenido_actual;
    r.ENTRIES = q.cantidad_entradas;
    r.ENTRIES_0 = q.cantidad_entradas_cero;
    r.AVE_CONT = e.ave_cont;
    r.AVE_TIME = e.ave_time;
    r.AVE_TIME_0 = e.ave_time_0;
    r.RETRY = RetryDe(q.retry_chain);
    // Members in ascending transaction number, with their relative entry time:
    // the live ones and those destroyed while still in the queue.
    r.ONQUEUE.reserve(q.miembros.size() + q.miembros_eliminados.size());
    // Every live member must have an entry for this queue, since the TiempoCola result is used
    // without a check; the listing shows the relative entry time.
    for (const TTransaccion* t : q.miembros) r.ONQUEUE.push_back({t->id_transaccion, t->TiempoCola(&q)->relativo});
    // Members destroyed while in the queue are listed with the time stored for them.
    for (const auto& [id, tiempo] : q.miembros_eliminados) r.ONQUEUE.push_back({id, tiempo});
    // Sorting by ID merges both lists into ascending order; because the sort is stable, equal IDs
    // keep live members ahead of destroyed ones.
    std::stable_sort(r.ONQUEUE.begin(), r.ONQUEUE.end(),
                     [](const TrTimeReg& a, const TrTimeReg& b) { return a.ID < b.ID; });
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<TrStorage> TLecturaSimulacion::getRegStorages() const {
  std::vector<TrStorage> out;
  for (const auto& [n, s] : sim_.Storages()) {
    TrStorage r;
    const TEstadisticaStorage e = sim_.Estadistica(s);
    r.STORAGE_NAME = Nombre(sim_.Nombres(TSeccion::Storages), n);
    r.CAP = s.capacidad_maxima;
    r.REMAIN = s.capacidad_libre;
    r.MIN = s.min;
    r.MAX = s.max;
    r.ENTRIES = s.cantidad_entradas;
    r.AVAILABLE = s.disponible;
    r.AVE_C = e.ave_cont;
    r.UTIL = e.util;
    r.RETRY = RetryDe(s.retry_chain);
    for (const TUnidadAlmacenamiento* nd = s.delay_chain.Primero(); nd; nd = nd->siguiente)
      if (auto t = getTransaction(nd->identificador)) r.DELAY.push_back(std::move(t));
    out.push_back(std::move(r));
  }
  return out;
}

TrTable TLecturaSimulacion::RegistroTabla(const TTabla& tb, const std::vector<std::string>& nombres) const {
  TrTable r;
  r.TABLE_NAME = Nombre(nombres, tb.id_tabla);
  // Mean and deviation come from the running sums and count; overflow values have their own sums
  // and are reported separately.
  r.MEDIA = TSimulacion::Media(tb.suma_x, tb.cantidad_acumulada);
  r.DESVIACION_ESTANDAR = TSimulacion::Desviacion(tb.suma_x, tb.suma_x2, tb.cantidad_acumulada);
  r.MEDIA_OVERFLOW = TSimulacion::Media(tb.suma_x_overflow, tb.cantidad_acumulada_overflow);
  r.DESVIACION_ESTANDAR_OVERFLOW = TSimulacion::Desviacion(tb.suma_x_overflow, tb.suma_x2_overflow, tb.cantidad_acumulada_overflow);
  r.CANTIDAD_DE_VALORES_TABULADOS = tb.cantidad_acumulada;
  r.VALOR_MAXIMO_TABULADO = tb.valor_maximo;
  double acumulado = 0;
  // clases_frecuencia must hold at least cantidad_clases entries.
  for (int32_t i = 0; i < tb.cantidad_clases; ++i) {
    TrTableField f;
    f.FRECUENCIA = tb.clases_frecuencia[static_cast<size_t>(i)];
    // Class i runs from primer_frecuencia + i × tamano_clase to one class size further, so with a
    // first value of 0 and a size of 10, class 2 covers 20 to 30; the 64-bit cast keeps the
    // product from overflowing.
    f.INTERVALO_INI = tb.primer_frecuencia + static_cast<int64_t>(i) * tb.tamano_clase;
    f.INTERVALO_FIN = f.INTERVALO_INI + tb.tamano_clase;
    // With no values tabulated, every percentage is 0 instead of a division by zero; for example,
    // 3 of 12 values gives 25.
    f.PORCENTAJE = tb.cantidad_acumulada == 0 ? 0 : static_cast<double>(f.FRECUENCIA) / tb.cantidad_acumulada * 100;
    acumulado += f.PORCENTAJE;
    f.PORCENTAJE_ACUMULADO = acumulado;
    // With frequencies 3 and 9 out of 12, the cumulative percentages are 25 and 100 and the
    // remaining ones are 75 and 0.
    f.PORCENTAJE_REMANENTE = 100 - acumulado;
    r.Fields.push_back(f);
  }
  r.RETRY = RetryDe(tb.retry_chain);
  return r;
}

std::vector<TrTable> TLecturaSimulacion::getRegTables() const {
  std::vector<TrTable> out;
  // Plain tables come from Tablas(false) and are named from the Tables list; QTables use
  // Tablas(true) and their own list.
  for (const auto& [n, tb] : sim_.Tablas(false)) out.push_back(RegistroTabla(tb, sim_.Nombres(TSeccion::Tables)));
  return out;
}

std::vector<TrTable> TLecturaSimulacion::getRegQTables() const {
  std::vector<TrTable> out;
  for (const auto& [n, tb] : sim_.Tablas(true)) out.push_back(RegistroTabla(tb, sim_.Nombres(TSeccion::QTables)));
  return out;
}

std::vector<TrSaveValue> TLecturaSimulacion::getRegsavevalues() const {
  std::vector<TrSaveValue> out;
  for (const auto& [n, sv] : sim_.Savevalues()) {
    TrSaveValue r;
    r.SAVEVALUE_NAME = Nombre(sim_.Nombres(TSeccion::Savevalues), n);
    r.VALUE = sv.valor;
    r.RETRY = RetryDe(sv.retry_chain);
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<TrUserChain> TLecturaSimulacion::getRegUserChains() const {
  std::vector<TrUserChain> out;
  for (const auto& [n, c] : sim_.UserChains()) {
    TrUserChain r;
    const TEstadisticaUserChain e = sim_.Estadistica(c);
    r.USERCHAIN_NAME = Nombre(sim_.Nombres(TSeccion::UserChains), n);
    r.CHAIN_SIZE = c.contenido_actual;
    r.AVE_CONT = e.ave_cont;
    r.ENTRIES = c.cantidad_entradas;
    r.MAX = c.contenido_maximo;
    r.AVE_TIME = e.ave_time;
    // Chain members are listed in the order cadenauser holds them; numbers that are not found are
    // skipped.
    for (int32_t tx : c.cadenauser)
      if (auto t = getTransaction(tx)) r.TRANSACTIONS.push_back(std::move(t));
    r.RETRY = RetryDe(c.retry_chain);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace kavrel
