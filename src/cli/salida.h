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

// The message refusing `salida` when it is the same regular file as one of
// `entradas` (same device and inode once symbolic links are followed, so a
// hard link is the same file too), naming the input as the user wrote it
// when spelled otherwise; empty when it is none of them, is empty or does
// not exist yet. Writing it would destroy the input before, or while, it is
// read.
std::string SalidaQueEsEntrada(const std::string& salida, const std::vector<std::string>& entradas);

// Checks every non-empty output of a command against its inputs before any
// work is done; prints the first refusal after `orden` + ": " on standard
// error and answers false. The document a command edits in place is not
// passed among its inputs.
bool SalidasDistintasDeEntradas(const std::vector<std::string>& salidas, const std::vector<std::string>& entradas,
                                std::string_view orden = "kavrel-cli");

}  // namespace kavrel::cli
