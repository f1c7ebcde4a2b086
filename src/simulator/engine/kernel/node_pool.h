#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrel {

// Chain node: a transaction (or queue) number and the value the chain orders by.
struct TUnidadAlmacenamiento {
  int32_t identificador = 0;
  int32_t valor = 0;
  TUnidadAlmacenamiento* siguiente = nullptr;
};

// Recycles chain nodes so that moving a transaction between chains does not
// allocate once the pool has grown to the run's working size. Nodes are
// allocated in blocks and never returned to the heap before the pool dies.
class TNodePool {
 public:
  TUnidadAlmacenamiento* Nuevo(int32_t id, int32_t valor) {
    if (!libres_) Crecer();
    TUnidadAlmacenamiento* n = libres_;
    libres_ = n->siguiente;
    n->identificador = id;
    n->valor = valor;
    n->siguiente = nullptr;
    return n;
  }
  void Liberar(TUnidadAlmacenamiento* n) {
    n->siguiente = libres_;
    libres_ = n;
  }

 private:
  void Crecer() {
    constexpr size_t kBloque = 1024;
    bloques_.push_back(std::make_unique<TUnidadAlmacenamiento[]>(kBloque));
    TUnidadAlmacenamiento* b = bloques_.back().get();
    for (size_t i = 0; i < kBloque; ++i) {
      b[i].siguiente = libres_;
      libres_ = &b[i];
    }
  }
  std::vector<std::unique_ptr<TUnidadAlmacenamiento[]>> bloques_;
  TUnidadAlmacenamiento* libres_ = nullptr;
};

}  // namespace kavrel
