#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "simulator/frontend/report.h"

// The report records' fields as tables, made from the field lists that also
// declare the records (registros.h): the JSON writer, the experiments' figures
// and the monitors' grids are all made from these tables, so a field added to
// a list reaches every one of them.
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

// How a field's value is shown: numbers and texts as they are, a list of
// transactions as its length, an owner as its number, a queue's members as
// their count.
inline TValorCampo Valor(int32_t x) { return int64_t{x}; }
inline TValorCampo Valor(int64_t x) { return x; }
inline TValorCampo Valor(double x) { return x; }
inline TValorCampo Valor(bool x) { return x; }
inline TValorCampo Valor(const std::string& x) { return x; }
inline int64_t Cuantos(const TrTransactions& t) { return static_cast<int64_t>(t.size()); }
inline TValorCampo Valor(const TrTransactions& x) { return Cuantos(x); }
inline TValorCampo Valor(const std::unique_ptr<TrTransaction>& x) { return int64_t{x ? x->ID : 0}; }
inline TValorCampo Valor(const std::vector<TrTimeReg>& x) { return static_cast<int64_t>(x.size()); }

// One row of a table below, made from one entry of a record's field list.
#define KAVREL_FILA_DE_CAMPO(tipo, NOMBRE, figura) \
  {#NOMBRE, [](const auto& x) -> TValorCampo { return Valor(x.NOMBRE); }, figura},

inline constexpr TCampo<TrFacility> kFacility[] = {KAVREL_CAMPOS_FACILITY(KAVREL_FILA_DE_CAMPO)};
inline constexpr TCampo<TrQueue> kQueue[] = {KAVREL_CAMPOS_QUEUE(KAVREL_FILA_DE_CAMPO)};
inline constexpr TCampo<TrStorage> kStorage[] = {KAVREL_CAMPOS_STORAGE(KAVREL_FILA_DE_CAMPO)};
// Tables and queue tables; each class of a table is described by kTableField.
inline constexpr TCampo<TrTable> kTable[] = {KAVREL_CAMPOS_TABLE(KAVREL_FILA_DE_CAMPO)};
inline constexpr TCampo<TrTableField> kTableField[] = {KAVREL_CAMPOS_TABLE_FIELD(KAVREL_FILA_DE_CAMPO)};
inline constexpr TCampo<TrUserChain> kUserChain[] = {KAVREL_CAMPOS_USERCHAIN(KAVREL_FILA_DE_CAMPO)};
inline constexpr TCampo<TrBlock> kBlock[] = {KAVREL_CAMPOS_BLOCK(KAVREL_FILA_DE_CAMPO)};
inline constexpr TCampo<TrSaveValue> kSaveValue[] = {KAVREL_CAMPOS_SAVEVALUE(KAVREL_FILA_DE_CAMPO)};

#undef KAVREL_FILA_DE_CAMPO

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
