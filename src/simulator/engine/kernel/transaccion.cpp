/*
 * Implements the out-of-line parts of transaction records: finding and creating parameters in a
 * transaction's parameter list, adding records to the pooled store, and the ring of
 * destroyed-transaction summaries. Parameters stay in ascending number, so lookups binary-search
 * and Parametro inserts at the place the search finds. A record gets its fixed number from its
 * position in the pointer table when it is first made. The summary ring fills through Llenar until
 * it holds kRetenidas, and from then on Agregar overwrites the oldest slot.
 */
#include "simulator/engine/kernel/transaccion.h"

#include <algorithm>

namespace kavrel {

// An absent parameter reads as 0 without creating a node, unlike Parametro.
int32_t TTransaccion::GetValorParametro(int32_t p) const {
  const TParametroTransaccion* n = BuscarParametro(p);
  return n ? n->valor : 0;
}

const TParametroTransaccion* TTransaccion::BuscarParametro(int32_t p) const {
  auto it = std::lower_bound(parametros.begin(), parametros.end(), p,
                             [](const TParametroTransaccion& a, int32_t b) { return a.identificador < b; });
  return it != parametros.end() && it->identificador == p ? &*it : nullptr;
}

TParametroTransaccion& TTransaccion::Parametro(int32_t p) {
  auto it = std::lower_bound(parametros.begin(), parametros.end(), p,
                             [](const TParametroTransaccion& a, int32_t b) { return a.identificador < b; });
  if (it != parametros.end() && it->identificador == p) return *it;
  TParametroTransaccion n;
  n.identificador = p;
  // Inserting at the lower_bound position keeps the list ascending; the insert may reallocate the
  // vector, so a reference returned by an earlier Parametro call can stop being valid.
  return *parametros.insert(it, std::move(n));
}

// ---------------------------------------------------------------------------

TTransaccion& TRegistrosTransaccion::Nuevo() {
  // A deque keeps earlier elements in place when it grows, so the pointers in por_numero_ and
  // libres_ stay valid; the new record's number is its index in por_numero_, e.g. the third record
  // made gets 2.
  TTransaccion& t = registros_.emplace_back();
  t.registro = static_cast<uint32_t>(por_numero_.size());
  por_numero_.push_back(&t);
  return t;
}

void TRegistrosTransaccion::Limpiar() {
  registros_.clear();
  por_numero_.clear();
  libres_.clear();
}

// ---------------------------------------------------------------------------

void TTransaccionesEliminadas::Llenar(const TTransaccion& t) {
  // While the ring fills, proxima_ stays 0, so once it holds kRetenidas the first Agregar
  // overwrites slot 0, the oldest summary.
  Resumir(anillo_.emplace_back(), t);
  lleno_ = anillo_.size() == kRetenidas;
}

const TTransaccionesEliminadas::TResumen* TTransaccionesEliminadas::Buscar(int32_t n) const {
  // Newest first: the slots before proxima_, then those from the end down.
  for (size_t k = 0; k < anillo_.size(); ++k) {
    // With proxima_ 3 in a full ring, k = 0 reads slot 2 and k = 3 reads slot 9999; before the
    // ring is full proxima_ is 0, so the scan runs from the last slot down.
    const size_t i = (proxima_ + anillo_.size() - 1 - k) % anillo_.size();
    if (anillo_[i].id_transaccion == n) return &anillo_[i];
  }
  return nullptr;
}

void TTransaccionesEliminadas::Limpiar() {
  // Assigning an empty vector releases the ring's memory, not only its contents.
  anillo_ = {};
  lleno_ = false;
  proxima_ = 0;
  descartadas_ = 0;
}

}  // namespace kavrel
