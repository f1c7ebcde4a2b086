// The standard report and the monitor listings.
#include "simulator/engine/read/lectura.h"

#include <fmt/core.h>

#include <cmath>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/engine/read/formato_reporte.h"
#include "simulator/engine/simulacion.h"

namespace kavrel {

namespace {

// Both overloads only forward to Rellenar and RellenarIzquierda. The integer overloads turn the
// value into decimal text first, so numeric and text columns go through the same padding rule. The
// listings use rellenarad for numbers and codes, and rellenar for names and free text.
std::string rellenar(const std::string& s, size_t w) { return Rellenar(s, w); }
std::string rellenarad(const std::string& s, size_t w) { return RellenarIzquierda(s, w); }
std::string rellenar(int64_t v, size_t w) { return rellenar(std::to_string(v), w); }
std::string rellenarad(int64_t v, size_t w) { return rellenarad(std::to_string(v), w); }
// Every real number in the listings goes through FormatoReal, so all sections share one format.
std::string Real(double v) { return FormatoReal(v); }

}  // namespace

// Clears `out` first, so getReporteBase and GenerarReporte2 always start from an empty list. All
// the other section writers only append, so they must run after this one.
void TLecturaSimulacion::EscribirCabecera(std::vector<std::string>& out) const {
  out.clear();
  // With no blocks the list stays empty. Both callers test the same condition right after and
  // stop, so a model without blocks produces no report at all.
  if (sim_.GetCantidadBloques() == 0) return;
  const std::vector<std::string>& fuentes = sim_.LineasFuente();
  out.push_back("                             Reporte MicroTessaro");
  out.push_back("");
  out.push_back(" START_TIME    END_TIME     BLOCKS    FACILITIES    STORAGES");
  out.push_back(rellenarad(sim_.getStartTime(), 9) + rellenarad(sim_.getAC1(), 13) +
                rellenarad(sim_.GetCantidadBloques(), 10) +
                rellenarad(static_cast<int64_t>(sim_.Facilities().size()), 12) +
                rellenarad(static_cast<int64_t>(sim_.Storages().size()), 13));
  out.push_back("");
  out.push_back(" LINE    ENTRY CURRENT RETRY            LOC  BLOCK_TYPE                                 ");
  out.push_back("         COUNT   COUNT   ");
  for (int32_t nb = 1; nb <= sim_.GetCantidadBloques(); ++nb) {
    const TBloque* b = sim_.GetBloque(nb);
    std::string fuente;
    // Source line numbers are 1-based. A block whose number is 0 or past the end of the source
    // gets an empty text, and its LOC falls back to the block number.
    if (b->nro_linea_fuente >= 1 && static_cast<size_t>(b->nro_linea_fuente) <= fuentes.size())
      fuente = fuentes[static_cast<size_t>(b->nro_linea_fuente - 1)];
    // The first word runs up to the first space or tab. When EsNombreBloqueFuente rejects it, it
    // is a label: "ESPERA QUEUE 1" gives LOC "ESPERA" and text "QUEUE 1". Otherwise the whole
    // trimmed line is the text and LOC is the block number.
    const size_t fin = fuente.find_first_of(" \t");
    const std::string primera = fuente.substr(0, fin);
    std::string loc, texto;
    if (!primera.empty() && !EsNombreBloqueFuente(primera)) {
      loc = primera;
      // `fin` is npos for a one-word line. substr(npos) would throw std::out_of_range, so that
      // case takes an empty text instead.
      texto = fin == std::string::npos ? std::string() : trim(fuente.substr(fin));
    } else {
      loc = std::to_string(b->numero_bloque);
      texto = trim(fuente);
    }
    // CURRENT comes from CurrentCount, which adds the block's match chain to the transactions
    // present. RETRY is the length of the retry chain indexed by this block's number.
    out.push_back(rellenarad(b->nro_linea_fuente, 5) + rellenarad(b->cantidad_entradas, 9) +
                  rellenarad(sim_.CurrentCount(b->numero_bloque), 8) +
                  rellenarad(sim_.GetCantidadEnRetry(b->numero_bloque), 6) +
                  rellenarad(loc, 15) + "  " + rellenar(texto, 43));
  }
}

// Appends one row per facility after a blank line and the column titles. Averages come from
// sim_.Estadistica, and counts are read straight from the facility.
void TLecturaSimulacion::getFacilities(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("FACILITY       ENTRIES  UTIL.  AVE_TIME  AVAILABLE  OWNER PEND INTER RETRY DELAY");
  for (const auto& [n, f] : sim_.Facilities()) {
    const TEstadisticaFacility e = sim_.Estadistica(f);
    // UTIL keeps only the first five characters of the formatted real. OWNER shows 0 whenever the
    // facility is free, whatever id_owner still holds. DELAY counts the delay chain and RETRY what
    // GetCantidadEnRetry reports for retry_chain.
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::Facilitys), n), 13) + rellenarad(f.cantidad_entradas, 6) +
                  rellenarad(Real(e.util).substr(0, 5), 8) + rellenarad(Real(e.ave_time), 9) +
                  rellenarad(f.disponible ? 1 : 0, 8) + rellenarad(f.libre ? 0 : f.id_owner, 10) +
                  rellenarad(static_cast<int64_t>(f.pending_chain.size()), 5) +
                  rellenarad(static_cast<int64_t>(f.interrupt_chain.size()), 6) +
                  rellenarad(sim_.GetCantidadEnRetry(f.retry_chain), 6) + rellenarad(f.delay_chain.Cantidad(), 6));
  }
}

