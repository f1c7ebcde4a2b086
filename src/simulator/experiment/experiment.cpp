/*
 * Runs a simulation experiment: each replication runs the program in its own simulator, with its
 * random stream offset by its index times salto, and keeps the figures of its last report.
 * CorrerReplicas spreads replications over threads, Resumir turns the finished ones into a mean,
 * deviation and half-width per figure, and the text, JSON and CSV writers present them.
 * LeerExperimentoJson reads that JSON back with a small parser, and UnirReplicas merges part files
 * that must share every setting and together hold each replication once. GuionSlurm writes an
 * array job whose tasks each run one slice and write one such part.
 */
#include "simulator/experiment/experiment.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "simulator/experiment/run_control.h"
#include "simulator/experiment/experiment_stats.h"
#include "common/message_catalogue.h"
#include "common/headless_message_dialog.h"
#include "simulator/frontend/json_writer.h"
#include "simulator/frontend/report.h"
#include "simulator/frontend/report_fields.h"
#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/simulator.h"

namespace kavrel {

namespace {

// Every state other than S_FIN and S_STO is reported as S_ERR_EXE.
const char* NombreEstado(int32_t estado) {
  return estado == S_FIN ? "S_FIN" : estado == S_STO ? "S_STO" : "S_ERR_EXE";
}

// The figures of a final report, in the report's order: per entity, its
// record's figure fields in their places.
std::vector<TFigura> Figuras(const TReport& r) {
  std::vector<TFigura> f;
  // END_TIME always comes first, ahead of every entity's figures.
  f.push_back({"END_TIME", static_cast<double>(r.getEND_TIME())});
  ParaCadaClaseDeRegistro([&](const auto& clase) {
    using R = typename std::decay_t<decltype(clase)>::Registro;
    for (const R& registro : (r.*clase.registros)()) {
      const std::string entidad = ComoTexto(clase.nombre(registro));
      // Takes the field numbered 1, then 2, and so on, stopping at the first number that no field
      // has: fields numbered 1, 2 and 4 give only 1 and 2. If two fields share a number, the later
      // one in campos is used.
      for (int lugar = 1;; ++lugar) {
        const TCampo<R>* campo = nullptr;
        for (const TCampo<R>& c : clase.campos)
          if (c.figura == lugar) campo = &c;
        if (!campo) break;
        // The name joins the class's type, the record's entity and the field's name with spaces;
        // Resumir and the CSV group values by this name.
        f.push_back({fmt::format("{} {} {}", clase.tipo, entidad, campo->nombre), ComoReal(campo->leer(registro))});
      }
    }
  });
  return f;
}

// The figure names of `replicas` in order of first appearance.
std::vector<std::string> Nombres(const std::vector<TReplica>& replicas, bool soloTerminadas) {
  std::vector<std::string> nombres;
  // Used only as a seen-set, so each name appears once however many replications report it.
  std::map<std::string, bool> vistos;
  for (const TReplica& r : replicas) {
    if (soloTerminadas && !r.Terminada()) continue;
    for (const TFigura& f : r.figuras)
      if (vistos.emplace(f.nombre, true).second) nombres.push_back(f.nombre);
  }
  return nombres;
}

// --- a reader for the JSON this file writes -----------------------------------

struct TValorJson {
  // Numbers keep their digits as text so that Numero can parse them into whatever type the
  // caller's field has; booleans keep "true" or "false" in texto.
  enum Tipo { Nulo, Booleano, Numero, Texto, Lista, Objeto } tipo = Nulo;
  std::string texto;  // a string's value, or a number's digits
  std::vector<TValorJson> lista;
  std::vector<std::pair<std::string, TValorJson>> miembros;  // in the file's order

  // Linear search that returns the first member with the name, so with repeated keys the first one
  // wins.
  const TValorJson* Miembro(std::string_view nombre) const {
    for (const auto& [k, v] : miembros)
      if (k == nombre) return &v;
    return nullptr;
  }
};

class TLectorJson {
 public:
  explicit TLectorJson(std::string_view s) : s_(s) {}

