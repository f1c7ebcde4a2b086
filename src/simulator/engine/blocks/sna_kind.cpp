/*
 * Maps a word written as "SNA_" plus a name to its SnaKind number by comparing the name with
 * strLike against a table listed in the same order as SnaKind, so a position in the table is the
 * kind's value.
 */
#include "simulator/engine/blocks/sna_kind.h"

#include "common/text_utils.h"

namespace kavrel {

namespace {
// ORDER: indexed by SnaKind.
constexpr std::string_view kSnaNombres[SNA_CANTIDAD] = {
    "NUMERICO", "AC1", "BV", "C1", "CA", "CC", "CH", "CM", "CT", "F",
    "FC", "FI", "FN", "FR", "FT", "FV", "GN", "GT", "LS", "MB",
    "MP", "MX", "M1", "N", "P", "PR", "Q", "QA", "QC", "QM",
    "QT", "QX", "QZ", "R", "RN", "S", "SA", "SC", "SE", "SF",
    "SR", "SM", "ST", "SV", "TB", "TC", "TD", "TG1", "V", "W",
    "X", "XN1", "Z1", "ALL", "FIFO", "LIFO", "BLOQUE", "BACK", "BOTH", "PICK",
    "SBR", "SIM", "RE", "CO", "FNT", "PT", "EQU"};
}  // namespace

int32_t BuscarSnaKind(std::string_view palabra) {
  // Words shorter than five characters or without the prefix, and names not in the table, give -1.
  if (palabra.size() < 5 || !strLike(palabra.substr(0, 4), "SNA_")) return -1;
  std::string_view nombre = palabra.substr(4);
  for (int32_t i = 0; i < SNA_CANTIDAD; ++i)
    if (strLike(nombre, kSnaNombres[i])) return i;
  return -1;
}

}  // namespace kavrel
