/*
 * Drives the external simulator through a conversation. Simulate opens the link and pokes OPEN.
 * Each command pokes a text, and SetState records a state number whose view sets the status text,
 * the enabled command bits and whether the timer polls. While polling, each timer tick runs Check,
 * which pokes LAST_MESSAGE and reads the item back. ReceiveMsg then turns the reply into the next
 * state, dialogs and code marks, or re-arms the timer until the wait limit runs out. Because any
 * poke or request can lose the link and close the session inside the call, closed_ is re-checked
 * after each send.
 */
#include "simulator/frontend/remote_control.h"

#include <utility>

#include "common/message_catalogue.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

// One state's view: its status text, the commands it enables, and whether it waits for a reply by
// polling.
struct TStateView {
  const char* status;
  std::initializer_list<TRemoteCommand> enabled;
  bool polling;
};

using C = TRemoteCommand;

// What entering a state shows; states 0 and 1 change nothing. Quit stays
// enabled while the simulator works, so that a silent simulator never leaves
// the window without a way out.
const TStateView* StateView(int32_t state) {
  static const TStateView ready{"Preparado", {C::Play, C::Show, C::Quit, C::Compile}, false};
  static const TStateView running{"Simulando", {C::Pause, C::Stop, C::Quit}, true};
  static const TStateView paused{"Pausado", {C::Play, C::Show, C::Quit}, false};
  static const TStateView finished{
      "Simulación Finalizada", {C::Play, C::Report, C::Show, C::Clear, C::Reset, C::Quit}, false};
  static const TStateView compiling{"Compilando", {C::Quit}, true};
  static const TStateView listRunning{"Simulando", {C::Quit}, true};
  // 2 is ready, 3 runs the only or last START, 4 is paused, 5 is finished, 7 is compiling, and 8
  // and 9 run a list of counts. Any other number gets null, so SetState only records it.
  switch (state) {
    case 2: return &ready;
    case 3: return &running;
    case 4: return &paused;
    case 5: return &finished;
    case 7: return &compiling;
    case 8:
    case 9: return &listRunning;
    default: return nullptr;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first word of `text` (upper-cased) and what follows the one blank
// after it; a text without a blank is one word.
std::pair<std::string, std::string> FirstWord(std::string_view text) {
  // Leading blanks are skipped and rest starts one blank after the word. For example, "ERROR C
  // Error en linea 5 -> x" gives ("ERROR", "C Error en linea 5 -> x").
  size_t b = 0;
  while (b < text.size() && IsBlank(text[b])) ++b;
  size_t e = b;
  while (e < text.size() && !IsBlank(text[e])) ++e;
  std::string rest = e < text.size() ? std::string(text.substr(e + 1)) : std::string();
  return {upperCase(text.substr(b, e - b)), std::move(rest)};
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // searched again.
  for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

}  // namespace

TRemoteControl::TRemoteControl(IDdeConversation& conversation, IOneShotTimer& timer, IMessageDialog& dialog)
    : conversation_(conversation), timer_(timer), dialog_(dialog) {
  // The callback captures this. The destructor clears it after closing so a later loss cannot
  // reach a destroyed object.
  conversation_.setOnLost([this](IDdeConversation::Ending e) { ConnectionLost(e); });
}

TRemoteControl::~TRemoteControl() {
  // Close sets CloseConnection first, so the close it causes raises no lost-link dialog.
  Close();
  conversation_.setOnLost(nullptr);
}

void TRemoteControl::setWaitLimit(std::chrono::seconds limit, std::function<Clock::time_point()> now) {
  waitLimit_ = limit;
  // now_ stamps the start of each wait and is read again when a reply is checked against the
  // limit.
  now_ = std::move(now);
}

int TRemoteControl::Show(const std::string& caption, const std::string& text, DialogKind kind,
                         DialogButtons buttons, DialogButton defaultButton) {
  return dialog_.showGDlg(caption, text, kind, buttons, defaultButton);
}

bool TRemoteControl::Simulate(const std::string& path, IModelForSimulations& model) {
  gpssModel = &model;
  caption_ = "  Simular: " + model.getGPSSModelName();
  if (!conversation_.open(kTessaroService, kTessaroTopic)) {
    Show(getMSG("DLG_ERROR"), "No es posible establecer la conexión con Tessaro II.", DialogKind::Error,
         buttonBit(DialogButton::OK), DialogButton::OK);
    // With closed_ set, every later command and timer tick does nothing.
    closed_ = true;
    return false;
  }
  CloseConnection = false;
  // State 1 has no view, so nothing changes on screen while OPEN is sent. Ready is entered only if
  // that poke kept the link.
  state = 1;
  gpssFile = path;
  SendMsg("OPEN " + path);
  if (!closed_) SetState(2);
  return !closed_;
}

void TRemoteControl::SetState(int32_t s) {
  state = s;
  const TStateView* view = StateView(s);
  if (!view) return;
  status_ = view->status;
  enabled_ = 0;
  // One bit per command. Ready enables Play, Show, Quit and Compile, bits 0, 4, 7 and 8, which
  // gives 0x191.
  for (TRemoteCommand c : view->enabled) enabled_ |= 1u << static_cast<int>(c);
  if (view->polling) {
    // Entering a polling state starts the wait that the limit is measured from.
    waitingSince_ = now_();
    polling_ = true;
    timer_.start(kTessaroPollMs);
  } else {
    polling_ = false;
    timer_.stop();
  }
  if (onStatus_) onStatus_(status_);
}

void TRemoteControl::SendMsg(const std::string& text) {
  if (!closed_) conversation_.poke(kTessaroItem, text);
}

// The poke and the read that follows alternate with every other request, so
// the item read is the answer to this poke. The conversation answers a poke
// only after the server handled it, which replaces the pause between the two.
void TRemoteControl::Check() {
  SendMsg("LAST_MESSAGE");
  // The request is skipped if the poke lost the link, and the reply is dropped if the request did.
  if (closed_) return;
  std::string reply = conversation_.request(kTessaroItem);
  if (closed_) return;
  ReceiveMsg(reply);
}

void TRemoteControl::onTimer() {
  // Ticks that arrive after a close, or while no reply is awaited, are ignored.
  if (!closed_ && polling_) Check();
}

void TRemoteControl::acPlay() {
  if (closed_ || !gpssModel) return;
  // Clears the compile-error marks of an earlier run.
  gpssModel->resetMarks();
  // From ready or finished, the start text is parsed and the list of counts is run. From paused,
  // PLAY resumes the run in state 3.
  if (state == 2 || state == 5) {
    if (validateStartValue()) {
      SetState(8);
      StartvalueIndex = 0;
      doSimulations();
    }
  } else if (state == 4) {
    SendMsg("PLAY");
    if (!closed_) SetState(3);
  }
}

void TRemoteControl::acPause() {
  if (closed_) return;
  // The pending reply is read first, so a run that has already ended is handled before PAUSE could
  // be sent. PAUSE goes out only if the run is still in state 3.
  Check();
  if (!closed_ && state == 3) {
    SendMsg("PAUSE");
    if (!closed_) SetState(4);
  }
}

void TRemoteControl::acStop() {
  if (closed_) return;
  Check();
  if (!closed_ && state == 3) {
    SendMsg("STOP");
    if (!closed_) SetState(5);
  }
}

void TRemoteControl::acReport() {
  // Report, Clear and Reset act only after a finished run. Show acts in any state.
  if (state == 5) SendMsg("REPORT");
}

void TRemoteControl::acShow() { SendMsg("SHOW"); }

void TRemoteControl::acClear() {
  if (state == 5) SendMsg("CLEAR");
}

void TRemoteControl::acReset() {
  if (state == 5) SendMsg("RESET");
}

void TRemoteControl::acQuit() {
  if (closed_) return;
  // Set before QUIT, so the server dropping the link as it quits is not reported as a loss.
  CloseConnection = true;
  SendMsg("QUIT");
  Close();
}

void TRemoteControl::acCompile() {
  if (closed_ || !gpssModel) return;
  gpssModel->resetMarks();
  if (state == 2) {
    SendMsg("COMPILE");
    if (!closed_) SetState(7);
  }
}

void TRemoteControl::Close() {
  // Set even when already closed, so a late loss report is still ignored.
  CloseConnection = true;
  if (closed_) return;
  closed_ = true;
  polling_ = false;
  timer_.stop();
  conversation_.close();
}

// Every part must be a whole positive count: a count below 1 would ask the
// simulator for a run that ends before it begins.
bool TRemoteControl::validateStartValue() {
  // For example, "10; 20" gives [10, 20]. "10;0" empties the list, so the whole text is rejected
  // and Startvalues keeps its old counts.
  std::vector<int32_t> counts;
  for (const std::string& part : explode(';', startText_)) {
    const std::optional<int32_t> n = parseWholeInt(trim(part));
    if (!n || *n < 1) {
      counts.clear();
      break;
    }
    counts.push_back(*n);
  }
  if (counts.empty()) {
    Show(getMSG("DLG_WARNING"), "El valor de START es incorrecto.", DialogKind::Warning,
         buttonBit(DialogButton::OK), DialogButton::OK);
    return false;
  }
  Startvalues = std::move(counts);
  return true;
}

void TRemoteControl::doSimulations() {
  // The state is set before START is sent, so the reply is read in the right state. For [10, 20]:
  // i=0 goes to state 8 with START 10, END leads to 9 and RESET, that END calls here again, and
  // i=1 goes to state 3 with START 20. State 8 is never entered for the last count, so i stays in
  // range.
  const int32_t i = StartvalueIndex++;
  if (i + 1 == static_cast<int32_t>(Startvalues.size())) SetState(3);
  else SetState(8);
  SendMsg("START " + std::to_string(Startvalues[i]));
}

// A list of counts runs START, RESET, START, ... : state 8 while a START that
// is not the last runs, 9 while the RESET after it runs, 3 for the last START.
void TRemoteControl::ReceiveMsg(const std::string& reply) {
  // Every branch starts from a stopped timer. SetState re-arms it when the next state polls.
  timer_.stop();
  polling_ = false;
  auto [head, rest] = FirstWord(reply);
  const bool running = state == 3 || state == 8 || state == 9;
  // ERROR is taken while running, compiling or finished. "C" marks compile errors in the code, "E"
  // reports a run error, and anything else is shown whole. All three return to ready.
  if (head == "ERROR" && (running || state == 5 || state == 7)) {
    auto [kind, detail] = FirstWord(rest);
    if (kind == "C") {
      outcome_ = TRemoteOutcome::CompileError;
      reportMsgAndMark("Hubo un error de compilación del código GPSS. ", detail);
    } else if (kind == "E") {
      outcome_ = TRemoteOutcome::RunError;
      Show(getMSG("DLG_ERROR"), "Hubo un error durante la ejecución del modelo. \r\nDetalles: \r\n" + detail,
           DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
    } else {
      outcome_ = TRemoteOutcome::OtherError;
      Show(getMSG("DLG_ERROR"), "El Tessaro envió un error: \r\n" + rest, DialogKind::Error,
           buttonBit(DialogButton::OK), DialogButton::OK);
    }
    if (!closed_) SetState(2);
  } else if (head == "END" && state == 3) {
    const std::string w = FirstWord(rest).first;
    // An END word other than these leaves the first line of the dialog empty, but the dialog still
    // asks about the report.
    const std::string text = w == "OK"                ? "La simulación finalizó correctamente."
                             : w == "NO_TRANSACTIONS" ? "La simulación terminó por falta de transacciones."
                                                      : "";
    outcome_ = TRemoteOutcome::Finished;
    const int answer = Show("Simulación finalizada", text + "\r\n¿Desea ver el reporte? ", DialogKind::Confirmation,
                            DialogButton::Yes | DialogButton::No, DialogButton::Yes);
    // REPORT is sent while still in state 3, before the state moves to finished.
    if (answer == dialogResult(DialogButton::Yes)) SendMsg("REPORT");
    if (!closed_) SetState(5);
  } else if (head == "COMPILED" && state == 7) {
    outcome_ = TRemoteOutcome::Compiled;
    Show(getMSG("DLG_INFORMATION"), "La sintaxis del código es correcta.", DialogKind::Information,
         buttonBit(DialogButton::OK), DialogButton::OK);
    if (!closed_) SetState(2);
  } else if (head == "WARNINGS" && state == 7) {
    outcome_ = TRemoteOutcome::Warnings;
    Show(getMSG("DLG_WARNING"), "El Tessaro envió una advertencia: \r\n" + rest, DialogKind::Warning,
         buttonBit(DialogButton::OK), DialogButton::OK);
    if (!closed_) SetState(2);
  } else if (head == "END" && state == 8) {
    SetState(9);
    SendMsg("RESET");
  } else if (head == "END" && state == 9) {
    // The RESET after a non-last START has ended, so the next count starts.
    doSimulations();
  } else if (StateView(state) && StateView(state)->polling && !closed_) {
    // Busy, or a reply this state does not expect: keep asking, within the limit.
    if (now_() - waitingSince_ > waitLimit_) {
      Timeout();
      return;
    }
    // waitingSince_ is not reset here, so the limit counts from entering the state, not from the
    // last reply. A reply in a non-polling state is dropped and the timer stays off.
    polling_ = true;
    timer_.start(kTessaroPollMs);
  }
}

void TRemoteControl::reportMsgAndMark(const std::string& message, const std::string& detail) {
  std::vector<std::string> parts;
  // Each "Error en linea" becomes a line break, so every piece after the first starts with what
  // followed the key. For example, "Error en linea 5 -> x Error en linea 9 -> y" splits into "", "
  // 5 -> x " and " 9 -> y ".
  const std::vector<std::string> pieces = explode('\n', ReplaceAll(detail, "Error en linea", "\r\n"));
  // The text before the first "Error en linea" is not a part.
  for (size_t k = 1; k < pieces.size(); ++k) {
    std::string piece = trim(pieces[k]);
    if (piece.empty()) continue;
    parts.push_back(piece);
    const std::optional<int32_t> line = ErrorLineNumber(piece);
    if (line && gpssModel) {
      const int32_t n = *line;
      gpssModel->markOnCodeLine(n - 1, std::to_string(n - 1) + ":" + trim(StrAfter(piece, "->")),
                                 markValue(TMarkKind::CompileError));
      gpssModel->highlightModel();
    }
  }
  std::string joined;
  for (size_t k = 0; k < parts.size(); ++k) joined += (k ? "\r\n" : "") + parts[k];
  Show(getMSG("DLG_ERROR"), message + "\r\nDetalles: " + joined, DialogKind::Error, buttonBit(DialogButton::OK),
       DialogButton::OK);
}

void TRemoteControl::Timeout() {
  // The session is closed before the dialog opens, so no poll runs while the dialog waits.
  timedOut_ = true;
  Close();
  Show(getMSG("DLG_ERROR"), "Tessaro no respondió en " + std::to_string(waitLimit_.count()) + " segundos.",
       DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

void TRemoteControl::ConnectionLost(IDdeConversation::Ending ending) {
  // Ends that this side asked for, or that come after a close, are ignored. A conversation timeout
  // is handled like a wait that ran out.
  if (CloseConnection || closed_) return;
  if (ending == IDdeConversation::Ending::TimedOut) {
    Timeout();
    return;
  }
  Close();
  const int answer = Show(getMSG("DLG_ERROR"),
                          "Se ha perdido conexión con Tessaro. \r\n¿Desea intentar conectarse nuevamente?",
                          DialogKind::Error, DialogButton::Yes | DialogButton::No, DialogButton::No);
  // fReconnect only records the answer.
  if (answer == dialogResult(DialogButton::Yes)) fReconnect = true;
}

}  // namespace kavrel