// Same layout as facilities. ENTRIES(0) and AVE.(-0) are the zero-wait counts and average kept by
// the queue and its statistics.
void TLecturaSimulacion::getQueues(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("QUEUE            MAX  CONT. ENTRIES ENTRIES(0) AVE.CONT. AVE.TIME AVE.(-0) RETRY");
  for (const auto& [n, q] : sim_.Colas()) {
    const TEstadisticaCola e = sim_.Estadistica(q);
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::Queues), n), 13) + rellenarad(q.contenido_maximo, 5) +
                  rellenarad(q.contenido_actual, 6) + rellenarad(q.cantidad_entradas, 8) +
                  rellenarad(q.cantidad_entradas_cero, 10) + rellenarad(Real(e.ave_cont), 10) +
                  rellenarad(Real(e.ave_time), 11) + rellenarad(Real(e.ave_time_0), 9) +
                  rellenarad(sim_.GetCantidadEnRetry(q.retry_chain), 5));
  }
}

// REMAIN is the free capacity, and AVL is 1 when the storage is available.
void TLecturaSimulacion::getStorages(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("STORAGE           CAP. REMAIN. MIN.  MAX. ENTRIES AVL. AVE.C.  UTIL. RETRY DELAY");
  for (const auto& [n, s] : sim_.Storages()) {
    const TEstadisticaStorage e = sim_.Estadistica(s);
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::Storages), n), 13) + rellenarad(s.capacidad_maxima, 6) +
                  rellenarad(s.capacidad_libre, 7) + rellenarad(s.min, 6) + rellenarad(s.max, 6) +
                  rellenarad(s.cantidad_entradas, 8) + rellenarad(s.disponible ? 1 : 0, 4) +
                  rellenarad(Real(e.ave_cont), 8) + rellenarad(Real(e.util), 8) +
                  rellenarad(sim_.GetCantidadEnRetry(s.retry_chain), 5) + rellenarad(s.delay_chain.Cantidad(), 6));
  }
}

