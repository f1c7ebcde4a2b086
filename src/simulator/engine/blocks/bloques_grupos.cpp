// Group, user chain and file blocks.
#include "simulator/engine/simulacion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "common/text_utils.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

// Returns the transaction's priority when the operand's kind is SNA_PR. Otherwise it evaluates the
// operand to a parameter number and returns that parameter's value.
int32_t TSimulacion::AtributoTx(const TTransaccion& t, const TBloque& b, int op) {
  if (b.Op(op).tipo1 == SNA_PR) return t.prioridad;
  return t.GetValorParametro(Op(b, op));
}

// Write-side counterpart of AtributoTx: a priority operand goes through SetPrioridad and any other
// operand through SetParametro.
void TSimulacion::SetAtributoTx(TTransaccion& t, const TBloque& b, int op, int32_t v) {
  if (b.Op(op).tipo1 == SNA_PR) SetPrioridad(t, v);
  else SetParametro(t, Op(b, op), v);
}

namespace {
// Removes only the first occurrence of x and reports whether it was found. Join never adds a
// member twice, so one removal empties a group of that value.
bool Quitar(std::vector<int32_t>& v, int32_t x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}
}  // namespace

// Scans every entry of grupos_transacciones, and each group that held tx lowers
// miembros_grupos_tx_ by one.
void TSimulacion::SacarDeGruposTxRecorriendo(int32_t tx) {
  for (auto& [n, g] : grupos_transacciones)
    if (Quitar(g.cadena, tx)) --miembros_grupos_tx_;
}

