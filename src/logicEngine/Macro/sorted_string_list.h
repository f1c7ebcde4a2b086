#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kavrel {

// Case-insensitive ordering of keys: ASCII letters compare as lower case, every
// other byte by its value, so "_" and punctuation sort before letters.
// Lowered here rather than through the C library, whose call per byte was
// most of the cost of reading a large model.
inline int compareTextIgnoreCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    const int v = static_cast<unsigned char>(c);
    return v >= 'A' && v <= 'Z' ? v + ('a' - 'A') : v;
  };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const int x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Hash and equality of texts ignoring case as compareTextIgnoreCase does,
// for unordered sets and maps looked up by any text (std::string_view).
struct TIgnoreCaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : text) {
      const unsigned v = static_cast<unsigned char>(c);
      h = (h ^ (v >= 'A' && v <= 'Z' ? v + ('a' - 'A') : v)) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};
struct TIgnoreCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && compareTextIgnoreCase(a, b) == 0;
  }
};

// A sorted list of texts, each with an optional object: ascending by key
// ignoring case, and a key already present (ignoring case) is not added again,
// so the first of two equal keys stays.
template <typename T = std::monostate>
class TSortedStringList {
 public:
  struct Item {
    std::string key;
    T object;
  };

  // Adds the item at its ordered place; answers false (and adds nothing) when
  // the key is already present.
  bool add(std::string key, T object = T{}) {
    auto it = lowerBound(key);
    if (it != items_.end() && compareTextIgnoreCase(it->key, key) == 0) return false;
    items_.insert(it, Item{std::move(key), std::move(object)});
    return true;
  }

  // Replaces the contents by `items` as if each were add()ed in the order
  // given, in O(n log n): a stable sort keeps equal keys in their given order,
  // so the first of them stays. (Adding one by one costs O(n^2) moves when the
  // keys come in descending order.)
  void assign(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return compareTextIgnoreCase(a.key, b.key) < 0; });
    auto last = std::unique(items.begin(), items.end(),
                            [](const Item& a, const Item& b) { return compareTextIgnoreCase(a.key, b.key) == 0; });
    items.erase(last, items.end());
    items_ = std::move(items);
  }

  // Index of the entry whose key equals `key` ignoring case, -1 when none.
  int indexOf(std::string_view key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const Item& item, std::string_view k) {
      return compareTextIgnoreCase(item.key, k) < 0;
    });
    if (it == items_.end() || compareTextIgnoreCase(it->key, key) != 0) return -1;
    return static_cast<int>(it - items_.begin());
  }

  void clear() { items_.clear(); }
  int count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  const std::string& key(int i) const { return items_.at(static_cast<size_t>(i)).key; }
  const T& object(int i) const { return items_.at(static_cast<size_t>(i)).object; }
  const Item& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  typename std::vector<Item>::iterator lowerBound(std::string_view key) {
    return std::lower_bound(items_.begin(), items_.end(), key, [](const Item& item, std::string_view k) {
      return compareTextIgnoreCase(item.key, k) < 0;
    });
  }

  std::vector<Item> items_;
};

}  // namespace kavrel