// Writes the table's source line, or a blank line when its number is out of range. Then come the
// overall mean and deviation, one row per class, the overflow statistics when present, and the
// totals.
void TLecturaSimulacion::SeccionTabla(const TTabla& tb, std::vector<std::string>& out) const {
  const std::vector<std::string>& fuentes = sim_.LineasFuente();
  if (tb.nro_linea_fuente >= 1 && static_cast<size_t>(tb.nro_linea_fuente) <= fuentes.size())
    out.push_back(fuentes[static_cast<size_t>(tb.nro_linea_fuente - 1)]);
  else
    out.push_back("");
  out.push_back("    MEDIA              : " + Real(TSimulacion::Media(tb.suma_x, tb.cantidad_acumulada)));
  out.push_back("    DESVIACION ESTANDAR: " + Real(TSimulacion::Desviacion(tb.suma_x, tb.suma_x2, tb.cantidad_acumulada)));
  out.push_back("    CANTIDAD EN RETRY  : " + std::to_string(sim_.GetCantidadEnRetry(tb.retry_chain)));
  out.push_back("");
  out.push_back("    INTERVALO         FRECUENCIA     %     %ACUMULADO     %REMANENTE");
  // There are n classes with first upper bound L and width W. Class 0 is "0 - L", a middle class i
  // is "L+(i-1)W+1 - L+iW", and the last is "> a L+(n-2)W". Example: L=10, W=5, n=4 gives 0-10,
  // 11-15, 16-20, > a 20.
  const int32_t n = tb.cantidad_clases;
  const int64_t L = tb.primer_frecuencia, W = tb.tamano_clase;
  double P = 0;
  for (int32_t i = 0; i < n; ++i) {
    // P is the cumulative percentage before class i. Once it has reached 100, the n-i classes left
    // are reported in one sentence instead of one row each.
    if (P >= 100) {
      out.push_back("    Las frecuencias restantes (" + std::to_string(n - i) + ") son todas cero.");
      break;
    }
    const int64_t cnt = tb.clases_frecuencia[static_cast<size_t>(i)];
    // An empty table gives 0% instead of dividing by zero. With 3 values out of 12 the class shows
    // 25.
    const double p = tb.cantidad_acumulada == 0 ? 0 : static_cast<double>(cnt) * 100.0 / tb.cantidad_acumulada;
    std::string intervalo;
    if (i == 0) intervalo = "    " + rellenar("0", 3) + " -  " + rellenar(L, 3);
    else if (i == n - 1) intervalo = "    >   a  " + rellenar(L + (n - 2) * W, 3);
    else intervalo = "    " + rellenar(L + (i - 1) * W + 1, 3) + " -  " + rellenar(L + i * W, 3);
    // %ACUMULADO includes this class, and %REMANENTE is what remains after it. With P=40 and p=25
    // they read 65 and 35.
    out.push_back(intervalo + rellenarad(cnt, 15) + rellenarad(Real(p), 11) + rellenarad(Real(P + p), 12) +
                  rellenarad(Real(100 - (P + p)), 15));
    P += p;
  }
  // The overflow mean and deviation appear only when at least one value was counted as overflow.
  if (tb.cantidad_acumulada_overflow > 0) {
    out.push_back("");
    out.push_back("    MEDIA OVERFLOW                : " +
                  Real(TSimulacion::Media(tb.suma_x_overflow, tb.cantidad_acumulada_overflow)));
    out.push_back("    DESVIACION ESTANDAR OVERFLOW  : " +
                  Real(TSimulacion::Desviacion(tb.suma_x_overflow, tb.suma_x2_overflow, tb.cantidad_acumulada_overflow)));
  }
  out.push_back("");
  out.push_back("    CANTIDAD DE VALORES TABULADOS : " + std::to_string(tb.cantidad_acumulada));
  out.push_back("    VALOR MAXIMO TABULADO         : " + Real(tb.valor_maximo));
}

// Ordinary tables come from Tablas(false). Sections are separated by two blank lines, with none
// before the first.
void TLecturaSimulacion::getTables(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("TABLAS");
  out.push_back("");
  bool primera = true;
  for (const auto& [n, tb] : sim_.Tablas(false)) {
    if (!primera) {
      out.push_back("");
      out.push_back("");
    }
    primera = false;
    SeccionTabla(tb, out);
  }
}

