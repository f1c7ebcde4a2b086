#pragma once

// Structured records of the engine's state for report snapshots and monitors.
// Each builder of TLecturaSimulacion returns a new collection that the caller owns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator/engine/kernel/tiempo.h"

namespace kavrel {

struct TrTransaction;
using TrTransactions = std::vector<std::unique_ptr<TrTransaction>>;

struct TrParameter {
  std::string ID;
  int32_t VALUE = 0;
  TrTransactions RETRY;
};

struct TrTransaction {
  int32_t ID = 0;
  int32_t PR = 0;
  TTiempo M1 = 0;
  int32_t A1 = 0;
  int32_t CURRENT = 0;
  int32_t NEXT = 0;
  int32_t CURRENT_line = 0;
  int32_t NEXT_line = 0;
  TTiempo WAKEUP = 0;
  std::string ONCHAIN;
  int32_t STATE = 0;  // 0 destroyed, 5 live (the snapshot refines it)
  TrTransactions RETRY;
  std::vector<TrParameter> parameters;
};

struct TrFacility {
  std::string FACILITY_NAME;
  int64_t ENTRIES = 0;
  double UTIL = 0;
  double AVE_TIME = 0;
  bool AVAILABLE = true;
  std::unique_ptr<TrTransaction> OWNER;
  TrTransactions PEND, INTER, RETRY, DELAY;
  std::string getOWNERID() const { return OWNER ? std::to_string(OWNER->ID) : "0"; }
};

struct TrBlock {
  int32_t LINE = 0;
  int32_t LOC = 0;
  int32_t BLOCK_TYPE = 0;
  int64_t ENTRY_COUNT = 0;
  int32_t CURRENT_COUNT = 0;
  TrTransactions RETRY, MATCH;
};

struct TrTimeReg {
  int32_t ID = 0;
  TTiempo TIME = 0;
};

struct TrQueue {
  std::string QUEUE_NAME;
  int32_t MAX = 0, CONT = 0;
  int64_t ENTRIES = 0, ENTRIES_0 = 0;
  double AVE_CONT = 0, AVE_TIME = 0, AVE_TIME_0 = 0;
  TrTransactions RETRY;
  std::vector<TrTimeReg> ONQUEUE;
};

struct TrStorage {
  std::string STORAGE_NAME;
  int32_t CAP = 0, REMAIN = 0, MIN = 0, MAX = 0;
  int64_t ENTRIES = 0;
  bool AVAILABLE = true;
  double AVE_C = 0, UTIL = 0;
  TrTransactions RETRY, DELAY;
};

struct TrTableField {
  int64_t INTERVALO_INI = 0;
  int64_t INTERVALO_FIN = 0;
  int64_t FRECUENCIA = 0;
  double PORCENTAJE = 0;
  double PORCENTAJE_ACUMULADO = 0;
  double PORCENTAJE_REMANENTE = 0;
};

// Tables and queue tables share the layout.
struct TrTable {
  std::string TABLE_NAME;
  double MEDIA = 0, DESVIACION_ESTANDAR = 0, MEDIA_OVERFLOW = 0, DESVIACION_ESTANDAR_OVERFLOW = 0;
  int64_t CANTIDAD_DE_VALORES_TABULADOS = 0;
  double VALOR_MAXIMO_TABULADO = 0;
  std::vector<TrTableField> Fields;
  TrTransactions RETRY;
};

struct TrSaveValue {
  std::string SAVEVALUE_NAME;
  int32_t VALUE = 0;
  TrTransactions RETRY;
};

struct TrUserChain {
  std::string USERCHAIN_NAME;
  bool LINK_INDICATOR = false;
  int32_t CHAIN_SIZE = 0;
  double AVE_CONT = 0;
  int64_t ENTRIES = 0;
  int32_t MAX = 0;
  double AVE_TIME = 0;
  TrTransactions TRANSACTIONS, RETRY;
};

}  // namespace kavrel
