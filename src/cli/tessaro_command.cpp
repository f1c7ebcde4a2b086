// kavrel-cli tessaro: hands a GPSS program, or the one generated from a model
// file, to the external simulator and drives it as the remote-control window
// would, printing the status texts and the dialogs, the marks compile errors
// set (with the module that wrote the line), and at the end the report the
// simulator wrote. The
// simulator is started when none answers (by default kavrel-tessaro beside
// this program). Exit codes: 0 the run (or the compilation) ended well,
// 1 compile errors, 2 no conversation, a lost one, a wait that ran out or a
// bad option, 3 a run-time error.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/model_command.h"
#include "cli/salida.h"
#include "common/texto_fuente.h"
#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/text_utils.h"
#include "simulator/frontend/program_model.h"
#include "simulator/frontend/remote_control.h"
#include "simulator/frontend/socket_conversation.h"
#include "simulator/frontend/tessaro_handover.h"

namespace kavrel::cli {

namespace {

namespace fs = std::filesystem;

struct TessaroOptions {
  std::string archivo;
  std::string start = "1";
  bool compileOnly = false;
  std::string server;
  int timeout = 30;
};

// A mark the simulator's compile errors set, with the path of the module that
// wrote the line when there is one.
void ImprimirMarca(int kind, int line, const std::string& text, const std::string& ruta) {
  Imprimir(stdout, "Marca {} en la línea {}: {}{}\n", kind, line, text, ruta.empty() ? "" : " [" + ruta + "]");
}

// The model of the hand-over: the program generated when the file was opened
// (or the program file's lines), printing every mark the simulator's compile
// errors set, with the path of the module that wrote the line when there is one.
class TModeloQueImprime : public IModelForSimulations {
 public:
  TModeloQueImprime(IModelForSimulations& m, std::vector<std::string> lineas, std::function<std::string(int)> ruta)
      : m_(m), lineas_(std::move(lineas)), ruta_(std::move(ruta)) {}
  std::string getGPSSModelName() const override { return m_.getGPSSModelName(); }
  std::vector<std::string> getCodeLines() override { return lineas_; }
  void markOnCodeLine(int line, const std::string& text, int kind) override {
    m_.markOnCodeLine(line, text, kind);
    ImprimirMarca(kind, line, text, ruta_(line));
  }
  void resetMarks() override { m_.resetMarks(); }
  void highlightModel() override { m_.highlightModel(); }
  std::string getLocationByLine(int line) const override { return m_.getLocationByLine(line); }
  void showSimResult(bool visible) override { m_.showSimResult(visible); }
  void setSimResult(int current, int entry, int line) override { m_.setSimResult(current, entry, line); }
  void resetSimResult() override { m_.resetSimResult(); }
  void markCeroEntries() override { m_.markCeroEntries(); }

 private:
  IModelForSimulations& m_;
  std::vector<std::string> lineas_;
  std::function<std::string(int)> ruta_;
};

// What SIGINT, SIGTERM or SIGHUP must not leave behind: the handed-over file,
// the report written beside it, their private folder, and the simulator this
// client started (with its process group). Kept in fixed buffers, since the
// handler may only make async-signal-safe calls; it then ends the process
// by the same signal.
struct TRestos {
  char archivo[4096] = {};
  char reporte[4096] = {};
  char carpeta[4096] = {};
  std::atomic<pid_t> servidor{-1};
};
TRestos restos;
static_assert(std::atomic<pid_t>::is_always_lock_free);

extern "C" void LimpiarYTerminar(int senal) {
  if (const pid_t s = restos.servidor.load(); s > 0) ::kill(-s, SIGTERM);
  for (const char* f : {restos.archivo, restos.reporte})
    if (f[0]) ::unlink(f);
  if (restos.carpeta[0]) ::rmdir(restos.carpeta);
  TerminarPorSenal(senal);
}

bool Copiar(char (&destino)[4096], const std::string& texto) {
  if (texto.size() >= sizeof destino) return false;
  std::memcpy(destino, texto.c_str(), texto.size() + 1);
  return true;
}

// While alive, the signals that end a session clean up first; a signal the
// process inherited as ignored stays ignored.
class TLimpiezaPorSenal {
 public:
  TLimpiezaPorSenal() {
    for (size_t i = 0; i < kSenales.size(); ++i) {
      struct sigaction accion {};
      accion.sa_handler = &LimpiarYTerminar;
      sigemptyset(&accion.sa_mask);
      instalada_[i] = sigaction(kSenales[i], nullptr, &anterior_[i]) == 0 && anterior_[i].sa_handler != SIG_IGN &&
                      sigaction(kSenales[i], &accion, nullptr) == 0;
    }
  }
  ~TLimpiezaPorSenal() {
    for (size_t i = 0; i < kSenales.size(); ++i)
      if (instalada_[i]) sigaction(kSenales[i], &anterior_[i], nullptr);
    restos.servidor = -1;
    restos.archivo[0] = restos.reporte[0] = restos.carpeta[0] = '\0';
  }
  TLimpiezaPorSenal(const TLimpiezaPorSenal&) = delete;
  TLimpiezaPorSenal& operator=(const TLimpiezaPorSenal&) = delete;

