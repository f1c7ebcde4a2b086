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

// The fields of each entity record, in the order the record is shown, written
// once: X(type, NAME, figure). The records below declare their members from
// these lists and the report's writers read them from the same lists, so a
// field is added here and computed where its record is built. `figure` is the
// field's place among the figures that experiments gather across replications
// (0: not a figure). A list of transactions shows as its length, an owner as
// its number (0 when there is none).
#define KAVREL_CAMPOS_FACILITY(X)             \
  X(int64_t, ENTRIES, 0)                      \
  X(double, UTIL, 1)                          \
  X(double, AVE_TIME, 2)                      \
  X(bool, AVAILABLE, 0)                       \
  X(std::unique_ptr<TrTransaction>, OWNER, 0) \
  X(TrTransactions, PEND, 0)                  \
  X(TrTransactions, INTER, 0)                 \
  X(TrTransactions, RETRY, 0)                 \
  X(TrTransactions, DELAY, 0)

#define KAVREL_CAMPOS_QUEUE(X) \
  X(int32_t, MAX, 3)           \
  X(int32_t, CONT, 0)          \
  X(int64_t, ENTRIES, 0)       \
  X(int64_t, ENTRIES_0, 0)     \
  X(double, AVE_CONT, 1)       \
  X(double, AVE_TIME, 2)       \
  X(double, AVE_TIME_0, 0)     \
  X(TrTransactions, RETRY, 0)  \
  X(std::vector<TrTimeReg>, ONQUEUE, 0)

#define KAVREL_CAMPOS_STORAGE(X) \
  X(int32_t, CAP, 0)             \
  X(int32_t, REMAIN, 0)          \
  X(int32_t, MIN, 0)             \
  X(int32_t, MAX, 3)             \
  X(int64_t, ENTRIES, 0)         \
  X(bool, AVAILABLE, 0)          \
  X(double, AVE_C, 1)            \
  X(double, UTIL, 2)             \
  X(TrTransactions, RETRY, 0)    \
  X(TrTransactions, DELAY, 0)

// Tables and queue tables share the record; each class of a table is a
// TrTableField.
#define KAVREL_CAMPOS_TABLE(X)                 \
  X(double, MEDIA, 1)                          \
  X(double, DESVIACION_ESTANDAR, 0)            \
  X(double, MEDIA_OVERFLOW, 0)                 \
  X(double, DESVIACION_ESTANDAR_OVERFLOW, 0)   \
  X(int64_t, CANTIDAD_DE_VALORES_TABULADOS, 0) \
  X(double, VALOR_MAXIMO_TABULADO, 0)          \
  X(TrTransactions, RETRY, 0)

#define KAVREL_CAMPOS_TABLE_FIELD(X) \
  X(int64_t, INTERVALO_INI, 0)       \
  X(int64_t, FRECUENCIA, 0)          \
  X(double, PORCENTAJE, 0)           \
  X(double, PORCENTAJE_ACUMULADO, 0)

#define KAVREL_CAMPOS_USERCHAIN(X)   \
  X(int32_t, CHAIN_SIZE, 0)          \
  X(double, AVE_CONT, 0)             \
  X(int64_t, ENTRIES, 0)             \
  X(int32_t, MAX, 0)                 \
  X(double, AVE_TIME, 0)             \
  X(TrTransactions, TRANSACTIONS, 0) \
  X(TrTransactions, RETRY, 0)

// A block's name is its number, LOC.
#define KAVREL_CAMPOS_BLOCK(X) \
  X(int32_t, LINE, 0)          \
  X(int32_t, BLOCK_TYPE, 0)    \
  X(int64_t, ENTRY_COUNT, 0)   \
  X(int32_t, CURRENT_COUNT, 0) \
  X(TrTransactions, RETRY, 0)  \
  X(TrTransactions, MATCH, 0)

#define KAVREL_CAMPOS_SAVEVALUE(X) \
  X(int32_t, VALUE, 1)             \
  X(TrTransactions, RETRY, 0)

// Declares one listed field as a member, value-initialised.
#define KAVREL_MIEMBRO_DE_REGISTRO(tipo, NOMBRE, figura) tipo NOMBRE{};

struct TrTimeReg {
  int32_t ID = 0;
  TTiempo TIME = 0;
};

struct TrFacility {
  std::string FACILITY_NAME;
  KAVREL_CAMPOS_FACILITY(KAVREL_MIEMBRO_DE_REGISTRO)
  std::string getOWNERID() const { return OWNER ? std::to_string(OWNER->ID) : "0"; }
};

struct TrBlock {
  int32_t LOC = 0;
  KAVREL_CAMPOS_BLOCK(KAVREL_MIEMBRO_DE_REGISTRO)
};

struct TrQueue {
  std::string QUEUE_NAME;
  KAVREL_CAMPOS_QUEUE(KAVREL_MIEMBRO_DE_REGISTRO)
};

struct TrStorage {
  std::string STORAGE_NAME;
  KAVREL_CAMPOS_STORAGE(KAVREL_MIEMBRO_DE_REGISTRO)
};

// Besides the listed fields, a class knows where it ends and what share of the
// values lies beyond it; the report does not show these.
struct TrTableField {
  KAVREL_CAMPOS_TABLE_FIELD(KAVREL_MIEMBRO_DE_REGISTRO)
  int64_t INTERVALO_FIN = 0;
  double PORCENTAJE_REMANENTE = 0;
};

struct TrTable {
  std::string TABLE_NAME;
  KAVREL_CAMPOS_TABLE(KAVREL_MIEMBRO_DE_REGISTRO)
  std::vector<TrTableField> Fields;
};

struct TrSaveValue {
  std::string SAVEVALUE_NAME;
  KAVREL_CAMPOS_SAVEVALUE(KAVREL_MIEMBRO_DE_REGISTRO)
};

// LINK_INDICATOR is the engine's own and not shown.
struct TrUserChain {
  std::string USERCHAIN_NAME;
  bool LINK_INDICATOR = false;
  KAVREL_CAMPOS_USERCHAIN(KAVREL_MIEMBRO_DE_REGISTRO)
};

}  // namespace kavrel