  bool Leer(TValorJson& v, std::string& error) {
    // Anything but blanks after the top value is an error; the reported position is i_ + 1,
    // counted from 1.
    if (!Valor(v, 0) || (Blancos(), i_ != s_.size())) {
      error = fmt::format("JSON inválido cerca del carácter {}", i_ + 1);
      return false;
    }
    return true;
  }

 private:
  void Blancos() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  bool Literal(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool Valor(TValorJson& v, int profundidad) {
    // Caps nesting at 64 levels, so deep input cannot exhaust the stack through this recursion.
    if (profundidad > 64) return false;
    Blancos();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') return Objeto(v, profundidad);
    if (c == '[') return Lista(v, profundidad);
    if (c == '"') {
      v.tipo = TValorJson::Texto;
      return Cadena(v.texto);
    }
    if (Literal("null")) return (v.tipo = TValorJson::Nulo, true);
    if (Literal("true")) return (v.tipo = TValorJson::Booleano, v.texto = "true", true);
    if (Literal("false")) return (v.tipo = TValorJson::Booleano, v.texto = "false", true);
    const size_t ini = i_;
    while (i_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[i_]) != std::string_view::npos) ++i_;
    if (i_ == ini) return false;
    v.tipo = TValorJson::Numero;
    v.texto = std::string(s_.substr(ini, i_ - ini));
    return true;
  }
  bool Objeto(TValorJson& v, int profundidad) {
    v.tipo = TValorJson::Objeto;
    ++i_;
    Blancos();
    if (Literal("}")) return true;
    for (;;) {
      Blancos();
      std::string clave;
      // Keys must be quoted strings; a comma followed directly by a closing brace fails here, so
      // trailing commas are rejected.
      if (i_ >= s_.size() || s_[i_] != '"' || !Cadena(clave)) return false;
      Blancos();
      if (!Literal(":")) return false;
      // The member is appended before its value is parsed, so the value is built in place;
      // repeated keys are all kept.
      v.miembros.emplace_back(std::move(clave), TValorJson{});
      if (!Valor(v.miembros.back().second, profundidad + 1)) return false;
      Blancos();
      if (Literal("}")) return true;
      if (!Literal(",")) return false;
    }
  }
  bool Lista(TValorJson& v, int profundidad) {
    v.tipo = TValorJson::Lista;
    ++i_;
    Blancos();
    if (Literal("]")) return true;
    for (;;) {
      v.lista.emplace_back();
      // A comma followed by ']' fails here, since ']' starts no value.
      if (!Valor(v.lista.back(), profundidad + 1)) return false;
      Blancos();
      if (Literal("]")) return true;
      if (!Literal(",")) return false;
    }
  }
  bool Hex4(uint32_t& u) {
    if (i_ + 4 > s_.size()) return false;
    // All four characters must be hex digits; if from_chars stops early, as on 12G4, the escape
    // fails.
    auto [p, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, u, 16);
    if (ec != std::errc() || p != s_.data() + i_ + 4) return false;
    i_ += 4;
    return true;
  }
  // Encodes a code point as 1 to 4 UTF-8 bytes: U+00E9 gives 0xC3 0xA9, since 0xE9 >> 6 is 3 and
  // 0xE9 & 0x3F is 0x29.
  static void Utf8(uint32_t u, std::string& out) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  bool Cadena(std::string& out) {
    ++i_;  // the opening quote
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      // Raw control characters are not allowed inside a string; they must be escaped.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t u = 0;
          if (!Hex4(u)) return false;
          if (u >= 0xD800 && u < 0xDC00) {  // a surrogate pair
            uint32_t bajo = 0;
            if (!Literal("\\u") || !Hex4(bajo) || bajo < 0xDC00 || bajo >= 0xE000) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (bajo - 0xDC00);
          }
          Utf8(u, out);
          break;
        }
        default: return false;
      }
    }
    // Reached when the input ends before the closing quote.
    return false;
  }

  std::string_view s_;
  size_t i_ = 0;
};

