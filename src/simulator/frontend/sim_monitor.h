#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/message_dialog.h"
#include "simulator/frontend/report_manager.h"

namespace kavrel {

// Entity classes a monitor can follow, in the order of the entity class box.
enum class TSimEntity : int { Transaccion = 0, Facility, Queue, Storage, Table, QTable };

// ORDER TSimEntity: the record class each entity class follows (as the
// records' description names it), the class box's caption, and the title
// prefix of a monitor whose entity the snapshot lacks.
struct TSimEntityInfo {
  const char* tipo;     // "FACILITY"
  const char* caption;  // "Facility"
  const char* missing;  // "F. "
};
inline constexpr TSimEntityInfo kSimEntities[] = {
    {"T. Nº", "Transacción", "T. Nº "}, {"FACILITY", "Facility", "F. "}, {"QUEUE", "Queue", "Q. "},
    {"STORAGE", "Storage", "S. "},       {"TABLE", "Table", "T. "},      {"QTABLE", "QTable", "QT. "}};

// What the monitor panel needs of the simulation controller.
class ISimulatorControler {
 public:
  virtual ~ISimulatorControler() = default;
  // The path of the modules that wrote the zero-based line.
  virtual std::string getLocationByLine(int32_t line) const = 0;
  // Shows the line on the model (mark kind 4).
  virtual void locateInModel(int32_t line) = 0;
  virtual void MarkTransactions() = 0;
  // Both mark the transactions on the model again.
  virtual void addLocateTransaction(int32_t n) = 0;
  virtual void rmvLocateTransaction(int32_t n) = 0;
};

class TSimMonitor;

// What a monitor asks of the panel that holds it.
class ISimMonitorManager {
 public:
  virtual ~ISimMonitorManager() = default;
  virtual void remove(TSimMonitor& m) = 0;
  virtual std::string getLocationByLine(int32_t line) const = 0;
  virtual void locateInModel(int32_t line) = 0;
  virtual void addLocateTransaction(int32_t n) = 0;
  virtual void rmvLocateTransaction(int32_t n) = 0;
  virtual void addTransactionToMonitor(int32_t n) = 0;
  virtual void message(const std::string& text) = 0;
};

// One bar of a monitor's chart: where it stands, how high, and its caption.
struct TSimBar {
  double position = 0;
  double value = 0;
  std::string caption;
};

// A small window following one entity or transaction through the snapshots,
// as data: its title, labelled fields, chart and grid, reread from the
// report manager's snapshot in view on every notification. When the entity
// is not in the snapshot only the title changes (the fields keep what they
// showed), except for a transaction, which shows "??????" and is dead.
class TSimMonitor : public IReportMonitor {
 public:
  TSimMonitor(TSimEntity entity, std::string id, ISimMonitorManager& manager, TReportManager& report);
  ~TSimMonitor() override = default;
  TSimMonitor(const TSimMonitor&) = delete;
  TSimMonitor& operator=(const TSimMonitor&) = delete;

  TSimEntity entity() const { return entity_; }
  void setEntity(std::string id) { entityId_ = std::move(id); }
  const std::string& getEntityId() const { return entityId_; }
  void update() override;
  // Closes the monitor through its panel.
  void removeMonitor() { manager_.remove(*this); }
  // Closes the monitor when it follows nothing any more; answers whether it did.
  virtual bool removeMonitorIfDead() { return false; }
  // Title highlighted (yellow) after creation or reopening.
  void standUp();
  bool highlighted() const { return highlighted_; }

  const std::string& title() const { return title_; }
  // Labels and texts, in the order the window shows them.
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // The text of the field with that label; empty when there is none.
  std::string field(const std::string& label) const;
  // The used share of a facility or storage, 0 to 1 (the pie's first slice).
  bool hasPie() const { return hasPie_; }
  double pieShare() const { return pie_; }
  const std::vector<TSimBar>& bars() const { return bars_; }
  const std::vector<std::string>& gridColumns() const { return columns_; }
  const std::vector<std::vector<std::string>>& gridRows() const { return rows_; }

 protected:
  // Rereads the snapshot; answers whether the entity was found.
  virtual bool Refresh(const TReport& r) = 0;
  // The title while the entity is in the snapshot (or always, for transactions).
  virtual std::string FoundTitle() const;
  // The entity is not in the snapshot (or there is none).
  virtual void NotFound();
  virtual void Updated() {}
  void SetField(const std::string& label, std::string text);

  ISimMonitorManager& manager_;
  TReportManager& report_;
  int32_t StandUpCount = 0;
  std::string title_;
  std::vector<std::pair<std::string, std::string>> fields_;
  bool hasPie_ = false;
  double pie_ = 0;
  std::vector<TSimBar> bars_;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
  bool highlighted_ = false;

 private:
  TSimEntity entity_;
  std::string entityId_;
};

class TSimMonitorFacility final : public TSimMonitor {
 public:
  TSimMonitorFacility(std::string id, ISimMonitorManager& m, TReportManager& r);

 protected:
  bool Refresh(const TReport& r) override;
};

class TSimMonitorStorage final : public TSimMonitor {
 public:
  TSimMonitorStorage(std::string id, ISimMonitorManager& m, TReportManager& r);

 protected:
  bool Refresh(const TReport& r) override;
};

class TSimMonitorQueue final : public TSimMonitor {
 public:
  // ORDER QUEUE BARS: the chart's boxes, at positions 1 to 5.
  static constexpr int kBarCount = 5;
  TSimMonitorQueue(std::string id, ISimMonitorManager& m, TReportManager& r);
  // The caption of a box (0-based), as its bar is labelled.
  static const char* caption(int box);
  // Ticks or unticks a box (0-based) and redraws.
  void setTicked(int box, bool on);
  bool ticked(int box) const { return ticked_[static_cast<size_t>(box)]; }

