#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace kavrel {

// Entities kept by number behind owning pointers, seen read-only: iterating
// yields (number, const entity&) in ascending number, so that a reader never
// reaches an entity mutably through its pointer.
template <typename T>
class TVistaEntidades {
 public:
  using Mapa = std::map<int32_t, std::unique_ptr<T>>;

  class iterator {
   public:
    explicit iterator(typename Mapa::const_iterator it) : it_(it) {}
    std::pair<int32_t, const T&> operator*() const { return {it_->first, *it_->second}; }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const iterator& o) const { return it_ == o.it_; }
    bool operator!=(const iterator& o) const { return it_ != o.it_; }

   private:
    typename Mapa::const_iterator it_;
  };

  explicit TVistaEntidades(const Mapa& m) : mapa_(&m) {}
  iterator begin() const { return iterator(mapa_->begin()); }
  iterator end() const { return iterator(mapa_->end()); }
  size_t size() const { return mapa_->size(); }
  bool empty() const { return mapa_->empty(); }

 private:
  const Mapa* mapa_;
};

}  // namespace kavrel
