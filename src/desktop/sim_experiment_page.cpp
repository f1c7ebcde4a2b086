/*
 * Collects six text fields, turns them into an experiment request and runs the controller's loaded
 * program as replications through experiment_. start() parses the fields, resets the view, calls
 * Iniciar and starts poll_. Every 50 ms poll_ calls Atender, which drives the alAvanzar and
 * alTerminar callbacks into showProgress and showResult, and poll_ stops once Atender returns
 * true. updateButtons keeps the buttons and fields in step with Corriendo() and hasResult_, and
 * exports are allowed only after a result with no errors.
 */
#include "desktop/sim_experiment_page.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

#include "common/message_catalogue.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// ORDER EXPERIMENT FIELDS
constexpr const char* kFieldLabels[] = {"Réplicas:", "Calentamiento:", "START:", "Semilla:", "Confianza:", "Hilos:"};
// Labels and tips are indexed by the same i as fields_, the TCampoDeExperimento values and the
// pointer array in start(), so all four must keep this order and have six entries each.
constexpr const char* kFieldTips[] = {
    "Cantidad de réplicas, cada una con su propia secuencia de números aleatorios",
    "Terminaciones que se ejecutan antes del primer START; luego las estadísticas se reinician como con RESET",
    "Terminaciones de un único START que reemplaza el control del programa; vacío: el del programa",
    "Semilla del generador; la réplica i empieza i·2654435769 números después",
    "Nivel de los intervalos de confianza (entre 0 y 1)",
    "Réplicas que se ejecutan a la vez, cada una en su hilo"};
// Sets how often poll_ calls Atender while a run is going, so it bounds how late progress and the
// final result appear.
constexpr int kPollMilliseconds = 50;

}  // namespace