template <typename T>
bool Numero(const TValorJson* v, T& out) {
  // Needs a JSON number whose whole text parses as T, so 1.5 fails for an integer field, and a
  // value out of T's range fails too.
  if (!v || v->tipo != TValorJson::Numero) return false;
  const char* fin = v->texto.data() + v->texto.size();
  auto [p, ec] = std::from_chars(v->texto.data(), fin, out);
  return ec == std::errc() && p == fin;
}

// A real that JSON wrote as null (not finite) reads back as NaN.
bool Real(const TValorJson* v, double& out) {
  if (v && v->tipo == TValorJson::Nulo) {
    out = std::nan("");
    return true;
  }
  return Numero(v, out);
}

// START's count, or null for the program's own run control.
bool Start(const TValorJson* v, std::optional<int32_t>& out) {
  int32_t n = 0;
  // A missing member reaches Numero as a null pointer and fails, so start must be present, as null
  // or an integer.
  if (v && v->tipo == TValorJson::Nulo) out.reset();
  else if (Numero(v, n)) out = n;
  else return false;
  return true;
}

bool LeerReplica(const TValorJson& v, TReplica& r) {
  const TValorJson* estado = v.Miembro("estado");
  const TValorJson* errores = v.Miembro("errores");
  const TValorJson* figuras = v.Miembro("figuras");
  // Each of these members is required with its type; a missing one makes the whole replication
  // unreadable.
  if (!Numero(v.Miembro("replica"), r.indice) || !Numero(v.Miembro("sorteos"), r.sorteos) ||
      !Numero(v.Miembro("linea"), r.linea) || !estado || estado->tipo != TValorJson::Texto || !errores ||
      errores->tipo != TValorJson::Lista || !figuras || figuras->tipo != TValorJson::Objeto)
    return false;
  r.estado = estado->texto;
  for (const TValorJson& e : errores->lista) {
    if (e.tipo != TValorJson::Texto) return false;
    r.errores.push_back(e.texto);
  }
  for (const auto& [nombre, valor] : figuras->miembros) {
    TFigura f{nombre, 0};
    // Figures come back in the order the file lists them.
    if (!Real(&valor, f.valor)) return false;
    r.figuras.push_back(std::move(f));
  }
  return true;
}

// What makes two files parts of one experiment: its settings and its
// program's fingerprint, each named as in the file and given as text.
std::vector<std::pair<const char*, std::string>> Ajustes(const TExperimento& e, double confianza) {
  // UnirReplicas compares these pairs position by position, so both sides list them in this order;
  // confianza uses fmt's shortest text, so 0.95 compares as "0.95".
  return {{"programa", e.programa},
          {"replicaciones", std::to_string(e.replicaciones)},
          {"semilla", std::to_string(e.semilla)},
          {"calentamiento", std::to_string(e.calentamiento)},
          {"start", e.start ? std::to_string(*e.start) : "null"},
          {"confianza", fmt::format("{}", confianza)},
          {"salto", std::to_string(e.salto)}};
}

// A text as one single-quoted shell word.
std::string Shell(const std::string& s) {
  // Each quote becomes '\'' so that it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

// NaN and infinities print as a dash; finite values get three decimals.
std::string TextoDeCifra(double x) { return std::isfinite(x) ? fmt::format("{:.3f}", x) : "-"; }

std::string HuellaDePrograma(const std::vector<std::string>& programa) {
  uint64_t h = 14695981039346656037u;  // 64-bit FNV-1a over the lines, each ended by a line feed
  const auto agregar = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211u;
  };
  for (const std::string& l : programa) {
    for (const char c : l) agregar(static_cast<unsigned char>(c));
    agregar('\n');
  }
  // Zero-padded to 16 hex digits; the lines {"a","b"} hash the bytes "a\nb\n".
  return fmt::format("{:016x}", h);
}

namespace {
constexpr uint64_t kPeriodo = uint64_t{1} << 32;
}

uint64_t InicioDeReplica(const TExperimento& e, int64_t indice) {
  // Both factors are reduced below 2^32 first, so their product fits in 64 bits before the final
  // reduction; with salto 1000, replication 3 starts at 3000.
  return (static_cast<uint64_t>(indice) % kPeriodo) * (e.salto % kPeriodo) % kPeriodo;
}