  // The handed-over file: its folder and the report beside it go with it.
  static void Archivo(const std::string& ruta) {
    const fs::path p(ruta);
    // Only complete paths are taken: a cut one could name another file.
    if (!Copiar(restos.carpeta, p.parent_path().string()) ||
        !Copiar(restos.reporte, (p.parent_path() / "Reporte.txt").string()) || !Copiar(restos.archivo, ruta))
      restos.archivo[0] = restos.reporte[0] = restos.carpeta[0] = '\0';
  }
  static void Servidor(pid_t pid) { restos.servidor = pid; }
  struct TServidor {
    ~TServidor() { restos.servidor = -1; }
  };

 private:
  static constexpr std::array<int, 3> kSenales = {SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> anterior_{};
  std::array<bool, 3> instalada_{};
};

// The default simulator: kavrel-tessaro in this program's folder.
std::string ServidorPorOmision() {
  std::error_code ec;
  const fs::path yo = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("kavrel-tessaro") : (yo.parent_path() / "kavrel-tessaro").string();
}

class TSesion {
 public:
  TSesion(const TessaroOptions& o, IModelForSimulations& modelo, THeadlessMessageDialog& dialogo)
      : o_(o), modelo_(modelo), dialogo_(dialogo) {}

  int codigo() const { return codigo_; }

  // One session; answers whether the user asked to reconnect.
  bool operator()(const std::string& ruta) {
    std::vector<std::string> comando = explode(' ', o_.server.empty() ? ServidorPorOmision() : o_.server);
    std::erase_if(comando, [](const std::string& s) { return s.empty(); });
    TLimpiezaPorSenal::Archivo(ruta);
    // Declared before the conversation: forgets the simulator once the
    // conversation's end has reaped it.
    const TLimpiezaPorSenal::TServidor olvido;
    TSocketConversation conv(comando, std::chrono::seconds(o_.timeout));
    TManualTimer timer;
    TRemoteControl rc(conv, timer, dialogo_);
    rc.setWaitLimit(std::chrono::seconds(o_.timeout));
    rc.setOnStatus([](const std::string& s) { Imprimir(stdout, "Estado: {}\n", s); });
    codigo_ = 2;
    const bool abierta = rc.Simulate(ruta, modelo_);
    TLimpiezaPorSenal::Servidor(conv.getServerProcess());
    if (!abierta) {
      if (!conv.getError().empty()) Imprimir(stderr, "kavrel-cli: {}\n", conv.getError());
      return false;
    }
    Imprimir(stdout, "{}\n", trim(rc.getCaption()));
    if (o_.compileOnly) {
      rc.acCompile();
    } else {
      rc.setStartText(o_.start);
      rc.acPlay();
    }
    Esperar(rc, timer);
    if (rc.isClosed()) return rc.fReconnect;
    switch (rc.getOutcome()) {
      case TRemoteOutcome::Compiled:
      case TRemoteOutcome::Warnings: codigo_ = 0; break;
      case TRemoteOutcome::Finished: codigo_ = ImprimirReporte(rc, conv) ? 0 : 2; break;
      case TRemoteOutcome::CompileError: codigo_ = 1; break;
      case TRemoteOutcome::RunError:
      case TRemoteOutcome::OtherError: codigo_ = 3; break;
      case TRemoteOutcome::None: codigo_ = 2; break;  // refused Start text
    }
    if (!rc.isClosed()) rc.acQuit();
    return rc.fReconnect;
  }

 private:
  static void Esperar(TRemoteControl& rc, TManualTimer& timer) {
    while (!rc.isClosed() && timer.armed) {
      timer.armed = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(timer.interval));
      rc.onTimer();
    }
  }

