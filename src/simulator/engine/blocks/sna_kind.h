#pragma once

#include <cstdint>
#include <string_view>

namespace kavrel {

// SNA kind codes. ORDER: the codes are the places in the engine's kind table
// (kSnaNombres in sna_kind.cpp); keep both in step.
enum SnaKind : int32_t {
  SNA_NUMERICO = 0, SNA_AC1, SNA_BV, SNA_C1, SNA_CA, SNA_CC, SNA_CH, SNA_CM, SNA_CT, SNA_F,
  SNA_FC = 10, SNA_FI, SNA_FN, SNA_FR, SNA_FT, SNA_FV, SNA_GN, SNA_GT, SNA_LS, SNA_MB,
  SNA_MP = 20, SNA_MX, SNA_M1, SNA_N, SNA_P, SNA_PR, SNA_Q, SNA_QA, SNA_QC, SNA_QM,
  SNA_QT = 30, SNA_QX, SNA_QZ, SNA_R, SNA_RN, SNA_S, SNA_SA, SNA_SC, SNA_SE, SNA_SF,
  SNA_SR = 40, SNA_SM, SNA_ST, SNA_SV, SNA_TB, SNA_TC, SNA_TD, SNA_TG1, SNA_V, SNA_W,
  SNA_X = 50, SNA_XN1, SNA_Z1, SNA_ALL, SNA_FIFO, SNA_LIFO, SNA_BLOQUE, SNA_BACK, SNA_BOTH, SNA_PICK,
  SNA_SBR = 60, SNA_SIM, SNA_RE, SNA_CO, SNA_FNT, SNA_PT, SNA_EQU,
  SNA_CANTIDAD
};

// The code of a "SNA_<name>" word (case-insensitive), or -1 when it is no SNA.
int32_t BuscarSnaKind(std::string_view palabra);

}  // namespace kavrel
