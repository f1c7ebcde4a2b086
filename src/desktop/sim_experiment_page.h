#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

#include "common/message_dialog.h"
#include "desktop/logic/experiment_form.h"
#include "desktop/logic/file_dialogs.h"
#include "simulator/experiment/experiment_run.h"
#include "simulator/frontend/sim_controller.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kavrel {

// The "Experimento" page of the simulation panel: the program the controller
// loaded, run as replications with their own facades and engines on worker
// threads (TEjecucionDeExperimento), never the controller's. A timer on the
// window's thread polls the run, so the progress bar, the results table and
// the notes are only ever touched here. Destroying the page cancels a run
// still going and waits for its workers.
class TSimExperimentPage : public QWidget {
  Q_OBJECT

 public:
  TSimExperimentPage(TSimController& controller, IMessageDialog& dialog, IFileDialogs& files,
                     QWidget* parent = nullptr);
  ~TSimExperimentPage() override;

  QLineEdit* field(TCampoDeExperimento f) const { return fields_[static_cast<size_t>(f)]; }
  QPushButton* runButton() const { return run_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* exportButton(TFormatoDeExperimento f) const {
    return f == TFormatoDeExperimento::Csv ? exportCsv_ : exportJson_;
  }
  QProgressBar* progressBar() const { return progress_; }
  QTableWidget* table() const { return table_; }
  QPlainTextEdit* notes() const { return notes_; }
  QLabel* statusLabel() const { return status_; }
  const TEjecucionDeExperimento& experiment() const { return experiment_; }

  // "Ejecutar": reads the fields and starts the loaded program's experiment.
  void start();
  // "Cancelar".
  void cancel();
  // "Exportar CSV" / "Exportar JSON": asks for a file and writes the result.
  void exportResult(TFormatoDeExperimento formato);

 private:
  void showProgress(int64_t done, int64_t total);
  void showResult(const TResultadoDeExperimento& r);
  void updateButtons();
  void error(const std::string& message);

  TSimController& controller_;
  IMessageDialog& dialog_;
  IFileDialogs& files_;
  TEjecucionDeExperimento experiment_;
  QTimer poll_;
  bool hasResult_ = false;
  std::array<QLineEdit*, 6> fields_{};  // ORDER EXPERIMENT FIELDS
  QPushButton* run_;
  QPushButton* cancel_;
  QPushButton* exportCsv_;
  QPushButton* exportJson_;
  QProgressBar* progress_;
  QLabel* status_;
  QTableWidget* table_;
  QPlainTextEdit* notes_;
};

}  // namespace kavrel
