#include "simulator/engine/transaccion.h"

#include <algorithm>

namespace kavrel {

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
  return *parametros.insert(it, std::move(n));
}

TTiempoCola& TTransaccion::TiempoCola(int32_t cola) {
  auto it = std::lower_bound(TiempoQueueChain.begin(), TiempoQueueChain.end(), cola,
                             [](const TTiempoCola& a, int32_t b) { return a.cola < b; });
  if (it != TiempoQueueChain.end() && it->cola == cola) return *it;
  TTiempoCola n;
  n.cola = cola;
  return *TiempoQueueChain.insert(it, n);
}

}  // namespace kavrel