// With operand B the group is numeric and B's value is the member. Without B the active
// transaction's id joins a transaction group.
void TSimulacion::EjecutarJoin(TBloque& b) {
  if (!b.Tiene(0)) return Error("Join sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  const bool numerico = b.Tiene(1);
  const int32_t miembro = numerico ? Op(b, 1) : transaccion_activa->id_transaccion;
  if (ErrorEnEjecucion) return;
  TGrupo& g = Grupo(n, !numerico);
  // A value already in the group is not added again, but the retry chain is still emptied and the
  // transaction still moves on.
  if (std::find(g.cadena.begin(), g.cadena.end(), miembro) == g.cadena.end()) {
    // Capacity is taken before push_back so ReservarCrecimiento can judge the growth; when it
    // fails the transaction does not move on to the next block.
    const size_t antes = g.cadena.capacity();
    g.cadena.push_back(miembro);
    // Only transaction members are counted; numeric members leave miembros_grupos_tx_ unchanged.
    if (!numerico) ++miembros_grupos_tx_;
    if (!ReservarCrecimiento(g.cadena, antes)) return;
  }
  VaciarRetrysVinculadas(g.retry_chain);
  Pasa(b);
}

void TSimulacion::EjecutarExamine(TBloque& b) {
  if (!b.Tiene(0)) return Error("Examine sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  bool miembro = false;
  // Operand B tests a value against a numeric group; without B the active transaction's id is
  // tested against a transaction group.
  if (b.Tiene(1)) {
    const int32_t v = Op(b, 1);
    if (ErrorEnEjecucion) return;
    const TGrupo& g = Grupo(n, false);
    miembro = std::find(g.cadena.begin(), g.cadena.end(), v) != g.cadena.end();
  } else {
    const TGrupo& g = Grupo(n, true);
    miembro = std::find(g.cadena.begin(), g.cadena.end(), transaccion_activa->id_transaccion) != g.cadena.end();
  }
  // Only a non-member with operand C given jumps to C; in every other case the transaction takes
  // the next block.
  if (!miembro && b.Tiene(2)) {
    const int32_t d = Op(b, 2);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  Pasa(b);
}

void TSimulacion::EjecutarRemove(TBloque& b) {
  if (!b.Tiene(0)) return Error("Remove sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  const TOperador op = b.operador;
  // Sends the transaction to operand F (slot 5) when condicion holds and F exists, otherwise to
  // the next block.
  auto irF = [&](bool condicion) {
    if (condicion && b.Tiene(5)) {
      const int32_t d = Op(b, 5);
      if (ErrorEnEjecucion) return;
      return Pasa(b, d);
    }
    Pasa(b);
  };
  // Numeric form: operand C names the value to remove. Only A, C and F may be given; F is taken
  // when the value was not a member.
  if (b.Tiene(2)) {
    if (b.Tiene(1) || b.Tiene(3) || b.Tiene(4)) return Error("Remove grupo numerico con operandos B, D o E.");
    const int32_t v = Op(b, 2);
    if (ErrorEnEjecucion) return;
    TGrupo& g = Grupo(n, false);
    const bool estaba = Quitar(g.cadena, v);
    VaciarRetrysVinculadas(g.retry_chain);
    return irF(!estaba);
  }
  TGrupo& g = Grupo(n, true);
  // With none of B, D and E, the active transaction removes itself, and F is taken when it was not
  // in the group.
  if (!b.Tiene(1) && !b.Tiene(3) && !b.Tiene(4)) {
    const bool estaba = Quitar(g.cadena, transaccion_activa->id_transaccion);
    if (estaba) --miembros_grupos_tx_;
    VaciarRetrysVinculadas(g.retry_chain);
    return irF(!estaba);
  }
  const bool extremo = EsExtremo(op);
  if (b.Tiene(3) && !b.Tiene(4) && !extremo) return Error("Remove con operando D y sin operando E.");
  if (extremo && b.Tiene(4)) return Error("Remove con operador condicional MAX o MIN y operando E.");
  // A missing B or the word ALL means no limit, written as -1.
  const bool todos = !b.Tiene(1) || b.Op(1).tipo1 == SNA_ALL;
  const int32_t limite = todos ? -1 : Op(b, 1);
  const int32_t e = b.Tiene(4) ? Op(b, 4) : 0;
  if (ErrorEnEjecucion) return;
  std::vector<int32_t> quitar;
  // MAX or MIN picks the single member with the highest or lowest D attribute. The comparison is
  // strict, so on a tie the earliest member in the chain wins. A limit of 0 removes nothing.
  if (b.Tiene(3) && extremo) {
    bool primero = true;
    int32_t mejor = 0, cual = 0;
    for (int32_t m : g.cadena) {
      const TTransaccion* x = Tx(m);
      if (!x) continue;
      const int32_t v = AtributoTx(*x, b, 3);
      if (primero || (op == TOperador::kMax ? v > mejor : v < mejor)) {
        mejor = v;
        cual = m;
        primero = false;
      }
    }
    if (!primero && limite != 0) quitar.push_back(cual);
  } else {
    // Members are taken in chain order until the limit is reached. With D, a member qualifies when
    // its D attribute compares with E under the block's operator.
    for (int32_t m : g.cadena) {
      if (limite >= 0 && static_cast<int32_t>(quitar.size()) >= limite) break;
      if (b.Tiene(3)) {
        const TTransaccion* x = Tx(m);
        if (!x) continue;
        bool valido = false;
        if (!ComparaOperador(op, AtributoTx(*x, b, 3), e, valido)) continue;
      }
      quitar.push_back(m);
    }
  }
  if (ErrorEnEjecucion) return;
  // Ids are collected first and removed afterwards, so g.cadena is never changed while it is being
  // iterated.
  for (int32_t m : quitar)
    if (Quitar(g.cadena, m)) --miembros_grupos_tx_;
  VaciarRetrysVinculadas(g.retry_chain);
  const int32_t hechos = static_cast<int32_t>(quitar.size());
  // With a limit, F is taken when fewer were removed than asked; for example B=3 with two matches
  // gives 2 < 3. Without a limit, F is taken only when none were removed.
  irF(limite >= 0 ? hechos < limite : hechos == 0);
}

void TSimulacion::EjecutarScan(TBloque& b) {
  if (!b.Tiene(0)) return Error("Scan sin operando A.");
  if (!b.Tiene(3)) return Error("Scan sin operando D.");
  if (!b.Tiene(4)) return Error("Scan sin operando E.");
  if (b.Tiene(2) && !b.Tiene(1)) return Error("Scan con operando C sin operando B.");
  const TOperador op = b.operador;
  bool valido = false;
  // A dummy comparison only serves to learn through valido whether the operator is a comparison
  // one.
  ComparaOperador(op, 0, 0, valido);
  const bool extremo = EsExtremo(op);
  if (!valido && !extremo) return Error("Operador no válido en bloque scan.");
  const int32_t n = Op(b, 0);
  const int32_t c = b.Tiene(2) ? Op(b, 2) : 0;
  if (ErrorEnEjecucion) return;
  TGrupo& g = Grupo(n, true);
  const TTransaccion* hallado = nullptr;
  int32_t mejor = 0;
  for (int32_t m : g.cadena) {
    const TTransaccion* x = Tx(m);
    if (!x) continue;
    // Without operand B, the first member whose transaction still exists is the one found.
    if (!b.Tiene(1)) {
      hallado = x;
      break;
    }
    const int32_t v = AtributoTx(*x, b, 1);
    // MAX and MIN scan the whole group, keeping the earliest member on ties. Any other operator
    // stops at the first member whose B attribute compares true with C.
    if (extremo) {
      if (!hallado || (op == TOperador::kMax ? v > mejor : v < mejor)) {
        hallado = x;
        mejor = v;
      }
    } else if (ComparaOperador(op, v, c, valido)) {
      hallado = x;
      break;
    }
  }
  if (ErrorEnEjecucion) return;
  // The D attribute of the member found is copied into parameter E of the active transaction.
  if (hallado) {
    const int32_t valor = AtributoTx(*hallado, b, 3);
    const int32_t pe = Op(b, 4);
    if (ErrorEnEjecucion) return;
    SetParametro(*transaccion_activa, pe, valor);
    return Pasa(b);
  }
  if (b.Tiene(5)) {
    const int32_t d = Op(b, 5);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  Pasa(b);
}

// A names the group, B a count or ALL, C the attribute to set and D its new value. E is the
// attribute tested against F or by MAX/MIN, and G is the alternate exit.
void TSimulacion::EjecutarAlter(TBloque& b) {
  if (!b.Tiene(0)) return Error("Alter sin operando A.");
  if (!b.Tiene(2)) return Error("Alter sin operando C.");
  if (!b.Tiene(3)) return Error("Alter sin operando D.");
  if (b.Tiene(5) && !b.Tiene(4)) return Error("Alter sin operando E y con operando F.");
  const TOperador op = b.operador;
  const bool extremo = EsExtremo(op);
  if (extremo && b.Tiene(5)) return Error("Alter con operador condicional MAX o MIN y operando F.");
  bool valido = false;
  ComparaOperador(op, 0, 0, valido);
  if (!valido && !extremo) return Error("Operador no válido en bloque alter.");
  const int32_t n = Op(b, 0);
  const int32_t v = Op(b, 3);
  const int32_t f = b.Tiene(5) ? Op(b, 5) : 0;
  if (ErrorEnEjecucion) return;
  TGrupo& g = Grupo(n, true);
  const bool bAll = b.Tiene(1) && b.Op(1).tipo1 == SNA_ALL;
  int32_t limite = -1;
  // ALL caps the count at the group's current size; without B the count is unlimited (-1).
  if (bAll) limite = static_cast<int32_t>(g.cadena.size());
  else if (b.Tiene(1)) limite = Op(b, 1);
  if (ErrorEnEjecucion) return;
  std::vector<int32_t> elegidos;
  if (!b.Tiene(4)) {
    // With no E every member is a candidate. The copy also keeps the loop below independent of the
    // chain.
    elegidos = g.cadena;
  } else if (extremo) {
    // Two passes: the first finds the best E value and the second selects every member that ties
    // with it, so MAX/MIN may alter several members.
    bool primero = true;
    int32_t mejor = 0;
    for (int32_t m : g.cadena) {
      const TTransaccion* x = Tx(m);
      if (!x) continue;
      const int32_t a = AtributoTx(*x, b, 4);
      if (primero || (op == TOperador::kMax ? a > mejor : a < mejor)) {
        mejor = a;
        primero = false;
      }
    }
    for (int32_t m : g.cadena) {
      const TTransaccion* x = Tx(m);
      if (x && AtributoTx(*x, b, 4) == mejor) elegidos.push_back(m);
    }
  } else {
    for (int32_t m : g.cadena) {
      const TTransaccion* x = Tx(m);
      if (x && ComparaOperador(op, AtributoTx(*x, b, 4), f, valido)) elegidos.push_back(m);
    }
  }
  if (ErrorEnEjecucion) return;
  int32_t alterados = 0;
  for (int32_t m : elegidos) {
    if (limite >= 0 && alterados >= limite) break;
    TTransaccion* x = Tx(m);
    if (!x) continue;
    SetAtributoTx(*x, b, 2, v);
    if (ErrorEnEjecucion) return;
    ++alterados;
  }
  // G is taken when ALL altered nothing in a non-empty group, or when fewer than B were altered
  // (for example B=2 with one match), or, without B, when nothing was altered.
  bool aG = false;
  if (bAll) aG = alterados == 0 && !g.cadena.empty();
  else if (b.Tiene(1)) aG = alterados < limite;
  else aG = alterados == 0;
  if (aG && b.Tiene(6)) {
    const int32_t d = Op(b, 6);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  Pasa(b);
}

void TSimulacion::EjecutarLink(TBloque& b) {
  if (!b.Tiene(0)) return Error("Link sin operando A.");
  if (!b.Tiene(1)) return Error("Link sin operando B.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TUserChain& c = UserChain(n);
  TTransaccion& t = *transaccion_activa;
  // With operand C and the link indicator clear, this transaction sets the indicator and goes on
  // to C instead of being chained.
  if (b.Tiene(2) && !c.indicador_link) {
    const int32_t d = Op(b, 2);
    if (ErrorEnEjecucion) return;
    c.indicador_link = true;
    VaciarRetrysVinculadas(c.retry_chain);
    return Pasa(b, d);
  }
  // The transaction records this block as its position and enters the user chain in the order set
  // by B's kind. It is not passed on, so it waits in the chain.
  PonerBloqueActual(t, b.numero_bloque);
  const int32_t modo = b.Op(1).tipo1;
  InsertarEnUserChain(c, t.id_transaccion, modo, &b.Op(1));
  if (ErrorEnEjecucion) return;
  VaciarRetrysVinculadas(c.retry_chain);
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
}

void TSimulacion::EjecutarUnlink(TBloque& b) {
  if (!b.Tiene(0)) return Error("Unlink sin operando A.");
  if (!b.Tiene(1)) return Error("Unlink sin operando B.");
  const int32_t n = Op(b, 0);
  const int32_t destino = Op(b, 1);
  if (ErrorEnEjecucion) return;
  TTransaccion* activa = transaccion_activa;
  // A missing C or the word ALL means no limit (-1). D equal to BACK takes members from the tail;
  // any other D is a parameter compared with E.
  const bool todos = !b.Tiene(2) || b.Op(2).tipo1 == SNA_ALL;
  const int32_t limite = todos ? -1 : Op(b, 2);
  const bool porCola = b.Tiene(3) && b.Op(3).tipo1 == SNA_BACK;
  const bool condicional = b.Tiene(3) && !porCola;
  int32_t param = 0, e = 0;
  if (condicional) {
    if (!b.Tiene(4)) return Error("Falta operando E en el bloque UNLINK.");
    param = Op(b, 3);
    e = Op(b, 4);
  }
  if (ErrorEnEjecucion) return;
  TUserChain& c = UserChain(n);
  int32_t hechos = 0;
  while (limite < 0 || hechos < limite) {
    int32_t tx = -1;
    if (c.cadenauser.empty()) break;
    if (porCola) {
      tx = c.cadenauser.back();
      c.cadenauser.pop_back();
    } else if (!condicional) {
      tx = c.cadenauser.front();
      c.cadenauser.pop_front();
    } else {
      // The first member whose parameter D compares true with E is taken; a transaction that no
      // longer exists is compared as -1. The loop stops when no member matches.
      for (auto it = c.cadenauser.begin(); it != c.cadenauser.end(); ++it) {
        const TTransaccion* x = Tx(*it);
        const int32_t v = x ? x->GetValorParametro(param) : -1;
        bool valido = false;
        if (ComparaOperador(b.operador, v, e, valido) && valido) {
          tx = *it;
          c.cadenauser.erase(it);
          break;
        }
      }
      if (tx < 0) break;
    }
    // UserChainSalida runs for every member taken off the chain, including one whose transaction
    // no longer exists; such a member is then skipped without counting toward the limit.
    UserChainSalida(c);
    TTransaccion* x = Tx(tx);
    if (!x) continue;
    // Each released transaction is sent to block B and placed at the back of the CEC at its own
    // priority.
    Avanzar(*x, destino);
    CEC.InsertarAtras(tx, x->prioridad);
    ++hechos;
  }
  // The saved pointer is put back so the steps below act on the unlinking transaction.
  transaccion_activa = activa;
  VaciarRetrysVinculadas(c.retry_chain);
  // Releasing no one clears the link indicator, so the next Link with C goes straight on to C.
  if (hechos == 0) c.indicador_link = false;
  // Same exit rule as Remove: F is taken when fewer than C were released, or, with no limit, when
  // none were.
  const bool aF = limite >= 0 ? hechos < limite : hechos == 0;
  if (aF && b.Tiene(5)) {
    const int32_t d = Op(b, 5);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  Pasa(b);
}

// ---------------------------------------------------------------------------
// Files. The stream is the first operand field (the source's A travels in the
// operator slot); the error exit the second.

void TSimulacion::EjecutarOpen(TBloque& b) {
  // A missing stream operand means stream 1; a stream already open is an error.
  const int32_t stream = b.Tiene(0) ? Op(b, 0) : 1;
  if (ErrorEnEjecucion) return;
  for (const TUnidadFile& f : archivos)
    if (f.id_File == stream) return Error("Se intento abrir dos archivos en el mismo stream");
  // The path is the block's text slot with surrounding blanks trimmed; an empty path opens
  // nothing.
  const std::string ruta = trim(b.texto_slot);
  std::FILE* h = ruta.empty() ? nullptr : std::fopen(ruta.c_str(), "r");
  // Only a file that does not exist yet is created, and through append so
  // that nothing is ever truncated: an existing file that cannot be read
  // (its permissions, a directory) takes the error exit untouched.
  std::error_code ec;
  if (!h && !ruta.empty() && !std::filesystem::exists(std::filesystem::path(ruta), ec) && !ec) {
    if (std::FILE* w = std::fopen(ruta.c_str(), "a")) {
      std::fclose(w);
      h = std::fopen(ruta.c_str(), "r");
    }
  }
  // A file that cannot be opened goes to operand B when it is given and is an error otherwise.
  if (!h) {
    if (b.Tiene(1)) {
      const int32_t d = Op(b, 1);
      if (ErrorEnEjecucion) return;
      return Pasa(b, d);
    }
    return Error("No se pudo abrir el archivo " + ruta);
  }
  archivos.push_back(TUnidadFile{stream, ruta, h});
  Pasa(b);
}

void TSimulacion::EjecutarClose(TBloque& b) {
  const int32_t stream = b.Tiene(0) ? Op(b, 0) : 1;
  if (ErrorEnEjecucion) return;
  // Only the first entry with this stream is closed; returning right after erase keeps the
  // invalidated iterator from being used.
  for (auto it = archivos.begin(); it != archivos.end(); ++it) {
    if (it->id_File != stream) continue;
    if (it->handle) std::fclose(it->handle);
    archivos.erase(it);
    return Pasa(b);
  }
  if (b.Tiene(1)) {
    const int32_t d = Op(b, 1);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  Error("El archivo que se intenta cerrar no fue abierto");
}

namespace {
// Parameter named by READ's target as written in the source: "P5", "*5",
// "P$NOMBRE"; 0 when it names none, -1 when its number is beyond any
// parameter number.
int64_t ParametroDestino(const std::string& slot, const std::vector<std::string>& nombres) {
  // Examples: "p12" gives 12 and "*007" gives 7. "P$X" gives the negated 1-based position of the
  // first name that matches X, and 0 when no name matches.
  std::string s = upperCase(trim(slot));
  if (!s.empty() && s[0] == '*') s = s.substr(1);
  else if (!s.empty() && s[0] == 'P') s = s.substr(1);
  else return 0;
  if (!s.empty() && s[0] == '$') {
    s = s.substr(1);
    for (size_t i = 0; i < nombres.size(); ++i)
      if (strLike(nombres[i], s)) return -static_cast<int64_t>(i + 1);
    return 0;
  }
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return 0;
  // Counts the digits after the leading zeros, so "0000000042" counts 2 and "000" counts 0. More
  // than 10 digits cannot fit in INT32, and checking first keeps stoll from overflowing.
  const size_t cifras = s.size() - std::min(s.find_first_not_of('0'), s.size());
  if (cifras > 10) return -1;
  const int64_t n = cifras == 0 ? 0 : std::stoll(s);
  return n > INT32_MAX ? -1 : n;
}

// READ reads at most this many characters of a line; a longer line (or a
// source that never ends a line) is not a number it could store.
constexpr size_t kMaxLineaRead = 4096;
}  // namespace

void TSimulacion::EjecutarRead(TBloque& b) {
  const int32_t stream = b.Tiene(0) ? Op(b, 0) : 1;
  if (ErrorEnEjecucion) return;
  auto it = std::find_if(archivos.begin(), archivos.end(), [&](const TUnidadFile& f) { return f.id_File == stream; });
  if (it == archivos.end() || !it->handle) return Error("Se intenta leer desde un archivo que no fue abierto");
  // A destination of 0 (no target, or P0) stores the value in the parameter numbered like the
  // stream.
  const int64_t destino = ParametroDestino(b.operador_condicional, ListaParametros);
  if (destino == -1)
    return Error("Bloque Read. El parámetro " + trim(b.operador_condicional) + " está fuera de rango.");
  std::string linea;
  bool leida = false, larga = false;
  // Reads one character at a time up to a newline. A line whose trimmed text starts with '*' is
  // skipped and the next line is read.
  for (;;) {
    linea.clear();
    int ch;
    bool alguno = false;
    while ((ch = std::fgetc(it->handle)) != EOF) {
      alguno = true;
      if (ch == '\n') break;
      // At kMaxLineaRead characters reading stops and the line counts as too long; the rest of
      // that line stays unread in the stream.
      if (linea.size() == kMaxLineaRead) {
        larga = true;
        break;
      }
      linea += static_cast<char>(ch);
    }
    if (!alguno || larga) break;
    std::string t = trim(linea);
    if (!t.empty() && t[0] == '*') continue;
    leida = true;
    break;
  }
  const std::string t = trim(linea);
  // Only digits, '-' and '.' are accepted, so "+5", "1e3" and an empty line all fail.
  const bool numerico = leida && !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  });
  if (numerico) {
    const int32_t p = destino == 0 ? stream : static_cast<int32_t>(destino);
    SetParametro(*transaccion_activa, p, Truncar32(LeerNumero(t)));
    return Pasa(b);
  }
  // Any failure goes to operand B when it is given. Otherwise the error names a long line, a
  // non-numeric value, or the end of the file.
  if (b.Tiene(1)) {
    const int32_t d = Op(b, 1);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  if (larga)
    return Error("Se leyó una línea de más de " + std::to_string(kMaxLineaRead) + " caracteres del archivo del stream " +
                 std::to_string(stream));
  Error(leida ? "Se leyó un valor no numérico del archivo del stream " + std::to_string(stream)
              : "Se intenta leer más allá del fin del archivo del stream " + std::to_string(stream));
}

void TSimulacion::EjecutarWrite(TBloque& b) {
  // A non-empty conditional-operator slot selects the text form: the text comes from texto_slot
  // with one pair of surrounding quotes removed, and the stream, error and mode operands move down
  // one slot.
  const bool formaTexto = !b.operador_condicional.empty();
  const int base = formaTexto ? 0 : 1;
  std::string texto;
  if (formaTexto) {
    const std::string& s = b.texto_slot;
    texto = s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
  } else {
    const int32_t v = b.Tiene(0) ? Op(b, 0) : 0;
    texto = std::to_string(v);
  }
  const int32_t stream = b.Tiene(base) ? Op(b, base) : 1;
  const int32_t error = b.Tiene(base + 1) ? Op(b, base + 1) : 0;
  const int32_t modo = b.Tiene(base + 2) ? Op(b, base + 2) : 0;
  if (ErrorEnEjecucion) return;
  auto it = std::find_if(archivos.begin(), archivos.end(), [&](const TUnidadFile& f) { return f.id_File == stream; });
  if (it == archivos.end()) return Error("Se intenta escribir en un archivo que no fue abierto");
  // Every write closes the stream's handle and reopens the path: mode 1 opens it with "w", which
  // truncates the file, and any other mode appends. The reopened handle is then stored in the
  // stream's entry.
  if (it->handle) std::fclose(it->handle);
  it->handle = std::fopen(it->ruta.c_str(), modo == 1 ? "w" : "a");
  // Each line is flushed at once, so a failure in fprintf or fflush takes the error path.
  bool ok = it->handle && std::fprintf(it->handle, "%s\n", texto.c_str()) >= 0 && std::fflush(it->handle) == 0;
  if (ok) return Pasa(b);
  // Only a positive error operand is used as an alternate exit; 0 or less raises an error.
  if (error > 0) return Pasa(b, error);
  Error("No se pudo escribir en el archivo " + it->ruta);
}

}  // namespace kavrel
