#pragma once

// Tests only: the engine's private pieces that focused tests drive or read,
// reached as a friend of TSimulacion so that the engine's public interface
// stays what its clients use.

#include <cstdint>

#include "simulator/engine/simulacion.h"

namespace kavrel {

class TSimulacionTestPeer {
 public:
  explicit TSimulacionTestPeer(TSimulacion& sim) : sim_(sim) {}

  int64_t GenerarNumeroRandom(int32_t a, int32_t b) { return sim_.GenerarNumeroRandom(a, b); }
  double GetValorSNA(int32_t kind, double numero, int32_t fila, int32_t columna, int32_t t) {
    return sim_.GetValorSNA(kind, numero, fila, columna, t);
  }
  const TFacility* GetFacility(int32_t n) const { return sim_.GetFacility(n); }
  const TStorage* GetStorage(int32_t n) const { return sim_.GetStorage(n); }
  const TEntidadQueue* GetQueue(int32_t n) const { return sim_.GetQueue(n); }
  const TTabla* GetTabla(int32_t n) const { return sim_.GetTabla(n); }
  int32_t GetSavevalue(int32_t n) const { return sim_.GetSavevalue(n); }

 private:
  TSimulacion& sim_;
};

namespace test {
inline TSimulacionTestPeer Peer(TSimulacion& sim) { return TSimulacionTestPeer(sim); }
}  // namespace test

}  // namespace kavrel