// Same as getTables, for the tables that Tablas(true) returns. Unlike getTables, there is no blank
// line after the title.
void TLecturaSimulacion::getQTables(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("QTABLES");
  bool primera = true;
  for (const auto& [n, tb] : sim_.Tablas(true)) {
    if (!primera) {
      out.push_back("");
      out.push_back("");
    }
    primera = false;
    SeccionTabla(tb, out);
  }
}

// Unlike the user-chain rows of GenerarReporte2, this listing ends with the member numbers in
// chain order, each followed by a space.
void TLecturaSimulacion::getUserChains(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("USER_CHAIN      CHAIN_SIZE   RETRY  AVE.CONT  ENTRIES  MAX  AVE.TIME    TRANSACTIONS");
  // This listing writes "0.0" where the divisor is 0.
  auto real = [](double v, bool hay) { return hay ? Real(v) : std::string("0.0"); };
  // AVE.CONT is replaced by "0.0" while getC1() is 0, and AVE.TIME while the chain has had no
  // entries.
  for (const auto& [n, c] : sim_.UserChains()) {
    const TEstadisticaUserChain e = sim_.Estadistica(c);
    std::string miembros;
    for (int32_t tx : c.cadenauser) miembros += std::to_string(tx) + " ";
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::UserChains), n), 14) + rellenarad(c.contenido_actual, 10) +
                  rellenarad(sim_.GetCantidadEnRetry(c.retry_chain), 8) +
                  rellenarad(real(e.ave_cont, sim_.getC1() != 0), 10) +
                  rellenarad(c.cantidad_entradas, 9) + rellenarad(c.contenido_maximo, 5) +
                  rellenarad(real(e.ave_time, c.cantidad_entradas != 0), 10) + "    " +
                  miembros);
  }
}

// Transaction groups come from Grupos(true). Each row lists its members after the size and the
// retry count.
void TLecturaSimulacion::getTGroups(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("XACT_GROUP           GROUP_SIZE      RETRY        TRANSACTIONS");
  for (const auto& [n, g] : sim_.Grupos(true)) {
    std::string m;
    for (int32_t x : g.cadena) m += std::to_string(x) + " ";
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::TransactionGroups), n), 14) +
                  rellenarad(static_cast<int64_t>(g.cadena.size()), 15) +
                  rellenarad(sim_.GetCantidadEnRetry(g.retry_chain), 11) + "        " + m);
  }
}

// Numeric groups come from Grupos(false). Their members are numbers rather than transactions.
void TLecturaSimulacion::getNGroups(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("NUMERIC_GROUP        GROUP_SIZE      RETRY        NUMBERS");
  for (const auto& [n, g] : sim_.Grupos(false)) {
    std::string m;
    for (int32_t x : g.cadena) m += std::to_string(x) + " ";
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::Grupos), n), 14) + rellenarad(static_cast<int64_t>(g.cadena.size()), 15) +
                  rellenarad(sim_.GetCantidadEnRetry(g.retry_chain), 11) + "        " + m);
  }
}

// VALUE is 1 when the switch is set and 0 otherwise.
void TLecturaSimulacion::getLogicSwitshes(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("LOGICSWITCH               VALUE      RETRY");
  for (const auto& [n, ls] : sim_.Logicswitches())
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::LogicSwitchs), n), 13) + rellenarad(ls.estado ? 1 : 0, 15) +
                  rellenarad(sim_.GetCantidadEnRetry(ls.retry_chain), 11));
}

void TLecturaSimulacion::getSavevalues(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("SAVEVALUE                 VALUE      RETRY");
  for (const auto& [n, sv] : sim_.Savevalues())
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::Savevalues), n), 13) + rellenarad(sv.valor, 15) +
                  rellenarad(sim_.GetCantidadEnRetry(sv.retry_chain), 11));
}

