/*
 * Fills a report snapshot from the simulator. createReport copies each text listing and each
 * record set, then calcTransactions builds a flat list of pointers to every transaction record,
 * tagging each record with the chain it sits on and a state code. Lookups by number, lookups by
 * index and the transaction table read that flat list, while the by-name lookups scan the entity
 * vectors. Since the flat list points into the owned records, it has to be rebuilt after they are
 * replaced, which is why createReport calls calcTransactions last.
 */
#include "simulator/frontend/report.h"

#include <fmt/format.h>

#include "common/text_utils.h"
#include "simulator/frontend/simulator.h"
#include "simulator/frontend/time_converter.h"

namespace kavrel {

namespace {

// Transaction state codes of the flat list.
constexpr int32_t kActiva = 1;
constexpr int32_t kEnCEC = 2;
constexpr int32_t kEnFEC = 3;
constexpr int32_t kEnCadena = 4;
constexpr int32_t kLlegadaFutura = 6;  // M1 negative: a GENERATE arrival not yet entered

// A linear scan that returns the first record whose `campo` member matches under strLike.
template <typename T, typename Nombre>
const T* PorNombre(const std::vector<T>& lista, std::string_view nombre, Nombre campo) {
  for (const T& r : lista)
    if (strLike(r.*campo, nombre)) return &r;
  return nullptr;
}

}  // namespace

void TReport::createReport(TSimulator& sim) {
  sim.getStrReport(StrFullReport);
  sim.getReporteBase(StrReporteBase);
  sim.getFacilities(StrFacilities);
  sim.getQueues(StrQueues);
  sim.getStorages(StrStorages);
  sim.getTables(StrTables);
  sim.getQTables(StrQTables);
  sim.getuserChains(StrUserChains);
  sim.getTGroups(StrTGroups);
  sim.getNGroups(StrNGroups);
  sim.getLogicSwitshes(StrLogicSwitshes);
  sim.getSavevalues(StrSavevalues);
  sim.getMatrix(StrMatrix);
  sim.getCEC(StrCEC);
  sim.getFEC(StrFEC);
  rSTART = sim.getSTART();
  rEND_TIME = sim.getAC1();
  rActiveTransac = sim.getUltTransActiva();
  rFEC = sim.getRecFEC();
  rCEC = sim.getRecCEC();
  rFacilities = sim.getRegFacilities();
  rBlocks = sim.getRegBlocks();
  rQueues = sim.getRegQueues();
  rStorages = sim.getRegStorages();
  rTables = sim.getRegTables();
  rQTables = sim.getRegQTables();
  rSaveValues = sim.getRegSaveValues();
  rUserChains = sim.getRegUserChains();
  // Must run after the records above are assigned, since the flat list points into them.
  calcTransactions();
}

void TReport::calcTransactions() {
  rTransacciones.clear();
  // Writes ONCHAIN and STATE into the records themselves. A FEC record with M1 = -3, for example,
  // gets state 6 instead of 3.
  auto agregar = [this](const TrTransactions& lista, const std::string& cadena, int32_t estado) {
    for (const auto& r : lista) {
      r->ONCHAIN = cadena;
      r->STATE = r->M1 < 0 ? kLlegadaFutura : estado;
      rTransacciones.push_back(r.get());
    }
  };
  // The active transaction goes first, so gettransactionByID finds its "T.ACTIVA" record before
  // any other record with the same ID.
  if (rActiveTransac) {
    rActiveTransac->ONCHAIN = "T.ACTIVA";
    rActiveTransac->STATE = kActiva;
    rTransacciones.push_back(rActiveTransac.get());
  }
  agregar(rCEC, "CEC", kEnCEC);
  agregar(rFEC, "FEC", kEnFEC);
  // The list order fixes the indexes of getTransactionAt: active, CEC, FEC, then the chains of
  // facilities, queues, storages, blocks, savevalues and user chains. A facility named CAJA, for
  // example, tags its pending chain "F:CAJA.PENDING".
  for (const TrFacility& f : rFacilities) {
    const std::string p = "F:" + f.FACILITY_NAME;
    agregar(f.PEND, p + ".PENDING", kEnCadena);
    agregar(f.INTER, p + ".INTERUPT", kEnCadena);
    agregar(f.RETRY, p + ".RETRY", kEnCadena);
    agregar(f.DELAY, p + ".DELAY", kEnCadena);
  }
  for (const TrQueue& q : rQueues) agregar(q.RETRY, "Q:" + q.QUEUE_NAME + ".RETRY", kEnCadena);
  for (const TrStorage& s : rStorages) {
    agregar(s.RETRY, "S:" + s.STORAGE_NAME + ".RETRY", kEnCadena);
    agregar(s.DELAY, "S:" + s.STORAGE_NAME + ".DELAY", kEnCadena);
  }
  for (const TrBlock& b : rBlocks) {
    // Blocks have no name, so the tag uses the location: LOC 7 gives "B: LOC7.MATCH".
    const std::string p = "B: LOC" + std::to_string(b.LOC);
    agregar(b.MATCH, p + ".MATCH", kEnCadena);
    agregar(b.RETRY, p + ".RETRY", kEnCadena);
  }
  for (const TrSaveValue& v : rSaveValues) agregar(v.RETRY, "S:" + v.SAVEVALUE_NAME + ".RETRY", kEnCadena);
  for (const TrUserChain& c : rUserChains) {
    agregar(c.RETRY, "CH:" + c.USERCHAIN_NAME + ".RETRY", kEnCadena);
    agregar(c.TRANSACTIONS, "CH:" + c.USERCHAIN_NAME + ".CHAIN", kEnCadena);
  }
}

const TrFacility* TReport::getFacilityByName(std::string_view nombre) const {
  return PorNombre(rFacilities, nombre, &TrFacility::FACILITY_NAME);
}
const TrQueue* TReport::getQueueByName(std::string_view nombre) const {
  return PorNombre(rQueues, nombre, &TrQueue::QUEUE_NAME);
}
const TrStorage* TReport::getStorageByName(std::string_view nombre) const {
  return PorNombre(rStorages, nombre, &TrStorage::STORAGE_NAME);
}
const TrTable* TReport::getTableByName(std::string_view nombre) const {
  return PorNombre(rTables, nombre, &TrTable::TABLE_NAME);
}
const TrTable* TReport::getQTableByName(std::string_view nombre) const {
  return PorNombre(rQTables, nombre, &TrTable::TABLE_NAME);
}

const TrTransaction* TReport::getTransactionAt(int32_t i) const {
  // A negative or too large index gives null.
  if (i < 0 || i >= getTransacionCount()) return nullptr;
  return rTransacciones[static_cast<size_t>(i)];
}

const TrTransaction* TReport::gettransactionByID(int32_t id) const {
  for (const TrTransaction* t : rTransacciones)
    if (t->ID == id) return t;
  return nullptr;
}

void TReport::getStrTransactions(std::vector<std::string>& lines, const TTimeConverter& conversor) const {
  // Header and rows share one fixed-width pattern, each column padded and followed by a space, so
  // the columns line up. Only M1 goes through the converter.
  constexpr const char* kPatron = "{:<8} {:<8} {:<10} {:<8} {:<8} {:<20} {:<8} {:<8} {:<12} {:<12} ";
  lines.clear();
  lines.push_back(fmt::format(kPatron, "ID", "PR", "M1", "A1", "STATE", "CHAIN", "CURRENT", "NEXT", "CURRENT_Line",
                              "NEXT_Line"));
  for (const TrTransaction* t : rTransacciones) {
    lines.push_back(fmt::format(kPatron, t->ID, t->PR, conversor.uTimeToStr(t->M1), t->A1, t->STATE, t->ONCHAIN, t->CURRENT, t->NEXT,
                                t->CURRENT_line, t->NEXT_line));
  }
}

}  // namespace kavrel