uint64_t DistanciaMinimaEntreReplicas(const TExperimento& e) {
  // With fewer than two replications there are no two starts to compare, so the full period is
  // returned.
  if (e.replicaciones < 2) return kPeriodo;
  const uint64_t salto = e.salto % kPeriodo;
  // Replications i and i + d start d * salto apart around the period.
  const auto distancia = [salto](uint64_t d) {
    const uint64_t r = d * salto % kPeriodo;
    return std::min(r, kPeriodo - r);
  };
  // The d below n nearest a multiple of the period are the denominators of
  // the convergents of salto / 2^32 (its best approximations): q(-1) = 0,
  // q(0) = 1, q(k) = a(k) q(k-1) + q(k-2), a(k) the quotients of Euclid's
  // algorithm on 2^32 and salto.
  const uint64_t n = static_cast<uint64_t>(e.replicaciones);
  uint64_t minima = distancia(1);
  uint64_t anterior = 0, q = 1;
  for (uint64_t x = kPeriodo, y = salto; y != 0;) {
    // Computes the next convergent denominator; once it reaches the replication count the loop
    // stops, since only d < n matter. With salto 2^31 and 3 replications, distancia(1) is 2^31,
    // the next q is 2 * 1 + 0 = 2, and distancia(2) is 0, because replications 0 and 2 start at
    // the same place.
    const uint64_t siguiente = x / y * q + anterior;
    if (siguiente >= n) break;
    anterior = q;
    q = siguiente;
    minima = std::min(minima, distancia(q));
    // Euclid's step: (x, y) becomes (y, x mod y).
    x = std::exchange(y, x % y);
  }
  return minima;
}

TReplica CorrerReplica(const std::vector<std::string>& programa, const TExperimento& e, int64_t indice,
                       TCancelacion* cancelacion) {
  TReplica r;
  r.indice = indice;
  try {
    // MSGBOX and failed assertions go to standard error, as in `run`.
    THeadlessMessageDialog dialogo(&std::cerr);
    TSimulator sim;
    sim.setSemilla(e.semilla);
    sim.setSalto(InicioDeReplica(e, indice));
    sim.setLimiteMemoria(e.memoria);
    sim.setDialogo(&dialogo);
    // Registered for the whole replication, so that a cancellation also
    // reaches the STARTs after the first.
    struct TRegistro {
      TCancelacion* c;
      TSimulator* s;
      // registro is declared after sim, so it is destroyed first; Quitar therefore runs on every
      // exit from the try block, including early returns and exceptions, while sim still exists.
      ~TRegistro() {
        if (c) c->Quitar(s);
      }
    } registro{cancelacion, &sim};
    if (cancelacion) cancelacion->Registrar(&sim);
    // A program that fails to load gives S_ERR_EXE with the loader's messages and no figures.
    if (!sim.inicialize(programa)) {
      r.estado = NombreEstado(S_ERR_EXE);
      r.errores = sim.getErrorMsgs();
      return r;
    }
    // The figures are those of the last START's report.
    std::vector<std::string> log;
    TReportManager reportes(&sim, &log);
    // Each saved report replaces the previous one here, so after the run this holds the last
    // START's report, or null if none was saved.
    const TReport* final = nullptr;
    const TFinDeControl fin = CumplirControl(
        sim, ControlAEjecutar(sim, e.start, e.calentamiento), [&](int32_t n) { return CorrerStart(sim, n, cancelacion); },
        [&](const TControl&, int32_t) { final = reportes.saveReport(); });
    if (fin.estado == S_STO) std::fprintf(stderr, "%s\n", getMSG("SIM_STOPPED_BY_USER").c_str());
    r.estado = NombreEstado(fin.estado);
    r.sorteos = sim.getSorteos();
    // Error lines and the current line are kept only for runs that failed; a stop or a normal end
    // keeps none.
    if (fin.estado != S_FIN && fin.estado != S_STO) {
      r.errores = LineasDeError(sim);
      r.linea = sim.getlineaActual();
    }
    if (final) r.figuras = Figuras(*final);
  } catch (const std::exception& ex) {
    // Any std::exception thrown inside becomes a failed replication carrying its message, so it
    // does not reach the other workers.
    r.estado = NombreEstado(S_ERR_EXE);
    r.errores = {std::string("Error inesperado: ") + ex.what()};
  }
  return r;
}