// Elements are stored row by row. The first and last elements are always printed, the others only
// when nonzero, and a printed element whose predecessor is zero is preceded by one line saying the
// values between are 0.
void TLecturaSimulacion::getMatrix(std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back("MATRIX                    RETRY       ROW     COLUMN     VALUE");
  for (const auto& [n, m] : sim_.Matrices()) {
    out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::Matrixs), n), 13) + rellenarad(sim_.GetCantidadEnRetry(m.retry_chain), 15));
    const size_t total = m.elementos.size();
    for (size_t k = 0; k < total; ++k) {
      const int32_t v = m.elementos[k];
      if (k != 0 && k != total - 1 && v == 0) continue;
      if (k != 0 && m.elementos[k - 1] == 0) out.push_back("                                 Los valores intermedios son 0");
      // With 3 columns, k=4 gives row 4/3+1=2 and column 4%3+1=2.
      const int64_t fila = static_cast<int64_t>(k) / m.cant_columnas + 1;
      const int64_t col = static_cast<int64_t>(k) % m.cant_columnas + 1;
      out.push_back(rellenarad(fila, 41) + rellenarad(col, 5) + rellenarad(v, 5));
    }
  }
}

// FEC rows come from EnOrden with each entry's time, shown as BDT. CEC rows walk the chain's nodes
// from Primero; their time is 0 and unused, because the third column then shows mark_time. Numbers
// that buscarTransaccion cannot find are skipped.
void TLecturaSimulacion::SeccionCadena(bool fec, std::vector<std::string>& out) const {
  out.push_back("");
  out.push_back(fec ? "FEC_XACT_NUMBER    PRI      BDT    CURRENT   NEXT   PARAMETER   VALUE"
                    : "CEC_XACT_NUMBER    PRI       M1    CURRENT   NEXT   PARAMETER   VALUE");
  std::vector<std::pair<int32_t, TTiempo>> filas;
  if (fec) {
    filas = sim_.GetFEC().EnOrden();
  } else {
    for (const TUnidadAlmacenamiento* nd = sim_.GetCEC().Primero(); nd; nd = nd->siguiente)
      filas.emplace_back(nd->identificador, 0);
  }
  for (const auto& [tx, tiempo] : filas) {
    const TTransaccion* t = sim_.buscarTransaccion(tx);
    if (!t) continue;
    std::string l = "  " + rellenarad(tx, 12) + rellenarad(t->prioridad, 7) +
                    rellenarad(fec ? tiempo : t->mark_time, 11) + rellenarad(t->bloque_actual, 9) +
                    rellenarad(t->bloque_a_ejecutar, 8);
    // The first parameter goes on the transaction's row. Each later one goes on its own line, and
    // a transaction without parameters still gets its row.
    bool primero = true;
    for (const TParametroTransaccion& p : t->parametros) {
      const std::string par = rellenar(Nombre(sim_.Nombres(TSeccion::Parametros), p.identificador), 10) + rellenarad(p.valor, 7);
      if (primero) {
        l += "   " + par;
        out.push_back(l);
        primero = false;
      } else {
        // 52 is the width of the row before its first parameter: 2+12+7+11+9+8 columns plus the
        // three spaces, so parameters line up.
        out.push_back(std::string(52, ' ') + par);
      }
    }
    if (primero) out.push_back(l);
  }
}

void TLecturaSimulacion::getCEC(std::vector<std::string>& out) const { SeccionCadena(false, out); }
void TLecturaSimulacion::getFEC(std::vector<std::string>& out) const { SeccionCadena(true, out); }

