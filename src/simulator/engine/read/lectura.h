#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator/engine/kernel/retry_links.h"
#include "simulator/engine/read/registros.h"

namespace kavrel {

class TSimulacion;
struct TTabla;

// The read side of the engine: the standard report, the monitor listings and
// the records, built from what a TSimulacion shows through its const
// accessors. It never changes the engine; entities are read directly, never
// through SNA evaluation, and the statistics come from TSimulacion::Estadistica.
// It holds a reference: the engine must outlive it.
class TLecturaSimulacion {
 public:
  explicit TLecturaSimulacion(const TSimulacion& sim) : sim_(sim) {}

  // --- report and listings (each appends to `out`; the full report and the
  // base listing start it afresh) ---------------------------------------------
  void GenerarReporte2(std::vector<std::string>& out) const;
  void getReporteBase(std::vector<std::string>& out) const;
  void getFacilities(std::vector<std::string>& out) const;
  void getQueues(std::vector<std::string>& out) const;
  void getStorages(std::vector<std::string>& out) const;
  void getTables(std::vector<std::string>& out) const;
  void getQTables(std::vector<std::string>& out) const;
  void getUserChains(std::vector<std::string>& out) const;
  void getTGroups(std::vector<std::string>& out) const;
  void getNGroups(std::vector<std::string>& out) const;
  void getLogicSwitshes(std::vector<std::string>& out) const;
  void getSavevalues(std::vector<std::string>& out) const;
  void getMatrix(std::vector<std::string>& out) const;
  void getCEC(std::vector<std::string>& out) const;
  void getFEC(std::vector<std::string>& out) const;

  // --- record builders (each returns a new collection the caller owns) ------
  std::unique_ptr<TrTransaction> getTransaction(int32_t n) const;
  void addTrasnOnRetry(int32_t retry, TrTransactions& lista) const;
  TrTransactions getRegCEC() const;
  TrTransactions getRegFEC() const;
  std::unique_ptr<TrTransaction> getUltTransActiva() const;
  std::vector<TrFacility> getRegFacilities() const;
  std::vector<TrBlock> getBlocks() const;
  std::vector<TrQueue> getRegQueue() const;
  std::vector<TrStorage> getRegStorages() const;
  std::vector<TrTable> getRegTables() const;
  std::vector<TrTable> getRegQTables() const;
  std::vector<TrSaveValue> getRegsavevalues() const;
  std::vector<TrUserChain> getRegUserChains() const;

 private:
  void EscribirCabecera(std::vector<std::string>& out) const;
  void SeccionTabla(const TTabla& tb, std::vector<std::string>& out) const;
  void SeccionCadena(bool fec, std::vector<std::string>& out) const;
  TrTable RegistroTabla(const TTabla& tb, const std::vector<std::string>& nombres) const;
  TrTransactions RetryDe(const TRetryLinks& links) const;
  std::unique_ptr<TrTransaction> RegistroTransaccion(int32_t n, bool conRetryDeParametros) const;
  void AgregarEnRetry(int32_t retry, TrTransactions& lista, bool conRetryDeParametros) const;

  const TSimulacion& sim_;
};

}  // namespace kavrel