std::vector<TReplica> CorrerReplicas(const std::vector<std::string>& programa, const TExperimento& e, int64_t desde,
                                     int64_t hasta, int hilos, const std::function<void(int64_t)>& avance,
                                     TCancelacion* cancelacion) {
  // Covers replications desde to hasta - 1; an empty or reversed range runs none.
  const int64_t total = std::max<int64_t>(0, hasta - desde);
  std::vector<TReplica> replicas(static_cast<size_t>(total));
  std::atomic<int64_t> siguiente{0};
  std::mutex cerrojo;
  int64_t hechas = 0;
  // Each worker takes the next index until none is left; each result goes to
  // its own slot, so the order of completion never shows.
  auto trabajar = [&] {
    // fetch_add hands each index to exactly one worker.
    for (int64_t k; (k = siguiente.fetch_add(1)) < total;) {
      // Checked before each replication: a worker that sees the cancellation stops taking work,
      // and the indices left unrun are dropped below.
      if (cancelacion && cancelacion->Cancelada()) break;
      replicas[static_cast<size_t>(k)] = CorrerReplica(programa, e, desde + k, cancelacion);
      // Counting and the progress callback run under the lock, so avance sees 1, 2, 3, ... in
      // order and is never called concurrently.
      const std::lock_guard<std::mutex> l(cerrojo);
      ++hechas;
      if (avance) avance(hechas);
    }
  };
  // The thread count is between 1 and the number of replications; the calling thread is one of the
  // workers, so only n - 1 threads are started.
  const int64_t n = std::clamp<int64_t>(hilos, 1, std::max<int64_t>(total, 1));
  std::vector<std::thread> trabajadores;
  for (int64_t i = 1; i < n; ++i) {
    try {
      trabajadores.emplace_back(trabajar);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running share the work
    }
  }
  trabajar();
  // All threads are joined before the vector is read, so every worker's writes to its slots have
  // finished.
  for (std::thread& t : trabajadores) t.join();
  // A replication that never began has no state.
  std::erase_if(replicas, [](const TReplica& r) { return r.estado.empty(); });
  return replicas;
}

// Gives the integer boundaries that split n items into k near-equal parts for i = 0..k: n=10 and
// k=3 give 0, 3, 6, 10.
int64_t Corte(int64_t n, int64_t k, int64_t i) {
  // n * i / k without overflow for any n and k the command accepts.
  return static_cast<int64_t>((static_cast<__int128>(n) * i) / k);
}

std::vector<TFilaResumen> Resumir(const std::vector<TReplica>& replicas, double confianza) {
  // Names come only from finished replications, so a figure seen only in failed ones gets no row.
  const std::vector<std::string> nombres = Nombres(replicas, true);
  std::map<std::string, size_t> posicion;
  for (size_t i = 0; i < nombres.size(); ++i) posicion[nombres[i]] = i;
  std::vector<TAcumulador> acumuladores(nombres.size());
  for (const TReplica& r : replicas) {
    if (!r.Terminada()) continue;
    // N can differ between figures when a finished replication lacks one of them.
    for (const TFigura& f : r.figuras) acumuladores[posicion[f.nombre]].Agregar(f.valor);
  }
  std::vector<TFilaResumen> filas;
  for (size_t i = 0; i < nombres.size(); ++i) {
    const TAcumulador& a = acumuladores[i];
    filas.push_back({nombres[i], a.N(), a.Media(), a.Desviacion(), a.SemiAmplitud(confianza)});
  }
  return filas;
}