TSimExperimentPage::TSimExperimentPage(TSimController& controller, IMessageDialog& dialog, IFileDialogs& files,
                                       QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      dialog_(dialog),
      files_(files),
      run_(new QPushButton(QStringLiteral("Ejecutar"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancelar"), this)),
      exportCsv_(new QPushButton(QStringLiteral("Exportar CSV"), this)),
      exportJson_(new QPushButton(QStringLiteral("Exportar JSON"), this)),
      progress_(new QProgressBar(this)),
      status_(new QLabel(this)),
      table_(new QTableWidget(0, static_cast<int>(std::size(kColumnasDeResultado)), this)),
      notes_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("experimentPage"));
  // Each field starts from the form's defaults, except that the seed comes from the controller and
  // the thread count comes from the hardware.
  const TCamposDeExperimento defaults;
  const std::string initial[] = {defaults.replicaciones,
                                 defaults.calentamiento,
                                 defaults.start,
                                 std::to_string(controller_.getSeed()),
                                 defaults.confianza,
                                 std::to_string(std::max(1u, std::thread::hardware_concurrency()))};
  auto* grid = new QGridLayout;
  // The fields form two rows of three label/box pairs, with column = (i % 3)·2 and row = i / 3;
  // for example, i = 4 puts its label at row 1, column 2 and its box at column 3.
  for (size_t i = 0; i < fields_.size(); ++i) {
    auto* box = new QLineEdit(qs(initial[i]), this);
    box->setObjectName(QStringLiteral("experimentField%1").arg(i));
    box->setMaximumWidth(100);
    box->setToolTip(QString::fromUtf8(kFieldTips[i]));
    // Pressing Enter in any field acts like the run button, and start() ignores it while a run is
    // going.
    connect(box, &QLineEdit::returnPressed, this, &TSimExperimentPage::start);
    fields_[i] = box;
    const int col = static_cast<int>(i % 3) * 2, row = static_cast<int>(i / 3);
    grid->addWidget(new QLabel(QString::fromUtf8(kFieldLabels[i]), this), row, col);
    grid->addWidget(box, row, col + 1);
  }
  field(TCampoDeExperimento::Start)->setPlaceholderText(QStringLiteral("del programa"));
  // Column 6 is past the last box, so it takes the spare width and keeps the pairs packed to the
  // left.
  grid->setColumnStretch(6, 1);

  run_->setObjectName(QStringLiteral("experimentRun"));
  cancel_->setObjectName(QStringLiteral("experimentCancel"));
  exportCsv_->setObjectName(QStringLiteral("experimentCsv"));
  exportJson_->setObjectName(QStringLiteral("experimentJson"));
  connect(run_, &QPushButton::clicked, this, &TSimExperimentPage::start);
  connect(cancel_, &QPushButton::clicked, this, &TSimExperimentPage::cancel);
  connect(exportCsv_, &QPushButton::clicked, this, [this] { exportResult(TFormatoDeExperimento::Csv); });
  connect(exportJson_, &QPushButton::clicked, this, [this] { exportResult(TFormatoDeExperimento::Json); });
  progress_->setObjectName(QStringLiteral("experimentProgress"));
  // A 0..1 range means no run has happened yet, and start() later sets the maximum to the
  // requested replications.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  // %v and %m are Qt's placeholders for the bar's value and maximum.
  progress_->setFormat(QStringLiteral("%v de %m réplicas"));
  status_->setObjectName(QStringLiteral("experimentStatus"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {run_, cancel_}) buttons->addWidget(b);
  buttons->addWidget(progress_, 1);
  for (QPushButton* b : {exportCsv_, exportJson_}) buttons->addWidget(b);

  table_->setObjectName(QStringLiteral("experimentTable"));
  QStringList headers;
  for (const char* h : kColumnasDeResultado) headers << QString::fromUtf8(h);
  table_->setHorizontalHeaderLabels(headers);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  // Only the first column stretches, and showResult sizes the other columns to their contents.
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  notes_->setObjectName(QStringLiteral("experimentNotes"));
  notes_->setReadOnly(true);
  notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  notes_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  notes_->setPlaceholderText(QStringLiteral("Réplicas que no terminaron y avisos"));
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(table_);
  split->addWidget(notes_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  layout->addWidget(split, 1);

  // These callbacks fire only from Atender, and Atender runs on poll_'s timeout on the window's
  // thread, so the widgets are touched only on that thread.
  experiment_.alAvanzar = [this](int64_t done, int64_t total) { showProgress(done, total); };
  experiment_.alTerminar = [this](const TResultadoDeExperimento& r) { showResult(r); };
  poll_.setInterval(kPollMilliseconds);
  connect(&poll_, &QTimer::timeout, this, [this] {
    if (experiment_.Atender()) poll_.stop();
  });
  // At construction nothing runs and no result exists, so only Ejecutar starts enabled.
  updateButtons();
}

TSimExperimentPage::~TSimExperimentPage() {
  poll_.stop();
  // experiment_ cancels and waits for its workers; nothing reaches the
  // widgets any more, as only Atender calls back.
  experiment_.alAvanzar = nullptr;
  experiment_.alTerminar = nullptr;
}

void TSimExperimentPage::start() {
  // This guards against a second run started by pressing Enter in a field.
  if (experiment_.Corriendo()) return;
  TCamposDeExperimento c;
  // The pointers follow the field order, so fields_[i]'s text lands in the matching member.
  std::string* texts[] = {&c.replicaciones, &c.calentamiento, &c.start, &c.semilla, &c.confianza, &c.hilos};
  for (size_t i = 0; i < fields_.size(); ++i) *texts[i] = ss(fields_[i]->text());
  std::string message;
  TCampoDeExperimento bad{};
  // When parsing fails, message explains why and bad names the field at fault, which then gets
  // focus with its text selected so the user can retype it.
  const std::optional<TPedidoDeExperimento> p = LeerCamposDeExperimento(c, message, bad);
  if (!p) {
    error(message);
    field(bad)->setFocus();
    field(bad)->selectAll();
    return;
  }
  const std::vector<std::string>& program = controller_.page(TSimPage::CodigoGPSS);
  if (program.empty()) {
    error("No hay un programa cargado: abra un modelo en el simulador antes de ejecutar el experimento.");
    return;
  }
  // The old result is cleared before the new run, and hasResult_ = false keeps export off until a
  // new error-free result arrives.
  table_->setRowCount(0);
  notes_->clear();
  hasResult_ = false;
  // This is the expected total only, because showProgress replaces the maximum with the total the
  // run reports.
  progress_->setRange(0, static_cast<int>(p->experimento.replicaciones));
  progress_->setValue(0);
  status_->setText(QStringLiteral("Ejecutando el experimento..."));
  experiment_.Iniciar(program, p->experimento, p->confianza, p->hilos);
  // The timer starts after Iniciar so that its first Atender sees the run, and updateButtons then
  // reads Corriendo() as true.
  poll_.start();
  updateButtons();
}

// This only asks the run to stop, and the final result still arrives through Atender and
// showResult, which re-enables the buttons. Cancel is disabled at once so it cannot be requested
// twice.
void TSimExperimentPage::cancel() {
  if (!experiment_.Corriendo()) return;
  experiment_.Cancelar();
  status_->setText(QStringLiteral("Cancelando..."));
  cancel_->setEnabled(false);
}

void TSimExperimentPage::exportResult(TFormatoDeExperimento formato) {
  // The button is disabled without a result, but the method is public, so the check repeats here.
  if (!hasResult_) return;
  const bool json = formato == TFormatoDeExperimento::Json;
  const std::optional<std::string> chosen =
      files_.saveFile(TFileKind::Report, json ? "Experimento.json" : "Experimento.csv");
  if (!chosen) return;
  std::string reason;
  // The chosen path goes through RutaDeExportacion for the format before writing, and on failure
  // reason is shown in an error dialog.
  if (!ExportarExperimento(experiment_.Resultado(), formato, RutaDeExportacion(*chosen, formato), reason))
    error(reason);
}

// The maximum is set on every call, so the bar follows the total the run reports.
void TSimExperimentPage::showProgress(int64_t done, int64_t total) {
  progress_->setMaximum(static_cast<int>(total));
  progress_->setValue(static_cast<int>(done));
}

void TSimExperimentPage::showResult(const TResultadoDeExperimento& r) {
  const auto rows = FilasDeResultado(r.resumen);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t k = 0; k < rows[i].size(); ++k) {
      auto* item = new QTableWidgetItem(qs(rows[i][k]));
      // Column 0 is left-aligned and every other column is right-aligned.
      if (k > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(i), static_cast<int>(k), item);
    }
  table_->resizeColumnsToContents();
  QStringList notes;
  for (const std::string& l : NotasDeResultado(r)) notes << qs(l);
  notes_->setPlainText(notes.join(QLatin1Char('\n')));
  status_->setText(qs(EstadoDeResultado(r)));
  // A result with errors still shows its rows, notes and status, but it cannot be exported.
  hasResult_ = r.errores.empty();
  updateButtons();
}

void TSimExperimentPage::updateButtons() {
  const bool running = experiment_.Corriendo();
  run_->setEnabled(!running);
  cancel_->setEnabled(running);
  exportCsv_->setEnabled(!running && hasResult_);
  exportJson_->setEnabled(!running && hasResult_);
  // The fields are read-only while running, so they keep showing the values of the request in
  // progress.
  for (QLineEdit* f : fields_) f->setReadOnly(running);
}

void TSimExperimentPage::error(const std::string& message) {
  // Shows a modal error with only an OK button, which is also the default.
  dialog_.showGDlg(getMSG("DLG_ERROR"), message, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

}  // namespace kavrel
