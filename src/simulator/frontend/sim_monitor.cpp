/*
 * Monitors that each follow one entity of the report snapshot in view and turn it into labelled
 * fields, bars, a utilisation pie or rows, plus the panel that owns them. On each update a monitor
 * looks its entity up by name or number in the report manager's last snapshot; when found, Refresh
 * rewrites its contents and the title, and otherwise NotFound writes the title. The panel keeps
 * every monitor it ever opened in owned_, the shown ones in monitors_ and the removed ones in
 * deleted_, and registers only the shown ones with the report manager. Transaction monitors reach
 * the controller through their manager to mark transactions on the model and to locate lines.
 */
#include "simulator/frontend/sim_monitor.h"

#include <algorithm>
#include <optional>
#include <span>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/frontend/report_fields.h"

namespace kavrel {

namespace {

// Shown by add when the Transaccion text yields no number above 0.
constexpr const char* kIdTransaccion =
    "El ID de transacción debe ser un número entero positivo mayor que cero, o una lista separada por espacios.";
constexpr const char* kSinUbicacion = "No es posible encontrar la ubicación.";
// Put into the WAKEUP field of a transaction monitor whose transaction the snapshot lacks.
constexpr const char* kNoEncontrada = "??????";

// How a monitor writes a record's field.
enum class TFormato { Entero, Real, Tiempo, Si, Porcentaje };

// One labelled field of a monitor: its label, the record field it shows (by
// the name the records' description gives it) and how it is written.
struct TVista {
  const char* label;
  // Must equal a record field's nombre exactly; Campos gives an unmatched name an empty text but
  // keeps its label.
  const char* campo;
  TFormato formato;
};

// A label may differ from its field name ("PENDING: " shows PEND); the array's order is the order
// the fields are shown in.
constexpr TVista kVistaFacility[] = {
    {"ENTRIES", "ENTRIES", TFormato::Entero},  {"AVE_TIME", "AVE_TIME", TFormato::Tiempo},
    {"AVAILABLE", "AVAILABLE", TFormato::Si},  {"OWNER", "OWNER", TFormato::Entero},
    {"PENDING: ", "PEND", TFormato::Entero},   {"INTERRUPT:", "INTER", TFormato::Entero},
    {"RETRY:", "RETRY", TFormato::Entero},     {"DELAY:", "DELAY", TFormato::Entero},
    {"UTIL", "UTIL", TFormato::Porcentaje}};

constexpr TVista kVistaQueue[] = {
    {"CONT", "CONT", TFormato::Entero},         {"MAX", "MAX", TFormato::Entero},
    {"ENTRIES", "ENTRIES", TFormato::Entero},   {"ENTRIES_0", "ENTRIES_0", TFormato::Entero},
    {"AVE_CONT", "AVE_CONT", TFormato::Real},   {"AVE_TIME", "AVE_TIME", TFormato::Tiempo},
    {"AVE_TIME_0", "AVE_TIME_0", TFormato::Tiempo}, {"RETRY:", "RETRY", TFormato::Entero}};

constexpr TVista kVistaStorage[] = {
    {"CAP", "CAP", TFormato::Entero},         {"REMAIN", "REMAIN", TFormato::Entero},
    {"MIN", "MIN", TFormato::Entero},         {"MAX", "MAX", TFormato::Entero},
    {"ENTRIES", "ENTRIES", TFormato::Entero}, {"AVE_C", "AVE_C", TFormato::Real},
    {"AVAILABLE", "AVAILABLE", TFormato::Si}, {"RETRY:", "RETRY", TFormato::Entero},
    {"DELAY:", "DELAY", TFormato::Entero},    {"UTIL", "UTIL", TFormato::Porcentaje}};

// Tables write their reals as numbers, queue tables as times.
template <TFormato F>
constexpr TVista kVistaTable[] = {{"MEDIA", "MEDIA", F},
                                  {"DESVIACION_ESTANDAR", "DESVIACION_ESTANDAR", F},
                                  {"MEDIA_OVERFLOW", "MEDIA_OVERFLOW", F},
                                  {"DESVIACION_ESTANDAR_OVERFLOW", "DESVIACION_ESTANDAR_OVERFLOW", F},
                                  {"VALOR_MAXIMO_TABULADO", "VALOR_MAXIMO_TABULADO", F},
                                  {"CANTIDAD_DE_VALORES_TABULADOS", "CANTIDAD_DE_VALORES_TABULADOS", TFormato::Entero}};

// ORDER QUEUE BARS: caption and whether the box starts ticked.
struct TBarraCola {
  const char* caption;
  bool ticked;
};
// Indexed by bar: Refresh fills values_ in this same order, and bar i is drawn at x = i + 1.
constexpr TBarraCola kBarrasCola[TSimMonitorQueue::kBarCount] = {
    {"COUNT:", true}, {"MAX: ", true}, {"AVE COUNT: ", true}, {"ENTRIES:", false}, {"ENTRIES (-0):", true}};

// Si writes "1" for any nonzero value; Porcentaje scales a fraction, so 0.42 becomes
// StandardFloatToStr(42) followed by "%".
std::string Escribir(const TValorCampo& v, TFormato f, const TReportManager& report) {
  switch (f) {
    case TFormato::Entero: return ComoTexto(v);
    case TFormato::Real: return StandardFloatToStr(ComoReal(v));
    case TFormato::Tiempo: return report.getStrTimeReal(ComoReal(v));
    case TFormato::Si: return ComoReal(v) != 0 ? "1" : "0";
    case TFormato::Porcentaje: return StandardFloatToStr(ComoReal(v) * 100) + "%";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

// The monitor's labelled fields of record `x`, read through the records'
// description `campos`.
template <typename R>
std::vector<std::pair<std::string, std::string>> Campos(const R& x, std::span<const TCampo<R>> campos,
                                                        std::span<const TVista> vistas, const TReportManager& report) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const TVista& v : vistas) {
    const auto c = std::find_if(campos.begin(), campos.end(),
                                [&](const TCampo<R>& k) { return std::string_view(k.nombre) == v.campo; });
    // The label is kept even when no field matches, so every monitor of a kind shows the same list
    // of labels.
    out.emplace_back(v.label, c == campos.end() ? std::string() : Escribir(c->leer(x), v.formato, report));
  }
  return out;
}

// The pie's share is clamped to 0..1: a utilisation of 1.3 draws as 1, and -0.1 as 0.
double Cuota(double util) { return std::clamp(util, 0.0, 1.0); }

// The transaction numbers of the entity box: every blank-separated part that
// reads as an integer above 0.
std::vector<int32_t> NumerosDeTransaccion(const std::string& text) {
  std::vector<int32_t> out;
  // "3 x 0 12" gives {3, 12}. Repeated numbers are kept, and addTransaction then stands up the
  // monitor the first one opened.
  for (const std::string& parte : explode(' ', text)) {
    const std::optional<int32_t> n = parseWholeInt(trim(parte));
    if (n && *n > 0) out.push_back(*n);
  }
  return out;
}

}  // namespace

// --- the base -------------------------------------------------------------------

TSimMonitor::TSimMonitor(TSimEntity entity, std::string id, ISimMonitorManager& manager, TReportManager& report)
    : manager_(manager), report_(report), entity_(entity), entityId_(std::move(id)) {}

// Updated runs whether or not the entity was found, so a transaction's highlight counter advances
// even while it is missing.
void TSimMonitor::update() {
  const TReport* r = report_.getLast();
  if (r && Refresh(*r)) title_ = FoundTitle();
  else NotFound();
  Updated();
}

// Open calls this before its first update, so a transaction monitor's highlight lasts two updates:
// the counter reaches 1 on the first and 2 on the next, which clears it.
void TSimMonitor::standUp() {
  highlighted_ = true;
  StandUpCount = 0;
}

// The entity kind's type word and the id, separated by a blank.
std::string TSimMonitor::FoundTitle() const {
  return std::string(kSimEntities[static_cast<size_t>(entity_)].tipo) + " " + entityId_;
}

void TSimMonitor::NotFound() {
  title_ = kSimEntities[static_cast<size_t>(entity_)].missing + entityId_ + " (NO encontrado)";
}

// Replaces the text of the first field with this label, or appends one, so the fields keep the
// order in which they were first set across refreshes.
void TSimMonitor::SetField(const std::string& label, std::string text) {
  for (auto& [l, t] : fields_)
    if (l == label) {
      t = std::move(text);
      return;
    }
  fields_.emplace_back(label, std::move(text));
}

// Empty both for a missing label and for an empty value.
std::string TSimMonitor::field(const std::string& label) const {
  for (const auto& [l, t] : fields_)
    if (l == label) return t;
  return {};
}

// --- entities ---------------------------------------------------------------------

TSimMonitorFacility::TSimMonitorFacility(std::string id, ISimMonitorManager& m, TReportManager& r)
    : TSimMonitor(TSimEntity::Facility, std::move(id), m, r) {
  hasPie_ = true;
}

bool TSimMonitorFacility::Refresh(const TReport& r) {
  const TrFacility* f = r.getFacilityByName(getEntityId());
  if (!f) return false;
  // Unlike transaction monitors, these monitors replace their whole field list on each refresh.
  fields_ = Campos<TrFacility>(*f, campos::kFacility, kVistaFacility, report_);
  pie_ = Cuota(f->UTIL);
  return true;
}

TSimMonitorStorage::TSimMonitorStorage(std::string id, ISimMonitorManager& m, TReportManager& r)
    : TSimMonitor(TSimEntity::Storage, std::move(id), m, r) {
  hasPie_ = true;
}

bool TSimMonitorStorage::Refresh(const TReport& r) {
  const TrStorage* s = r.getStorageByName(getEntityId());
  if (!s) return false;
  fields_ = Campos<TrStorage>(*s, campos::kStorage, kVistaStorage, report_);
  pie_ = Cuota(s->UTIL);
  return true;
}

TSimMonitorQueue::TSimMonitorQueue(std::string id, ISimMonitorManager& m, TReportManager& r)
    : TSimMonitor(TSimEntity::Queue, std::move(id), m, r) {
  // ticked_ gets one entry per bar from the table; setTicked and Bars index it by bar.
  for (const TBarraCola& b : kBarrasCola) ticked_.push_back(b.ticked);
  columns_ = {"Nº Transac.", "Entry Time (Queue Time)"};
}

// An index out of range gives an empty caption.
const char* TSimMonitorQueue::caption(int box) {
  return box >= 0 && box < kBarCount ? kBarrasCola[box].caption : "";
}

void TSimMonitorQueue::setTicked(int box, bool on) {
  if (box < 0 || box >= kBarCount) return;
  ticked_[static_cast<size_t>(box)] = on;
  // Rebuilt at once from the last values_, so a box changes its bar without waiting for a new
  // snapshot.
  Bars();
}

// Bars keep their x positions: with the defaults (ENTRIES unticked) they stand at 1, 2, 3 and 5.
void TSimMonitorQueue::Bars() {
  bars_.clear();
  for (int i = 0; i < kBarCount; ++i)
    if (ticked_[static_cast<size_t>(i)]) bars_.push_back({double(i + 1), values_[i], kBarrasCola[i].caption});
}

bool TSimMonitorQueue::Refresh(const TReport& r) {
  const TrQueue* q = r.getQueueByName(getEntityId());
  if (!q) return false;
  fields_ = Campos<TrQueue>(*q, campos::kQueue, kVistaQueue, report_);
  const double valores[kBarCount] = {double(q->CONT), double(q->MAX), q->AVE_CONT, double(q->ENTRIES),
                                     double(q->ENTRIES_0)};
  std::copy(std::begin(valores), std::end(valores), values_);
  Bars();
  rows_.clear();
  // Each waiting transaction with its entry time and its wait until the snapshot's END_TIME: entry
  // at 10 with END_TIME 25 gives "10 (15)", both written by the report's time format.
  for (const TrTimeReg& t : q->ONQUEUE)
    rows_.push_back({std::to_string(t.ID), report_.getStrTime(t.TIME) + " (" +
                                               report_.getStrTime(r.getEND_TIME() - t.TIME) + ")"});
  return true;
}

TSimMonitorTable::TSimMonitorTable(bool qtable, std::string id, ISimMonitorManager& m, TReportManager& r)
    : TSimMonitor(qtable ? TSimEntity::QTable : TSimEntity::Table, std::move(id), m, r) {}

bool TSimMonitorTable::Refresh(const TReport& r) {
  // One class serves both kinds; the constructor's qtable flag fixes which lookup is used.
  const bool cola = entity() == TSimEntity::QTable;
  const TrTable* t = cola ? r.getQTableByName(getEntityId()) : r.getTableByName(getEntityId());
  if (!t) return false;
  fields_ = cola ? Campos<TrTable>(*t, campos::kTable, kVistaTable<TFormato::Tiempo>, report_)
                 : Campos<TrTable>(*t, campos::kTable, kVistaTable<TFormato::Real>, report_);
  bars_.clear();
  // One bar per interval, at its start value, as tall as its frequency.
  for (const TrTableField& c : t->Fields)
    bars_.push_back({double(c.INTERVALO_INI), double(c.FRECUENCIA), std::to_string(c.INTERVALO_INI)});
  return true;
}

// --- transactions -----------------------------------------------------------------

TSimMonitorTrans::TSimMonitorTrans(int32_t number, ISimMonitorManager& m, TReportManager& r)
    : TSimMonitorTrans(TSimEntity::Transaccion, std::to_string(number), number, m, r) {}

TSimMonitorTrans::TSimMonitorTrans(TSimEntity entity, std::string id, int32_t number, ISimMonitorManager& m,
                                   TReportManager& r)
    : TSimMonitor(entity, std::move(id), m, r), idTransaccion_(number) {
  // The rows list the transaction's parameters and their values.
  columns_ = {"Parámetro", "Valor"};
}

const TrTransaction* TSimMonitorTrans::Record(const TReport& r) const {
  return r.gettransactionByID(idTransaccion_);
}

// Fields go through SetField so their positions hold between refreshes; a transaction found again
// loses its dead mark.
bool TSimMonitorTrans::Refresh(const TReport& r) {
  const TrTransaction* t = Record(r);
  if (!t) return false;
  // The transaction's state is kept in IcoAnt; NotFound sets it to 0.
  IcoAnt = t->STATE;
  SetField("PR", std::to_string(t->PR));
  SetField("M1", report_.getStrTime(t->M1));
  SetField("WAKEUP", t->WAKEUP != 0 ? report_.getStrTime(t->WAKEUP) : std::string());
  SetField("A1", std::to_string(t->A1));
  if (ShowsChain()) SetField("ONCHAIN", t->ONCHAIN);
  // The block number followed by the manager's location text for the line the transaction stands
  // on.
  SetField("LOC", "LOC " + std::to_string(t->CURRENT) + " - " + manager_.getLocationByLine(t->CURRENT_line));
  linea_ = t->CURRENT_line;
  rows_.clear();
  for (const TrParameter& p : t->parameters) rows_.push_back({p.ID, std::to_string(p.VALUE)});
  dead_ = false;
  return true;
}

// The title stays the transaction's number and the other fields keep their last values; dead_ lets
// removeMonitorIfDead drop the monitor.
void TSimMonitorTrans::NotFound() {
  title_ = FoundTitle();
  IcoAnt = 0;
  SetField("WAKEUP", kNoEncontrada);
  dead_ = true;
}

void TSimMonitorTrans::Updated() {
  if (++StandUpCount >= 2) highlighted_ = false;
}

// Answers whether the monitor was dead and removeMonitor was called.
bool TSimMonitorTrans::removeMonitorIfDead() {
  if (!dead_) return false;
  removeMonitor();
  return true;
}

// Toggles the mark on the model; forced marks it and sends addLocateTransaction again even when it
// is already marked.
void TSimMonitorTrans::locate(bool forced) {
  if (!located_ || forced) {
    located_ = true;
    manager_.addLocateTransaction(idTransaccion_);
  } else {
    located_ = false;
    manager_.rmvLocateTransaction(idTransaccion_);
  }
}

// Called by the panel's remove, so a removed monitor leaves no transaction marked by it.
void TSimMonitorTrans::stopLocating() {
  if (located_) locate(false);
}

void TSimMonitorTrans::show() {
  if (linea_ < 0) manager_.message(kSinUbicacion);  // lines count from 0; -1 is unknown
  else manager_.locateInModel(linea_);
}

// Starts with an empty id and number 0, and takes its number from each snapshot's active
// transaction.
TSimMonitorTransActiva::TSimMonitorTransActiva(ISimMonitorManager& m, TReportManager& r)
    : TSimMonitorTrans(TSimEntity::Transaccion, std::string(), 0, m, r) {}

const TrTransaction* TSimMonitorTransActiva::Record(const TReport& r) const { return r.getActiveTransac(); }

bool TSimMonitorTransActiva::Refresh(const TReport& r) {
  const TrTransaction* t = Record(r);
  // No active transaction: the number is not reported as changed, and update takes the not-found
  // path.
  if (!t) {
    numberChanged_ = false;
    return false;
  }
  const std::string numero = std::to_string(t->ID);
  // The first refresh finds the "Nº: " field empty, so it reports a change.
  numberChanged_ = numero != field("Nº: ");
  SetField("Nº: ", numero);
  // Set before the base Refresh, which reads the record through this class's Record, and kept for
  // addShownTransaction.
  idTransaccion_ = t->ID;
  return TSimMonitorTrans::Refresh(r);
}

void TSimMonitorTransActiva::addShownTransaction() {
  // Nothing while no active transaction has been seen, since the number is still 0.
  if (idTransaccion_ > 0) manager_.addTransactionToMonitor(idTransaccion_);
}

// --- the panel ----------------------------------------------------------------------

TSimMonitorPanel::TSimMonitorPanel(TReportManager& report, ISimulatorControler& simulator, IMessageDialog& dialog)
    : report_(report), simulator_(simulator), dialog_(dialog) {}

TSimMonitorPanel::~TSimMonitorPanel() {
  // Only the shown monitors are registered; remove has already unregistered those in deleted_, and
  // owned_ frees them all.
  for (TSimMonitor* m : monitors_) report_.RmvMonitor(m);
}

void TSimMonitorPanel::message(const std::string& text) {
  dialog_.showGDlg(getMSG("DLG_WARNING"), text, DialogKind::Warning, buttonBit(DialogButton::OK), DialogButton::OK);
}

// owned_ holds ownership for the panel's lifetime; monitors_ and deleted_ hold only raw pointers
// into it, so removing a monitor never frees it.
TSimMonitor& TSimMonitorPanel::Open(std::unique_ptr<TSimMonitor> m) {
  TSimMonitor& nuevo = *m;
  owned_.push_back(std::move(m));
  monitors_.push_back(&nuevo);
  report_.addMonitor(&nuevo);
  nuevo.standUp();
  nuevo.update();
  return nuevo;
}

// Transactions may open several monitors from one text; any other kind opens one new monitor per
// call, even for a name already shown, and none for a blank name.
std::vector<TSimMonitor*> TSimMonitorPanel::add(TSimEntity entity, const std::string& text) {
  std::vector<TSimMonitor*> hechos;
  if (entity == TSimEntity::Transaccion) {
    const std::vector<int32_t> numeros = NumerosDeTransaccion(text);
    if (numeros.empty()) message(kIdTransaccion);
    for (int32_t n : numeros) hechos.push_back(&addTransaction(n));
    return hechos;
  }
  const std::string nombre = trim(text);
  if (nombre.empty()) return hechos;
  std::unique_ptr<TSimMonitor> m;
  switch (entity) {
    case TSimEntity::Facility: m = std::make_unique<TSimMonitorFacility>(nombre, *this, report_); break;
    case TSimEntity::Queue: m = std::make_unique<TSimMonitorQueue>(nombre, *this, report_); break;
    case TSimEntity::Storage: m = std::make_unique<TSimMonitorStorage>(nombre, *this, report_); break;
    case TSimEntity::Table:
    case TSimEntity::QTable:
      m = std::make_unique<TSimMonitorTable>(entity == TSimEntity::QTable, nombre, *this, report_);
      break;
    // Transactions returned earlier; this case only completes the switch.
    case TSimEntity::Transaccion: break;
  }
  hechos.push_back(&Open(std::move(m)));
  return hechos;
}

// Matched by id text; the active monitor's id stays empty, so it never matches, and a fixed
// monitor for the same number can open beside it.
TSimMonitorTrans& TSimMonitorPanel::addTransaction(int32_t n) {
  const std::string id = std::to_string(n);
  for (TSimMonitor* m : monitors_)
    if (m->entity() == TSimEntity::Transaccion && m->getEntityId() == id) {
      m->standUp();
      return static_cast<TSimMonitorTrans&>(*m);
    }
  return static_cast<TSimMonitorTrans&>(Open(std::make_unique<TSimMonitorTrans>(n, *this, report_)));
}

// The monitor is kept in deleted_ for recycle and unregistered, so new snapshots no longer update
// it.
void TSimMonitorPanel::remove(TSimMonitor& m) {
  const auto it = std::find(monitors_.begin(), monitors_.end(), &m);
  if (it == monitors_.end()) return;
  if (auto* t = dynamic_cast<TSimMonitorTrans*>(&m)) t->stopLocating();
  monitors_.erase(it);
  deleted_.push_back(&m);
  report_.RmvMonitor(&m);
}

// Brings back the most recently removed monitor, appends it to the shown list and refreshes it
// against the snapshot in view.
TSimMonitor* TSimMonitorPanel::recycle() {
  if (deleted_.empty()) return nullptr;
  TSimMonitor* m = deleted_.back();
  deleted_.pop_back();
  monitors_.push_back(m);
  report_.addMonitor(m);
  m->standUp();
  m->update();
  return m;
}

// Removal from the front leaves deleted_ in the shown order, so recycle restores the last one
// first.
void TSimMonitorPanel::clear() {
  while (!monitors_.empty()) remove(*monitors_.front());
}

void TSimMonitorPanel::removeDeads() {
  // A copy is walked because a dead monitor's removal may erase it from monitors_.
  const std::vector<TSimMonitor*> copia = monitors_;
  for (TSimMonitor* m : copia) m->removeMonitorIfDead();
}

void TSimMonitorPanel::AddChain(const TrTransactions& chain) {
  // Monitors already open for a chain's transactions are only stood up.
  for (const auto& t : chain) addTransaction(t->ID);
}

void TSimMonitorPanel::addFEC() {
  if (const TReport* r = report_.getLast()) AddChain(r->getFEC());
}

void TSimMonitorPanel::addCEC() {
  if (const TReport* r = report_.getLast()) AddChain(r->getCEC());
}

// The first call opens the monitor that follows the active transaction; later calls, while that
// one exists, fix a monitor on the current active number.
void TSimMonitorPanel::addActiveTransaction() {
  const TReport* r = report_.getLast();
  const TrTransaction* activa = r ? r->getActiveTransac() : nullptr;
  if (!activa) return;
  const bool existe = std::any_of(monitors_.begin(), monitors_.end(), [](TSimMonitor* m) {
    return dynamic_cast<TSimMonitorTransActiva*>(m) != nullptr;
  });
  if (existe) addTransaction(activa->ID);
  else Open(std::make_unique<TSimMonitorTransActiva>(*this, report_));
}

void TSimMonitorPanel::addSelected(const std::vector<int32_t>& lines) {
  const TReport* r = report_.getLast();
  if (!r) return;
  // Checks every transaction of the snapshot against the line list and opens or stands up those
  // whose current line is in it.
  for (int32_t i = 0; i < r->getTransacionCount(); ++i) {
    const TrTransaction* t = r->getTransactionAt(i);
    if (std::find(lines.begin(), lines.end(), t->CURRENT_line) != lines.end()) addTransaction(t->ID);
  }
}

void TSimMonitorPanel::locateAll() {
  for (TSimMonitor* m : monitors_)
    if (auto* t = dynamic_cast<TSimMonitorTrans*>(m)) t->locate(true);
}

// Moves the monitor at from next to the one at onto: before it when x lies in the left half of
// width, else after. With A B C D, dropping A onto C at x 10 of 40 gives B A C D; at x 30 it gives
// B C A D.
void TSimMonitorPanel::drop(size_t from, size_t onto, int x, int width) {
  if (from == onto || from >= monitors_.size() || onto >= monitors_.size()) return;
  TSimMonitor* m = monitors_[from];
  TSimMonitor* destino = monitors_[onto];
  monitors_.erase(monitors_.begin() + static_cast<std::ptrdiff_t>(from));
  // The target is found again after the erase, because removing from shifts the indices after it.
  const auto it = std::find(monitors_.begin(), monitors_.end(), destino);
  monitors_.insert(2 * x < width ? it : it + 1, m);
}

}  // namespace kavrel