std::vector<std::string> TextoResumen(const TExperimento& e, double confianza, const std::vector<TReplica>& replicas,
                                      const std::vector<TFilaResumen>& resumen) {
  std::vector<std::string> l;
  l.push_back(fmt::format("Experimento: {} réplicas, semilla {}, {}{}, confianza {}%", e.replicaciones, e.semilla,
                          e.calentamiento > 0 ? fmt::format("calentamiento {}, ", e.calentamiento) : "",
                          e.start ? fmt::format("start {}", *e.start) : "control del programa", confianza * 100));
  l.emplace_back();
  // The first column is as wide as the longest figure name, and at least the 6 letters of FIGURA.
  size_t ancho = 6;
  for (const TFilaResumen& f : resumen) ancho = std::max(ancho, f.figura.size());
  l.push_back(fmt::format("{:<{}}  {:>14} {:>14} {:>14} {:>6}", "FIGURA", ancho, "MEDIA", "DESV.EST.", "SEMIAMPLITUD",
                          "N"));
  for (const TFilaResumen& f : resumen)
    l.push_back(fmt::format("{:<{}}  {:>14} {:>14} {:>14} {:>6}", f.figura, ancho, TextoDeCifra(f.media),
                            TextoDeCifra(f.desviacion), TextoDeCifra(f.semiamplitud), f.n));
  // Replications that did not finish are counted and listed with their errors; Resumir has already
  // left them out of the rows above.
  const auto fallidas = std::count_if(replicas.begin(), replicas.end(), [](const TReplica& r) { return !r.Terminada(); });
  if (fallidas > 0) {
    l.emplace_back();
    l.push_back(fmt::format("Réplicas que no terminaron: {} de {} (no entran en el resumen)", fallidas, replicas.size()));
    for (const TReplica& r : replicas) {
      if (r.Terminada()) continue;
      l.push_back(fmt::format("  Réplica {} ({}):", r.indice, r.estado));
      for (const std::string& t : r.errores) l.push_back("    " + t);
    }
  }
  return l;
}

std::vector<std::string> AvisosDeSolape(const TExperimento& e, const std::vector<TReplica>& replicas) {
  std::vector<std::string> l;
  const uint64_t distancia = DistanciaMinimaEntreReplicas(e);
  // A replication that drew more numbers than the closest gap between two starts may have reached
  // another's stream; with one replication no warning is given.
  for (const TReplica& r : replicas)
    if (e.replicaciones > 1 && r.sorteos > distancia)
      l.push_back(fmt::format("Aviso: la réplica {} usó {} números aleatorios, más que los {} que separan los comienzos "
                              "más cercanos de dos réplicas; sus secuencias pueden solaparse (use menos réplicas).",
                              r.indice, r.sorteos, distancia));
  return l;
}

// Writes the member names that LeerExperimentoJson and LeerReplica read back, so the writer and
// the readers must change together; memoria is not written.
std::string ExperimentoJson(const TExperimento& e, double confianza, const std::vector<TReplica>& replicas,
                            const std::vector<TFilaResumen>& resumen) {
  TJsonWriter w;
  w.beginObject();
  w.member("replicaciones", e.replicaciones);
  w.member("semilla", static_cast<int64_t>(e.semilla));
  w.member("calentamiento", e.calentamiento);
  w.key("start");
  if (e.start) w.value(static_cast<int64_t>(*e.start));
  else w.null();
  w.member("confianza", confianza);
  w.member("salto", static_cast<int64_t>(e.salto));
  w.member("programa", e.programa);
  w.key("resumen");
  w.beginArray();
  for (const TFilaResumen& f : resumen) {
    w.beginObject();
    w.member("figura", f.figura);
    w.member("n", f.n);
    w.member("media", f.media);
    w.member("desviacion", f.desviacion);
    w.member("semiamplitud", f.semiamplitud);
    w.endObject();
  }
  w.endArray();
  w.key("replicas");
  w.beginArray();
  for (const TReplica& r : replicas) {
    w.beginObject();
    w.member("replica", r.indice);
    w.member("estado", r.estado);
    w.member("sorteos", static_cast<int64_t>(r.sorteos));
    w.member("linea", r.linea);
    w.key("errores");
    w.beginArray();
    for (const std::string& t : r.errores) w.value(t);
    w.endArray();
    w.key("figuras");
    w.beginObject();
    for (const TFigura& f : r.figuras) w.member(f.nombre, f.valor);
    w.endObject();
    w.endObject();
  }
  w.endArray();
  w.endObject();
  return w.str() + "\n";
}

