#pragma once

#include <fmt/core.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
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

// Writes each entry (a text whose lines end in CR LF or LF) as plain lines,
// each followed by `sufijo`.
void EscribirLineas(std::FILE* f, const std::vector<std::string>& textos, std::string_view sufijo = "");

// Flushes `f` and answers whether everything written to it arrived.
bool SalidaCompleta(std::FILE* f);

}  // namespace kavrel::cli
