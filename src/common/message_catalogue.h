#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// Number of entries of the compiled-in catalogue.
inline constexpr std::size_t kMessageCount = 141;

// The text of a catalogue key. The key is upper-cased and trimmed, then
// compared ignoring case with each key in catalogue order. An unknown key is a
// caller error: throws kavrel::Error "MENSAJE NO DEFINIDO!!! -> " + key.
std::string getMSG(std::string_view key);

// Every key, in lookup order (for tests and tools).
std::vector<std::string_view> messageKeys();

}  // namespace kavrel
