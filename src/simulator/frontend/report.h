#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/engine/read/registros.h"

namespace kavrel {

class TSimulator;
class TTimeConverter;

// A snapshot of the engine at one moment: the text listings of the standard
// report and the structured records of every transaction and entity. Filled
// once by createReport and never changed afterwards.
class TReport {
 public:
  TReport() = default;
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  void createReport(TSimulator& sim);

  // --- records ---------------------------------------------------------------
  const TrTransactions& getCEC() const { return rCEC; }
  const TrTransactions& getFEC() const { return rFEC; }
  const TrTransaction* getActiveTransac() const { return rActiveTransac.get(); }
  const std::vector<TrFacility>& getFacilities() const { return rFacilities; }
  const std::vector<TrBlock>& getBlocks() const { return rBlocks; }
  const std::vector<TrQueue>& getQueues() const { return rQueues; }
  const std::vector<TrStorage>& getStorages() const { return rStorages; }
  const std::vector<TrTable>& getTables() const { return rTables; }
  const std::vector<TrTable>& getQTables() const { return rQTables; }
  const std::vector<TrSaveValue>& getSaveValues() const { return rSaveValues; }
  const std::vector<TrUserChain>& getUserChains() const { return rUserChains; }
  int64_t getEND_TIME() const { return rEND_TIME; }
  int32_t getSTART() const { return rSTART; }

  // First record whose name equals `nombre` ignoring case, or null.
  const TrFacility* getFacilityByName(std::string_view nombre) const;
  const TrQueue* getQueueByName(std::string_view nombre) const;
  const TrStorage* getStorageByName(std::string_view nombre) const;
  const TrTable* getTableByName(std::string_view nombre) const;
  const TrTable* getQTableByName(std::string_view nombre) const;

  // --- flat list of every transaction record, tagged with its chain ----------
  int32_t getTransacionCount() const { return static_cast<int32_t>(rTransacciones.size()); }
  const TrTransaction* getTransactionAt(int32_t i) const;
  // First record with that number: for the active transaction, its "T.ACTIVA" one.
  const TrTransaction* gettransactionByID(int32_t id) const;

  // --- text listings: each replaces the content of `lines` -------------------
  void getStrReport(std::vector<std::string>& lines) const { lines = StrFullReport; }
  void getReporteBase(std::vector<std::string>& lines) const { lines = StrReporteBase; }
  void getStrFacilities(std::vector<std::string>& lines) const { lines = StrFacilities; }
  void getStrQueues(std::vector<std::string>& lines) const { lines = StrQueues; }
  void getStrStorages(std::vector<std::string>& lines) const { lines = StrStorages; }
  void getStrTables(std::vector<std::string>& lines) const { lines = StrTables; }
  void getStrQTables(std::vector<std::string>& lines) const { lines = StrQTables; }
  void getStrUserChains(std::vector<std::string>& lines) const { lines = StrUserChains; }
  void getStrTGroups(std::vector<std::string>& lines) const { lines = StrTGroups; }
  void getStrNGroups(std::vector<std::string>& lines) const { lines = StrNGroups; }
  void getStrLogicSwitshes(std::vector<std::string>& lines) const { lines = StrLogicSwitshes; }
  void getStrSavevalues(std::vector<std::string>& lines) const { lines = StrSavevalues; }
  void getStrMatrix(std::vector<std::string>& lines) const { lines = StrMatrix; }
  void getStrCEC(std::vector<std::string>& lines) const { lines = StrCEC; }
  void getStrFEC(std::vector<std::string>& lines) const { lines = StrFEC; }
  // The flat list as a table, M1 written by `conversor`.
  void getStrTransactions(std::vector<std::string>& lines, const TTimeConverter& conversor) const;

 private:
  void calcTransactions();

  int64_t rEND_TIME = 0;
  int32_t rSTART = 0;
  std::unique_ptr<TrTransaction> rActiveTransac;
  TrTransactions rFEC;
  TrTransactions rCEC;
  std::vector<TrFacility> rFacilities;
  std::vector<TrBlock> rBlocks;
  std::vector<TrQueue> rQueues;
  std::vector<TrStorage> rStorages;
  std::vector<TrTable> rTables;
  std::vector<TrTable> rQTables;
  std::vector<TrSaveValue> rSaveValues;
  std::vector<TrUserChain> rUserChains;
  // Points into the records above; owns nothing.
  std::vector<TrTransaction*> rTransacciones;

  std::vector<std::string> StrFullReport, StrReporteBase, StrFacilities, StrQueues, StrStorages, StrTables,
      StrQTables, StrUserChains, StrTGroups, StrNGroups, StrLogicSwitshes, StrSavevalues, StrMatrix, StrCEC, StrFEC;
};

}  // namespace kavrel