 protected:
  bool Refresh(const TReport& r) override;

 private:
  std::vector<bool> ticked_;
  double values_[kBarCount] = {};
  void Bars();
};

// A table or, with `qtable`, a queue table.
class TSimMonitorTable final : public TSimMonitor {
 public:
  TSimMonitorTable(bool qtable, std::string id, ISimMonitorManager& m, TReportManager& r);

 protected:
  bool Refresh(const TReport& r) override;
};

// One transaction by number or, when `active`, whichever transaction is
// active in the snapshot in view.
class TSimMonitorTrans : public TSimMonitor {
 public:
  TSimMonitorTrans(int32_t number, ISimMonitorManager& m, TReportManager& r);

  int32_t idTransaccion() const { return idTransaccion_; }
  // The transaction's current line; -1 until known.
  int32_t linea() const { return linea_; }
  bool dead() const { return dead_; }
  bool located() const { return located_; }
  // The state picture shown (the record's STATE; 0 when not found).
  int32_t picture() const { return IcoAnt; }
  bool removeMonitorIfDead() override;
  // The locate button: toggles locating, or locates when forced.
  void locate(bool forced);
  // Stops locating (before closing).
  void stopLocating();
  // The show button: the current line on the model, or a message.
  void show();

 protected:
  TSimMonitorTrans(TSimEntity entity, std::string id, int32_t number, ISimMonitorManager& m, TReportManager& r);
  bool Refresh(const TReport& r) override;
  void NotFound() override;
  // The record followed in the snapshot, or null.
  virtual const TrTransaction* Record(const TReport& r) const;
  virtual bool ShowsChain() const { return true; }
  void Updated() override;

  int32_t idTransaccion_ = 0;
  int32_t linea_ = -1;
  bool dead_ = false;
  bool located_ = false;
  int32_t IcoAnt = 0;
};

// The active transaction: its number in the "Nº: " field, flagged when it
// differs from the number shown before.
class TSimMonitorTransActiva final : public TSimMonitorTrans {
 public:
  TSimMonitorTransActiva(ISimMonitorManager& m, TReportManager& r);
  bool numberChanged() const { return numberChanged_; }
  // A click on "Nº: ": a transaction monitor for the number shown.
  void addShownTransaction();
  // It follows whatever is active, so it never dies.
  bool removeMonitorIfDead() override { return false; }

 protected:
  const TrTransaction* Record(const TReport& r) const override;
  bool ShowsChain() const override { return false; }
  std::string FoundTitle() const override { return "T. ACTIVA "; }
  bool Refresh(const TReport& r) override;

 private:
  bool numberChanged_ = false;
};

// The row of monitors of one controller: the ones shown, in their order on
// the row, and the closed ones (most recent last), kept until the panel goes.
class TSimMonitorPanel final : public ISimMonitorManager {
 public:
  TSimMonitorPanel(TReportManager& report, ISimulatorControler& simulator, IMessageDialog& dialog);
  ~TSimMonitorPanel() override;
  TSimMonitorPanel(const TSimMonitorPanel&) = delete;
  TSimMonitorPanel& operator=(const TSimMonitorPanel&) = delete;

  const std::vector<TSimMonitor*>& monitors() const { return monitors_; }
  const std::vector<TSimMonitor*>& deleted() const { return deleted_; }

  // The entity box text for one class: transaction numbers (one, or several
  // separated by blanks) or an entity's name. Answers the monitors added or
  // stood up; a transaction text naming no number shows the message.
  std::vector<TSimMonitor*> add(TSimEntity entity, const std::string& text);
  // Stands up the open monitor of that transaction, or creates one.
  TSimMonitorTrans& addTransaction(int32_t n);
  void clear();
  void removeDeads();
  void addFEC();
  void addCEC();
  void addActiveTransaction();
  // A monitor for every transaction of the snapshot whose current line is
  // one of `lines` (those of the modules selected on the model).
  void addSelected(const std::vector<int32_t>& lines);
  void markModel() { simulator_.MarkTransactions(); }
  void locateAll();
  // Reopens the most recently closed monitor; null when there is none.
  TSimMonitor* recycle();
  // Drops monitor `from` on monitor `onto` at `x` of its `width`: before it
  // on the left half, after it on the right half.
  void drop(size_t from, size_t onto, int x, int width);

  // ISimMonitorManager
  void remove(TSimMonitor& m) override;
  std::string getLocationByLine(int32_t line) const override { return simulator_.getLocationByLine(line); }
  void locateInModel(int32_t line) override { simulator_.locateInModel(line); }
  void addLocateTransaction(int32_t n) override { simulator_.addLocateTransaction(n); }
  void rmvLocateTransaction(int32_t n) override { simulator_.rmvLocateTransaction(n); }
  void addTransactionToMonitor(int32_t n) override { addTransaction(n); }
  void message(const std::string& text) override;

 private:
  TSimMonitor& Open(std::unique_ptr<TSimMonitor> m);
  void AddChain(const TrTransactions& chain);

  TReportManager& report_;
  ISimulatorControler& simulator_;
  IMessageDialog& dialog_;
  std::vector<std::unique_ptr<TSimMonitor>> owned_;
  std::vector<TSimMonitor*> monitors_;
  std::vector<TSimMonitor*> deleted_;
};

}  // namespace kavrel
