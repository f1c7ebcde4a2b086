#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "simulator/frontend/report.h"

// The fields of the report records described once: the JSON writer, the
// experiments' figures and the monitors' grids are all made from these
// tables, so a field added here reaches every one of them.
namespace kavrel {

using TValorCampo = std::variant<int64_t, double, bool, std::string>;

// One field of a record: its name (the record's own, as JSON and the grids
// show it), how it is read, and, for a figure that experiments gather across
// replications, its place among the record's figures (0: not a figure).
template <typename R>
struct TCampo {
  const char* nombre;
  TValorCampo (*leer)(const R&);
  int figura = 0;
};

// One kind of entity record in a snapshot: the name of its list, the figure
// prefix, the key and reader of the entity's name, its fields in order and
// the snapshot's list of them.
template <typename R>
struct TClaseDeRegistro {
  using Registro = R;
  const char* lista;  // "facilities"
  const char* tipo;   // "FACILITY"
  const char* claveNombre;
  TValorCampo (*nombre)(const R&);
  std::span<const TCampo<R>> campos;
  const std::vector<R>& (TReport::*registros)() const;
};

namespace campos {

inline int64_t Cuantos(const TrTransactions& t) { return static_cast<int64_t>(t.size()); }

inline constexpr TCampo<TrFacility> kFacility[] = {
    {"ENTRIES", [](const TrFacility& x) -> TValorCampo { return x.ENTRIES; }},
    {"UTIL", [](const TrFacility& x) -> TValorCampo { return x.UTIL; }, 1},
    {"AVE_TIME", [](const TrFacility& x) -> TValorCampo { return x.AVE_TIME; }, 2},
    {"AVAILABLE", [](const TrFacility& x) -> TValorCampo { return x.AVAILABLE; }},
    {"OWNER", [](const TrFacility& x) -> TValorCampo { return int64_t{x.OWNER ? x.OWNER->ID : 0}; }},
    {"PEND", [](const TrFacility& x) -> TValorCampo { return Cuantos(x.PEND); }},
    {"INTER", [](const TrFacility& x) -> TValorCampo { return Cuantos(x.INTER); }},
    {"RETRY", [](const TrFacility& x) -> TValorCampo { return Cuantos(x.RETRY); }},
    {"DELAY", [](const TrFacility& x) -> TValorCampo { return Cuantos(x.DELAY); }}};

inline constexpr TCampo<TrQueue> kQueue[] = {
    {"MAX", [](const TrQueue& x) -> TValorCampo { return int64_t{x.MAX}; }, 3},
    {"CONT", [](const TrQueue& x) -> TValorCampo { return int64_t{x.CONT}; }},
    {"ENTRIES", [](const TrQueue& x) -> TValorCampo { return x.ENTRIES; }},
    {"ENTRIES_0", [](const TrQueue& x) -> TValorCampo { return x.ENTRIES_0; }},
    {"AVE_CONT", [](const TrQueue& x) -> TValorCampo { return x.AVE_CONT; }, 1},
    {"AVE_TIME", [](const TrQueue& x) -> TValorCampo { return x.AVE_TIME; }, 2},
    {"AVE_TIME_0", [](const TrQueue& x) -> TValorCampo { return x.AVE_TIME_0; }},
    {"RETRY", [](const TrQueue& x) -> TValorCampo { return Cuantos(x.RETRY); }},
    {"ONQUEUE", [](const TrQueue& x) -> TValorCampo { return static_cast<int64_t>(x.ONQUEUE.size()); }}};

inline constexpr TCampo<TrStorage> kStorage[] = {
    {"CAP", [](const TrStorage& x) -> TValorCampo { return int64_t{x.CAP}; }},
    {"REMAIN", [](const TrStorage& x) -> TValorCampo { return int64_t{x.REMAIN}; }},
    {"MIN", [](const TrStorage& x) -> TValorCampo { return int64_t{x.MIN}; }},
    {"MAX", [](const TrStorage& x) -> TValorCampo { return int64_t{x.MAX}; }, 3},
    {"ENTRIES", [](const TrStorage& x) -> TValorCampo { return x.ENTRIES; }},
    {"AVAILABLE", [](const TrStorage& x) -> TValorCampo { return x.AVAILABLE; }},
    {"AVE_C", [](const TrStorage& x) -> TValorCampo { return x.AVE_C; }, 1},
    {"UTIL", [](const TrStorage& x) -> TValorCampo { return x.UTIL; }, 2},
    {"RETRY", [](const TrStorage& x) -> TValorCampo { return Cuantos(x.RETRY); }},
    {"DELAY", [](const TrStorage& x) -> TValorCampo { return Cuantos(x.DELAY); }}};

// Tables and queue tables; each class of a table is described by kTableField.
inline constexpr TCampo<TrTable> kTable[] = {
    {"MEDIA", [](const TrTable& x) -> TValorCampo { return x.MEDIA; }, 1},
    {"DESVIACION_ESTANDAR", [](const TrTable& x) -> TValorCampo { return x.DESVIACION_ESTANDAR; }},
    {"MEDIA_OVERFLOW", [](const TrTable& x) -> TValorCampo { return x.MEDIA_OVERFLOW; }},
    {"DESVIACION_ESTANDAR_OVERFLOW", [](const TrTable& x) -> TValorCampo { return x.DESVIACION_ESTANDAR_OVERFLOW; }},
    {"CANTIDAD_DE_VALORES_TABULADOS", [](const TrTable& x) -> TValorCampo { return x.CANTIDAD_DE_VALORES_TABULADOS; }},
    {"VALOR_MAXIMO_TABULADO", [](const TrTable& x) -> TValorCampo { return x.VALOR_MAXIMO_TABULADO; }},
    {"RETRY", [](const TrTable& x) -> TValorCampo { return Cuantos(x.RETRY); }}};

inline constexpr TCampo<TrTableField> kTableField[] = {
    {"INTERVALO_INI", [](const TrTableField& x) -> TValorCampo { return x.INTERVALO_INI; }},
    {"FRECUENCIA", [](const TrTableField& x) -> TValorCampo { return x.FRECUENCIA; }},
    {"PORCENTAJE", [](const TrTableField& x) -> TValorCampo { return x.PORCENTAJE; }},
    {"PORCENTAJE_ACUMULADO", [](const TrTableField& x) -> TValorCampo { return x.PORCENTAJE_ACUMULADO; }}};

inline constexpr TCampo<TrUserChain> kUserChain[] = {
    {"CHAIN_SIZE", [](const TrUserChain& x) -> TValorCampo { return int64_t{x.CHAIN_SIZE}; }},
    {"AVE_CONT", [](const TrUserChain& x) -> TValorCampo { return x.AVE_CONT; }},
    {"ENTRIES", [](const TrUserChain& x) -> TValorCampo { return x.ENTRIES; }},
    {"MAX", [](const TrUserChain& x) -> TValorCampo { return int64_t{x.MAX}; }},
    {"AVE_TIME", [](const TrUserChain& x) -> TValorCampo { return x.AVE_TIME; }},
    {"TRANSACTIONS", [](const TrUserChain& x) -> TValorCampo { return Cuantos(x.TRANSACTIONS); }},
    {"RETRY", [](const TrUserChain& x) -> TValorCampo { return Cuantos(x.RETRY); }}};

inline constexpr TCampo<TrBlock> kBlock[] = {
    {"LINE", [](const TrBlock& x) -> TValorCampo { return int64_t{x.LINE}; }},
    {"BLOCK_TYPE", [](const TrBlock& x) -> TValorCampo { return int64_t{x.BLOCK_TYPE}; }},
    {"ENTRY_COUNT", [](const TrBlock& x) -> TValorCampo { return x.ENTRY_COUNT; }},
    {"CURRENT_COUNT", [](const TrBlock& x) -> TValorCampo { return int64_t{x.CURRENT_COUNT}; }},
    {"RETRY", [](const TrBlock& x) -> TValorCampo { return Cuantos(x.RETRY); }},
    {"MATCH", [](const TrBlock& x) -> TValorCampo { return Cuantos(x.MATCH); }}};

inline constexpr TCampo<TrSaveValue> kSaveValue[] = {
    {"VALUE", [](const TrSaveValue& x) -> TValorCampo { return int64_t{x.VALUE}; }, 1},
    {"RETRY", [](const TrSaveValue& x) -> TValorCampo { return Cuantos(x.RETRY); }}};

}  // namespace campos

// Calls `f` with each kind of entity record, in the order of the JSON
// document and of the experiments' figures. A block's "name" is its number.
template <typename F>
void ParaCadaClaseDeRegistro(F&& f) {
  f(TClaseDeRegistro<TrFacility>{"facilities", "FACILITY", "FACILITY_NAME",
                                 [](const TrFacility& x) -> TValorCampo { return x.FACILITY_NAME; }, campos::kFacility,
                                 &TReport::getFacilities});
  f(TClaseDeRegistro<TrQueue>{"queues", "QUEUE", "QUEUE_NAME", [](const TrQueue& x) -> TValorCampo { return x.QUEUE_NAME; },
                              campos::kQueue, &TReport::getQueues});
  f(TClaseDeRegistro<TrStorage>{"storages", "STORAGE", "STORAGE_NAME",
                                [](const TrStorage& x) -> TValorCampo { return x.STORAGE_NAME; }, campos::kStorage,
                                &TReport::getStorages});
  f(TClaseDeRegistro<TrTable>{"tables", "TABLE", "TABLE_NAME", [](const TrTable& x) -> TValorCampo { return x.TABLE_NAME; },
                              campos::kTable, &TReport::getTables});
  f(TClaseDeRegistro<TrTable>{"qtables", "QTABLE", "QTABLE_NAME", [](const TrTable& x) -> TValorCampo { return x.TABLE_NAME; },
                              campos::kTable, &TReport::getQTables});
  f(TClaseDeRegistro<TrUserChain>{"userchains", "USERCHAIN", "USERCHAIN_NAME",
                                  [](const TrUserChain& x) -> TValorCampo { return x.USERCHAIN_NAME; }, campos::kUserChain,
                                  &TReport::getUserChains});
  f(TClaseDeRegistro<TrBlock>{"blocks", "BLOCK", "LOC", [](const TrBlock& x) -> TValorCampo { return int64_t{x.LOC}; },
                              campos::kBlock, &TReport::getBlocks});
  f(TClaseDeRegistro<TrSaveValue>{"savevalues", "SAVEVALUE", "SAVEVALUE_NAME",
                                  [](const TrSaveValue& x) -> TValorCampo { return x.SAVEVALUE_NAME; }, campos::kSaveValue,
                                  &TReport::getSaveValues});
}

// A value as text, as a figure's name shows an entity's name.
inline std::string ComoTexto(const TValorCampo& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return {};
}

// A figure's value as a real (a Boolean reads 1 or 0; a text 0).
inline double ComoReal(const TValorCampo& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

}  // namespace kavrel
