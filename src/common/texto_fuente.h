#pragma once

#include <cstddef>
#include <string>

namespace kavrel {

// The largest source file read: far beyond any GPSS program, and a bound on
// what a device such as /dev/zero can make the tool hold.
inline constexpr std::size_t kMaxBytesFuente = std::size_t{64} << 20;

// The bytes of a GPSS source file as UTF-8 with LF or CR LF line ends: a UTF-8
// text (with or without its byte-order mark) is kept, anything else is read as
// Latin-1, and a lone CR (old Mac line ends) becomes LF. Both `compile` and
// `run` read their file through it, so a program gives the same messages and
// the same report whichever command reads it.
std::string TextoFuente(std::string bytes);

// Reads `archivo` (at most kMaxBytesFuente bytes) through TextoFuente. On
// failure answers false with one Spanish line naming the file in `error`.
bool LeerTextoFuente(const std::string& archivo, std::string& texto, std::string& error);

}  // namespace kavrel
