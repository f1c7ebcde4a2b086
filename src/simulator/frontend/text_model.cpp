/*
 * Keeps a GPSS program as a vector of lines, together with what the last run left on them: marks,
 * block counters and the compile and run-time error lists. Changes are reported to one optional
 * listener. load, save and saveAs go through the shared text reader and atomic writer and report
 * through DocumentChanged. The simulation side fills marks and counters by 0-based line through
 * Grown, then calls highlightModel once to signal the batch. Marks and counters are indexed only
 * by line number, so editing the text does not shift them.
 */
#include "simulator/frontend/text_model.h"

#include <algorithm>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/text_utils.h"
#include "common/texto_fuente.h"

namespace kavrel {

namespace {

template <class T>
T& Grown(std::vector<T>& v, int line) {
  if (v.size() <= static_cast<size_t>(line)) v.resize(static_cast<size_t>(line) + 1);
  return v[static_cast<size_t>(line)];
}

}  // namespace

// The file is read into a local string first, so a failed read leaves the model as it was. On
// success the marks, counters and errors are cleared because they belonged to the old lines, but
// only documentChanged is sent, not marksChanged or errorsChanged.
bool TTextModel::load(const std::string& path, std::string& error) {
  std::string texto;
  if (!LeerTextoFuente(path, texto, error)) return false;
  lines_ = DividirLineas(texto);
  file_ = path;
  modified_ = false;
  marks_.clear();
  counters_.clear();
  compileErrors_.clear();
  runErrors_.clear();
  DocumentChanged();
  return true;
}

// text() adds no final line end, so one LF is appended when there are lines: {"A","B"} is written
// as "A\nB\n", and an empty program as an empty file.
bool TTextModel::Write(const std::string& path, std::string& error) {
  std::string contenido = text();
  if (!lines_.empty()) contenido += '\n';
  std::string motivo;
  if (!EscribirArchivoAtomico(path, contenido, motivo)) {
    error = "no se pudo guardar el archivo \"" + path + "\": " + motivo;
    return false;
  }
  return true;
}

bool TTextModel::save(std::string& error) {
  if (file_.empty()) {
    error = "el programa no tiene archivo: use Guardar como";
    return false;
  }
  // Write changes neither modified_ nor file_, so a failed save leaves both as they were.
  if (!Write(file_, error)) return false;
  modified_ = false;
  DocumentChanged();
  return true;
}

bool TTextModel::saveAs(const std::string& path, std::string& error) {
  // The model's file is switched only after the write succeeded.
  if (!Write(path, error)) return false;
  file_ = path;
  modified_ = false;
  DocumentChanged();
  return true;
}

std::string TTextModel::text() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines_[i];
  }
  return out;
}

// Equal text, compared line by line after splitting, leaves the flag alone. The listener is told
// only when the flag turns from false to true, so further edits to an already modified text send
// no notification.
void TTextModel::setText(const std::string& text) {
  std::vector<std::string> lines = DividirLineas(text);
  if (lines == lines_) return;
  lines_ = std::move(lines);
  const bool was = modified_;
  modified_ = true;
  if (!was) DocumentChanged();
}

const TTextModel::LineMark& TTextModel::markOf(int line) const {
  // A shared empty mark, so a line out of range still gets a valid reference; references into
  // marks_ itself are invalidated by the next Grown or resetMarks.
  static const LineMark kNone;
  if (line < 0 || static_cast<size_t>(line) >= marks_.size()) return kNone;
  return marks_[static_cast<size_t>(line)];
}

const TTextModel::LineCounter* TTextModel::counterOf(int line) const {
  // Also nullptr for a line inside the vector that Grown filled with an empty optional.
  if (line < 0 || static_cast<size_t>(line) >= counters_.size() || !counters_[static_cast<size_t>(line)]) return nullptr;
  return &*counters_[static_cast<size_t>(line)];
}

std::string TTextModel::getGPSSModelName() const {
  if (file_.empty()) return "Programa";
  // stem drops the folders and the last extension: "/a/b/m.gps" gives "m".
  return std::filesystem::path(file_).stem().string();
}

void TTextModel::markOnCodeLine(int line, const std::string& text, int kind) {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) return;
  LineMark& m = Grown(marks_, line);
  // Keeps the highest kind received. An empty text adds no entry, which is how markCeroEntries
  // marks a line without text. Nothing is notified here; highlightModel does that.
  m.kind = std::max(m.kind, kind);
  if (!text.empty()) m.texts.push_back(text);
}

void TTextModel::resetMarks() { marks_.clear(); }

void TTextModel::highlightModel() {
  if (listener_) listener_->marksChanged();
}

std::string TTextModel::getLocationByLine(int line) const {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) return {};
  return "Línea " + std::to_string(line + 1);
}

void TTextModel::showSimResult(bool visible) { simResultShown_ = visible; }

void TTextModel::setSimResult(int current, int entry, int line) {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) return;
  // A later result for the same line overwrites the earlier one.
  Grown(counters_, line) = LineCounter{current, entry};
}

void TTextModel::resetSimResult() { counters_.clear(); }

void TTextModel::markCeroEntries() {
  // Lines without a counter are skipped; only counters with entry 0 are marked.
  for (size_t i = 0; i < counters_.size(); ++i)
    if (counters_[i] && counters_[i]->entry == 0)
      markOnCodeLine(static_cast<int>(i), {}, markValue(TMarkKind::CeroEntries));
}

void TTextModel::simulationErrors(const std::vector<TCodeLineMessage>& compile,
                                  const std::vector<TCodeLineMessage>& runTime) {
  compileErrors_ = compile;
  runErrors_ = runTime;
  // Both lists are replaced together and the listener is told once.
  if (listener_) listener_->errorsChanged();
}

void TTextModel::DocumentChanged() {
  if (listener_) listener_->documentChanged();
}

}  // namespace kavrel
