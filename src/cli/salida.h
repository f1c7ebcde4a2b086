#pragma once

#include <fmt/core.h>

#include <cstdio>
#include <string_view>
#include <utility>

namespace kavrel::cli {

// Writes to a standard stream without ever throwing: a failed write only sets
// the stream's error indicator, which SalidaCompleta reports at the end, so a
// full disk or a closed stream never cuts a run short nor aborts the process.
void Imprimir(std::FILE* f, std::string_view texto);

template <typename... Args>
void Imprimir(std::FILE* f, fmt::format_string<Args...> formato, Args&&... args) {
  Imprimir(f, std::string_view(fmt::format(formato, std::forward<Args>(args)...)));
}

// Flushes `f` and answers whether everything written to it arrived.
bool SalidaCompleta(std::FILE* f);

}  // namespace kavrel::cli