std::string ReplicasCsv(const std::vector<TReplica>& replicas) {
  auto campo = [](const std::string& s) {
    // A field with a comma, quote or line break is quoted, with inner quotes doubled: a"b becomes
    // "a""b".
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  // The columns cover the figures of failed replications too, unlike the summary.
  const std::vector<std::string> nombres = Nombres(replicas, false);
  std::string out = "replica,estado,sorteos";
  for (const std::string& n : nombres) out += "," + campo(n);
  out += "\n";
  for (const TReplica& r : replicas) {
    out += fmt::format("{},{},{}", r.indice, r.estado, r.sorteos);
    std::map<std::string, double> valores;
    for (const TFigura& f : r.figuras) valores.emplace(f.nombre, f.valor);
    for (const std::string& n : nombres) {
      const auto it = valores.find(n);
      // A figure that the replication lacks, or one that is not finite, leaves an empty cell.
      out += it == valores.end() || !std::isfinite(it->second) ? std::string(",") : fmt::format(",{}", it->second);
    }
    out += "\n";
  }
  return out;
}

bool LeerExperimentoJson(const std::string& texto, TExperimento& e, double& confianza,
                         std::vector<TReplica>& replicas, std::string& error) {
  TValorJson raiz;
  if (!TLectorJson(texto).Leer(raiz, error)) return false;
  const TValorJson* lista = raiz.Miembro("replicas");
  if (raiz.tipo != TValorJson::Objeto || !lista || lista->tipo != TValorJson::Lista) {
    error = "no es el resultado de un experimento";
    return false;
  }
  const TValorJson* programa = raiz.Miembro("programa");
  // Fields are checked in this order and the first bad one is named; memoria is not read, so e
  // keeps its previous value.
  const char* malo = !Numero(raiz.Miembro("replicaciones"), e.replicaciones) ? "replicaciones"
                     : !Numero(raiz.Miembro("semilla"), e.semilla)           ? "semilla"
                     : !Numero(raiz.Miembro("calentamiento"), e.calentamiento) ? "calentamiento"
                     : !Start(raiz.Miembro("start"), e.start)                ? "start"
                     : !Numero(raiz.Miembro("confianza"), confianza)         ? "confianza"
                     : !Numero(raiz.Miembro("salto"), e.salto)               ? "salto"
                     : !programa || programa->tipo != TValorJson::Texto      ? "programa"
                                                                             : nullptr;
  if (malo) {
    error = fmt::format("falta el campo \"{}\" de un experimento, o no es válido", malo);
    return false;
  }
  e.programa = programa->texto;
  // Earlier contents are dropped; an error names a replication by its 1-based position in the
  // file, not by its index.
  replicas.clear();
  for (const TValorJson& v : lista->lista) {
    TReplica r;
    if (v.tipo != TValorJson::Objeto || !LeerReplica(v, r)) {
      error = fmt::format("réplica {} ilegible", replicas.size() + 1);
      return false;
    }
    replicas.push_back(std::move(r));
  }
  return true;
}

bool UnirReplicas(const std::vector<std::pair<std::string, std::string>>& archivos, TExperimento& e, double& confianza,
                  std::vector<TReplica>& replicas, std::string& error) {
  if (archivos.empty()) {
    error = "no hay resultados que unir";
    return false;
  }
  std::map<int64_t, std::pair<TReplica, std::string>> porIndice;  // and the file that held it
  for (size_t a = 0; a < archivos.size(); ++a) {
    const auto& [nombre, texto] = archivos[a];
    TExperimento x;
    double c = 0;
    std::vector<TReplica> leidas;
    if (!LeerExperimentoJson(texto, x, c, leidas, error)) {
      error = nombre + ": " + error;
      return false;
    }
    // The first file sets the experiment; each later file must match it in every setting of
    // Ajustes, compared as text.
    if (a == 0) {
      e = x;
      confianza = c;
    } else {
      const auto primero = Ajustes(e, confianza), este = Ajustes(x, c);
      for (size_t k = 0; k < este.size(); ++k)
        if (este[k].second != primero[k].second) {
          error = fmt::format("{}: es de otro experimento: \"{}\" vale {} y en {} vale {}", nombre, este[k].first,
                              este[k].second, archivos[0].first, primero[k].second);
          return false;
        }
    }
    for (TReplica& r : leidas) {
      // Indices must fall in 0 to replicaciones - 1.
      if (r.indice < 0 || r.indice >= e.replicaciones) {
        error = fmt::format("{}: la réplica {} no es de un experimento de {} réplicas", nombre, r.indice, e.replicaciones);
        return false;
      }
      const int64_t i = r.indice;
      // The map keeps the file that held each index, so a duplicate can name both files.
      const auto [it, nueva] = porIndice.try_emplace(i, std::move(r), nombre);
      if (!nueva) {
        error = fmt::format("la réplica {} está en {} y en {}", i, it->second.second, nombre);
        return false;
      }
    }
  }
  if (static_cast<int64_t>(porIndice.size()) != e.replicaciones) {
    std::string faltan;
    int64_t listadas = 0;
    // Lists at most the first 10 missing indices, and adds ", ..." when more are missing.
    for (int64_t i = 0; i < e.replicaciones && listadas < 10; ++i)
      if (!porIndice.count(i)) faltan += (listadas++ ? ", " : "") + std::to_string(i);
    const int64_t cuantas = e.replicaciones - static_cast<int64_t>(porIndice.size());
    error = fmt::format("faltan {} de {} réplicas: {}{}", cuantas, e.replicaciones, faltan, cuantas > 10 ? ", ..." : "");
    return false;
  }
  replicas.clear();
  // The map is ordered by index, so the result is in replication order, whichever file held each
  // one.
  for (auto& [i, par] : porIndice) replicas.push_back(std::move(par.first));
  return true;
}

// Follows the same name pattern as the --json path that the Slurm script gives each task.
std::string ArchivoDeParte(int64_t i) { return fmt::format("parte_{}.json", i); }

std::string GuionSlurm(const TExperimento& e, const TTrabajoSlurm& t) {
  const std::string carpeta = Shell(t.carpeta);
  std::string s = "#!/bin/bash\n";
  s += fmt::format("# Experimento de Kavrel: {} réplicas en {} tareas. Cuando terminen todas:\n", e.replicaciones,
                   t.tareas);
  s += fmt::format("#   {} experiment-merge {}\n", Shell(t.cli), carpeta);
  s += "#SBATCH --job-name=kavrel-experimento\n";
  // Creates one array task per part, numbered 0 to tareas - 1.
  s += fmt::format("#SBATCH --array=0-{}\n", t.tareas - 1);
  s += fmt::format("#SBATCH --cpus-per-task={}\n", t.hilos);
  // A #SBATCH line is not read by a shell: the folder goes unquoted, and the
  // caller refuses folders whose names would need quoting.
  s += fmt::format("#SBATCH --output={}/parte_%a.log\n", t.carpeta);
  s += "set -eu\n";
  // Each task runs its slice "id/tareas" of the replications and writes parte_<id>.json in the
  // folder; exec replaces the shell, and set -eu stops on an unset variable or a failing command.
  s += fmt::format(
      "exec {} experiment {} --replications {} --seed {} --warmup {}{} --jobs {} --confidence {}{} \\\n"
      "  --slice \"$SLURM_ARRAY_TASK_ID/{}\" --json {}/parte_\"$SLURM_ARRAY_TASK_ID\".json\n",
      Shell(t.cli), Shell(t.archivo), e.replicaciones, e.semilla, e.calentamiento,
      e.start ? fmt::format(" --start {}", *e.start) : std::string(), t.hilos, t.confianza,
      e.memoria > 0 ? fmt::format(" --max-memory {}", e.memoria) : std::string(), t.tareas, carpeta);
  return s;
}

}  // namespace kavrel