  // After "REPORT" the simulator names the file it wrote in its last message.
  // A link lost meanwhile reaches the remote control, which closes.
  bool ImprimirReporte(const TRemoteControl& rc, IDdeConversation& conv) {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(o_.timeout);
    while (!rc.isClosed() && std::chrono::steady_clock::now() < hasta) {
      conv.poke(kTessaroItem, "LAST_MESSAGE");
      const std::string r = rc.isClosed() ? "" : conv.request(kTessaroItem);
      if (r.rfind("REPORT ", 0) == 0) {
        std::string texto, error;
        // Only a regular file: opening a FIFO would wait for a writer past
        // any timeout.
        std::error_code ec;
        if (!fs::is_regular_file(r.substr(7), ec)) {
          Imprimir(stderr, "kavrel-cli: no se pudo leer el archivo \"{}\": {}\n", r.substr(7),
                   fs::exists(r.substr(7), ec) ? "no es un archivo regular" : "no existe");
          return false;
        }
        if (!LeerTextoFuente(r.substr(7), texto, error)) {
          Imprimir(stderr, "kavrel-cli: {}\n", error);
          return false;
        }
        Imprimir(stdout, "{}", texto);
        return true;
      }
      if (r.rfind("ERROR", 0) == 0) {
        Imprimir(stderr, "kavrel-cli: {}\n", r);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kTessaroPollMs));
    }
    if (!rc.isClosed()) Imprimir(stdout, "Tessaro no respondió en {} segundos.\n", o_.timeout);
    return false;
  }

  const TessaroOptions& o_;
  IModelForSimulations& modelo_;
  THeadlessMessageDialog& dialogo_;
  int codigo_ = 2;
};

int Tessaro(const TessaroOptions& o) {
  std::unique_ptr<IModelForSimulations> modelo;
  TModeloDeArchivo modeloDeArchivo;
  std::unique_ptr<TProgramModel> programa;
  if (EsArchivoDeModelo(o.archivo)) {
    if (const int rc = modeloDeArchivo.Abrir(o.archivo)) return rc;
    // Outputs left unconnected are told; the simulator decides what they mean.
    EscribirLineas(stderr, modeloDeArchivo.programa().warnings);
    modelo = std::make_unique<TModeloQueImprime>(
        modeloDeArchivo.modelo(), modeloDeArchivo.programa().lines,
        [&modeloDeArchivo](int line) { return modeloDeArchivo.programa().pathOfLine(line); });
  } else if (fs::path(o.archivo).extension() == ".gps") {
    std::string fuente, error;
    if (!LeerTextoFuente(o.archivo, fuente, error)) {
      Imprimir(stderr, "kavrel-cli: {}\n", error);
      return 2;
    }
    programa = std::make_unique<TProgramModel>(fs::path(o.archivo).stem().string(), DividirLineas(fuente));
    modelo = std::make_unique<TModeloQueImprime>(*programa, programa->getCodeLines(),
                                                 [](int) { return std::string(); });
  } else {
    Imprimir(stderr, "kavrel-cli: tessaro recibe un programa GPSS (.gps) o un modelo (.gmdl): {}\n", o.archivo);
    return 2;
  }
  THeadlessMessageDialog dialogo(&std::cout);
  const TLimpiezaPorSenal limpieza;
  TSesion sesion(o, *modelo, dialogo);
  if (!SimulateOnTessaro(modelo.get(), dialogo, std::ref(sesion))) return 2;
  std::cout.flush();
  return sesion.codigo();
}

}  // namespace

std::pair<CLI::App*, Action> addTessaroCommand(CLI::App& app) {
  auto* sub = app.add_subcommand("tessaro", "Ejecuta un programa GPSS o el de un modelo en el simulador externo a través de su conversación");
  auto o = std::make_shared<TessaroOptions>();
  sub->add_option("FILE", o->archivo, "Programa GPSS (.gps) o modelo (.gmdl)")->required();
  sub->add_option("--start", o->start, "Cuentas de terminación separadas por \";\" (por defecto 1)");
  sub->add_flag("--compile-only", o->compileOnly, "Solo compila el programa en el simulador");
  sub->add_option("--server", o->server,
                  "Programa (y sus argumentos, separados por blancos) que se inicia cuando ningún simulador "
                  "responde (por defecto, kavrel-tessaro junto a kavrel-cli)");
  sub->add_option("--timeout", o->timeout, "Segundos de espera de cada respuesta (por defecto 30)")
      ->check(CLI::PositiveNumber);
  return {sub, [o]() { return Tessaro(*o); }};
}

}  // namespace kavrel::cli
