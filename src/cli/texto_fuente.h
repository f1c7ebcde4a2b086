#pragma once

#include <string>

namespace kavrel::cli {

// The bytes of a GPSS source file as UTF-8: a UTF-8 text (with or without
// its byte-order mark) is kept, anything else is read as Latin-1. Both
// `compile` and `run` read their file through it, so a program gives the
// same messages and the same report whichever command reads it.
std::string TextoFuente(std::string bytes);

}  // namespace kavrel::cli