// Header, then a notice about destroyed transactions no longer kept, then the table of block
// numbers to source lines.
void TLecturaSimulacion::getReporteBase(std::vector<std::string>& out) const {
  EscribirCabecera(out);
  if (sim_.GetCantidadBloques() == 0) return;
  // Monitors look destroyed transactions up by number; say which they can no
  // longer find.
  if (sim_.GetDescartadas() > 0) {
    out.push_back("");
    // kRetenidas is how many destroyed transactions are kept, and GetDescartadas() how many were
    // dropped beyond that.
    out.push_back(getMSG("SIM_DESTROYED_DROPPED_1") + std::to_string(TTransaccionesEliminadas::kRetenidas) +
                  getMSG("SIM_DESTROYED_DROPPED_2") + std::to_string(sim_.GetDescartadas()) +
                  getMSG("SIM_DESTROYED_DROPPED_3"));
  }
  out.push_back("");
  out.push_back("Mapeo de lineas de código");
  out.push_back("liena[nro_linea] = Linea_de_codigo");
  // Entry i of MapaLineas is printed as "linea[i] = value", for every entry including index 0.
  const std::vector<int32_t>& lineas = sim_.MapaLineas();
  for (size_t i = 0; i < lineas.size(); ++i)
    out.push_back("linea[" + std::to_string(i) + "] = " + std::to_string(lineas[i]));
}

// Builds the full report: header, then each section only when its collection is not empty. The
// chains come last and only when they hold transactions.
void TLecturaSimulacion::GenerarReporte2(std::vector<std::string>& out) const {
  EscribirCabecera(out);
  if (sim_.GetCantidadBloques() == 0) return;
  if (!sim_.Facilities().empty()) getFacilities(out);
  if (!sim_.Colas().empty()) getQueues(out);
  if (!sim_.Storages().empty()) getStorages(out);
  if (!sim_.Tablas(false).empty()) getTables(out);
  if (!sim_.Tablas(true).empty()) getQTables(out);
  // This user-chain listing prints averages as they come and leaves out the member list, unlike
  // getUserChains.
  if (!sim_.UserChains().empty()) {
    out.push_back("");
    out.push_back("USER_CHAIN       CHAIN_SIZE   RETRY   AVE.CONT   ENTRIES    MAX     AVE.TIME");
    for (const auto& [n, c] : sim_.UserChains()) {
      const TEstadisticaUserChain e = sim_.Estadistica(c);
      out.push_back("  " + rellenar(Nombre(sim_.Nombres(TSeccion::UserChains), n), 13) + rellenarad(c.contenido_actual, 11) +
                    rellenarad(sim_.GetCantidadEnRetry(c.retry_chain), 8) + rellenarad(Real(e.ave_cont), 11) +
                    rellenarad(c.cantidad_entradas, 10) + rellenarad(c.contenido_maximo, 8) +
                    rellenarad(Real(e.ave_time), 13));
    }
  }
  // Shared by both kinds of group: the size and retry count, without the member lists that
  // getTGroups and getNGroups add.
  auto grupos = [&](bool transacciones, const char* titulo, TSeccion nombres) {
    const std::map<int32_t, TGrupo>& m = sim_.Grupos(transacciones);
    if (m.empty()) return;
    out.push_back("");
    out.push_back(titulo);
    for (const auto& [n, g] : m)
      out.push_back("  " + rellenar(Nombre(sim_.Nombres(nombres), n), 13) + rellenarad(static_cast<int64_t>(g.cadena.size()), 15) +
                    rellenarad(sim_.GetCantidadEnRetry(g.retry_chain), 11));
  };
  grupos(true, "XACT_GROUP           GROUP_SIZE      RETRY", TSeccion::TransactionGroups);
  grupos(false, "NUMERIC_GROUP        GROUP_SIZE      RETRY", TSeccion::Grupos);
  if (!sim_.Logicswitches().empty()) getLogicSwitshes(out);
  if (!sim_.Savevalues().empty()) getSavevalues(out);
  if (!sim_.Matrices().empty()) getMatrix(out);
  if (!sim_.GetCEC().CadenaVacia()) getCEC(out);
  if (!sim_.GetFEC().CadenaVacia()) getFEC(out);
}

}  // namespace kavrel
