// SNA evaluation, functions, variables and tables.
#include "simulator/engine/simulacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/message_catalogue.h"
#include "simulator/compiler/evaluate.h"
#include "simulator/engine/kernel/aritmetica.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {
// Marks a variable or function as being evaluated (or linked) for as long as
// it lives, so that a definition reached again through itself is caught
// instead of recursing without end.
class TEnCurso {
 public:
  // Sets the mark and, when a depth counter is given, raises it by one; the destructor clears the
  // mark and lowers the counter on every way out of the scope, early returns included, so callers
  // never reset either by hand.
  explicit TEnCurso(bool& marca, int32_t* profundidad = nullptr) : marca_(marca), profundidad_(profundidad) {
    marca_ = true;
    if (profundidad_) ++*profundidad_;
  }
  ~TEnCurso() {
    marca_ = false;
    if (profundidad_) --*profundidad_;
  }
  TEnCurso(const TEnCurso&) = delete;
  TEnCurso& operator=(const TEnCurso&) = delete;

 private:
  bool& marca_;
  int32_t* profundidad_;
};
}  // namespace

// Called only once one of the guard conditions already holds. A marked definition is reported as
// recursive before the nesting limit is checked. The result is false whenever any error is
// pending, including one raised before the call, and callers then return 0.
bool TSimulacion::DefinicionEvaluable(bool enEvaluacion, const std::vector<std::string>& nombres, int32_t n) {
  if (enEvaluacion) Error(getMSG("SIM_RECURSIVE_DEFINITION") + Nombre(nombres, n) + ".");
  else if (definiciones_anidadas_ >= kMaxDefinicionesAnidadas)
    Error(getMSG("SIM_NESTED_DEFINITIONS") + std::to_string(kMaxDefinicionesAnidadas) + ": " + Nombre(nombres, n) + ".");
  return !ErrorEnEjecucion;
}

// Evaluates one operand as a double; any error raised along the way makes the result 0, so callers
// never use a partial value.
double TSimulacion::ValorSNA(const TParametro& p) {
  if (ErrorEnEjecucion) return 0;
  // Functions and variables, the usual direct SNAs of an operand, skip the
  // general dispatch; their values are those GetValorSNA gives.
  if (p.tipo2 == 0 && (p.tipo1 == SNA_FN || p.tipo1 == SNA_V)) {
    const int32_t a = p.entero;
    // The function value is truncated exactly as the SNA_FN case of GetValorSNA truncates it, and
    // a variable is read as tipo 0, so the shortcut and the general path agree.
    const double v = p.tipo1 == SNA_FN ? std::trunc(ValorFuncion(a, true)) : ValorVariable(a, 0);
    return ErrorEnEjecucion ? 0 : v;
  }
  // SNAs that read a transaction use the active one, or transaction number 1 when none is active.
  const int32_t t = transaccion_activa ? transaccion_activa->id_transaccion : 1;
  int32_t fila = 0, col = 0;
  // Row and column are operands of their own, evaluated first and truncated to 32 bits before the
  // element is read.
  if (p.tipo1 == SNA_MX) {
    fila = Truncar32(GetValorSNA(p.tipo_fila, p.numero_fila, 0, 0, t));
    col = Truncar32(GetValorSNA(p.tipo_columna, p.numero_columna, 0, 0, t));
  }
  // With indirect addressing, numero is read as an SNA of kind tipo2 and its value names the
  // entity of kind tipo1; for example, tipo2 = SNA_P with numero 3 reads parameter 3 of
  // transaction t.
  const double n = p.tipo2 ? GetValorSNA(p.tipo2, p.numero, 0, 0, t) : p.numero;
  const double v = GetValorSNA(p.tipo1, n, fila, col, t);
  return ErrorEnEjecucion ? 0 : v;
}

// Gives the entity number an indirect operand names at this moment, by reading its tipo2 SNA for
// the active transaction (or number 1) and truncating the value.
int32_t TSimulacion::ValorTipo1Indirecto(const TParametro& p) {
  const int32_t t = transaccion_activa ? transaccion_activa->id_transaccion : 1;
  return Truncar32(GetValorSNA(p.tipo2, p.numero, 0, 0, t));
}

// An empty table has a mean of 0 instead of a division by zero.
double TSimulacion::Media(double suma, int64_t n) { return n == 0 ? 0 : suma / n; }

// Sample standard deviation from running sums: sqrt(suma2/(n-1) - suma²/(n(n-1))). For the values
// 2 and 4: suma 6, suma2 20, n 2 gives 20 - 18 = 2, so the result is about 1.414. A negative
// argument left by rounding reads 0.
double TSimulacion::Desviacion(double suma, double suma2, int64_t n) {
  if (n <= 1) return 0;
  const double nn = static_cast<double>(n);
  const double arg = suma2 / (nn - 1) - suma * suma / (nn * (nn - 1));
  return arg < 0 ? 0 : std::sqrt(arg);
}

// Dispatches on kind; numero is truncated once into the entity number a, while SNA_NUMERICO
// returns it untruncated. t is the transaction number the transaction-reading kinds look up.
double TSimulacion::GetValorSNA(int32_t kind, double numero, int32_t fila, int32_t columna, int32_t t) {
  if (ErrorEnEjecucion) return 0;
  const int32_t a = Truncar32(numero);
  const double c1 = static_cast<double>(tiempo_simulacion_relativo);
  // Builds the message from the given prefix, the entity number and a closing parenthesis, and
  // yields 0 as the SNA's value.
  auto noCola = [&](const char* m) {
    Error(std::string(m) + std::to_string(a) + ").");
    return 0.0;
  };
  switch (kind) {
    case SNA_NUMERICO: return numero;
    case SNA_AC1: return tiempo_simulacion_absoluto;
    case SNA_C1: return c1;
    case SNA_TG1: return cantidad_terminacion;
    case SNA_XN1: return transaccion_activa ? transaccion_activa->id_transaccion : 0;
    case SNA_Z1: return 640;
    case SNA_RN: return random_.EnteroMenorQue(1000);
    case SNA_P: {
      const TTransaccion* x = Tx(t);
      // A transaction number that Tx does not resolve reads -1.
      return x ? x->GetValorParametro(a) : -1;
    }
    case SNA_PR: {
      const TTransaccion* x = Tx(t);
      return x ? x->prioridad : -1;
    }
    case SNA_M1: {
      const TTransaccion* x = Tx(t);
      // Time since the transaction's mark; without a transaction, the absolute clock itself.
      return static_cast<double>(tiempo_simulacion_absoluto - (x ? x->mark_time : 0));
    }
    case SNA_MP: {
      const TTransaccion* x = Tx(t);
      // The clock minus parameter a; without a transaction the parameter counts as -1, giving the
      // clock plus one.
      return static_cast<double>(tiempo_simulacion_absoluto - (x ? x->GetValorParametro(a) : -1));
    }
    case SNA_N: {
      const TBloque* b = GetBloque(a);
      return b ? static_cast<double>(b->cantidad_entradas) : 0;
    }
    case SNA_W: return CurrentCount(a);
    case SNA_MB: {
      const TBloque* b = GetBloque(a);
      if (!b) {
        Error("Se intentó matchear con un bloque inexistente. (Bloque: " + std::to_string(a) + ").");
        return 0;
      }
      const TTransaccion* x = Tx(t);
      if (!x) return 0;
      // Reads 1 as soon as any entry of the block's match chain carries the active transaction's
      // assembly set.
      for (const auto& [tx, set] : b->match_chain)
        if (set == x->id_assembleset) return 1;
      return 0;
    }
    case SNA_F: return Facility(a).libre ? 0 : 1;
    case SNA_FV: return Facility(a).disponible ? 1 : 0;
    case SNA_FI: return Facility(a).interrupt_chain.empty() ? 0 : 1;
    case SNA_FC: return static_cast<double>(Facility(a).cantidad_entradas);
    case SNA_FR: {
      if (c1 == 0) return 0;
      // Busy time per thousand units of relative clock, truncated; busy 250 over a clock of 1000
      // gives 250. The quotient is formed in long double before scaling.
      const long double r = static_cast<long double>(Estadistica(Facility(a)).ocupado) / c1 * 1000;
      return std::trunc(static_cast<double>(r));
    }
    case SNA_FT: return std::trunc(Estadistica(Facility(a)).ave_time);
    case SNA_R: case SNA_S: case SNA_SA: case SNA_SC: case SNA_SE: case SNA_SF: case SNA_SR: case SNA_SM:
    case SNA_ST: case SNA_SV: {
      const TStorage* s = GetStorage(a);
      // A storage that does not exist raises no error: R reads -1, SE reads 1 (empty) and the
      // other kinds read 0.
      if (!s) return kind == SNA_R ? -1 : (kind == SNA_SE ? 1 : 0);
      // Occupied units are capacity minus free units; capacity 10 with 3 free gives S = 7, SE = 0
      // and SF = 0.
      const int32_t ocup = s->capacidad_maxima - s->capacidad_libre;
      switch (kind) {
        case SNA_R: return s->capacidad_libre;
        case SNA_S: return ocup;
        case SNA_SA: return std::trunc(Estadistica(*s).ave_cont);
        case SNA_SC: return static_cast<double>(s->cantidad_entradas);
        case SNA_SE: return ocup == 0 ? 1 : 0;
        case SNA_SF: return s->capacidad_libre == 0 ? 1 : 0;
        case SNA_SR: return std::trunc(Estadistica(*s).util * 1000);
        case SNA_SM: return s->max;
        case SNA_ST: return Estadistica(*s).ave_time;
        // Within this group the default is reached only by SNA_SV.
        default: return s->disponible ? 1 : 0;
      }
    }
    case SNA_Q: return Queue(a).contenido_actual;
    case SNA_QA: case SNA_QC: case SNA_QM: case SNA_QT: case SNA_QX: case SNA_QZ: {
      const TEntidadQueue* q = GetQueue(a);
      // Unlike Q, which goes through Queue(a), the statistic kinds report a missing queue as an
      // error, with a message for each kind.
      if (!q) {
        switch (kind) {
          case SNA_QA: return noCola("Se intentó obtener el contenido promedio de una cola inexistente. (Cola: ");
          case SNA_QC: return noCola("Se intentó obtener la cantidad de entradas de una cola inexistente. (Cola: ");
          case SNA_QM: return noCola("Se intentó obtener el contenido máximo de una cola inexistente. (Cola: ");
          case SNA_QT:
            return noCola("Se intentó obtener el tiempo residencia promedio de una cola inexistente. (Cola: ");
          case SNA_QX:
            return noCola(
                "Se intentó obtener el tiempo residencia promedio sin ceros de una cola inexistente. (Cola: ");
          default: return noCola("Se intentó obtener la cantidad de entradas cero de una cola inexistente. (Cola: ");
        }
      }
      const TEstadisticaCola e = Estadistica(*q);
      switch (kind) {
        case SNA_QA: return std::trunc(e.ave_cont);
        case SNA_QC: return static_cast<double>(q->cantidad_entradas);
        case SNA_QM: return q->contenido_maximo;
        case SNA_QT: return e.ave_time;
        case SNA_QX: return e.ave_time_0;
        // Within this group the default is reached only by SNA_QZ.
        default: return static_cast<double>(q->cantidad_entradas_cero);
      }
    }
    case SNA_CA: case SNA_CC: case SNA_CH: case SNA_CM: case SNA_CT: {
      const TUserChain& c = UserChain(a);
      const TEstadisticaUserChain e = Estadistica(c);
      switch (kind) {
        case SNA_CA: return std::trunc(e.ave_cont);
        case SNA_CC: return static_cast<double>(c.cantidad_entradas);
        case SNA_CH: return c.contenido_actual;
        case SNA_CM: return c.contenido_maximo;
        // Within this group the default is reached only by SNA_CT.
        default: return e.ave_time;
      }
    }
    case SNA_GN: {
      auto it = grupos_numericos.find(a);
      // A group's value is its member count; a group that does not exist reads 0.
      return it == grupos_numericos.end() ? 0 : static_cast<double>(it->second.cadena.size());
    }
    // ALL reads the same count as GT.
    case SNA_GT: case SNA_ALL: {
      auto it = grupos_transacciones.find(a);
      return it == grupos_transacciones.end() ? 0 : static_cast<double>(it->second.cadena.size());
    }
    case SNA_LS: return Logicswitch(a).estado ? 1 : 0;
    case SNA_X: return Savevalue(a).valor;
    case SNA_MX: {
      TMatriz* m = MatrizOError(a, "Se intentó obtener un valor de una matriz inexistente. (Matriz: ");
      if (!m) return 0;
      // Rows and columns count from 1; an index outside the bounds raises an error and reads -1.
      if (fila < 1 || fila > m->cant_filas || columna < 1 || columna > m->cant_columnas) {
        Error("Matriz " + Nombre(ListaMatrix, a) + ". Límite de la matriz fuera de rango. (Fila: " +
              std::to_string(fila) + "; Columna: " + std::to_string(columna) + ").");
        return -1;
      }
      // Elements are stored row by row: row 2, column 3 of a four-column matrix is element (2-1)*4
      // + (3-1) = 6.
      return m->elementos[static_cast<size_t>((fila - 1) * m->cant_columnas + (columna - 1))];
    }
    // Function values are truncated; BV reads 0 or 1 and EQU reads the stored value (tipo 2 of
    // ValorVariable).
    case SNA_FN: return std::trunc(ValorFuncion(a, true));
    case SNA_V: return ValorVariable(a, 0);
    case SNA_BV: return ValorVariable(a, 1);
    case SNA_EQU: return ValorVariable(a, 2);
    case SNA_TB: case SNA_TC: case SNA_TD: {
      auto it = tablas.find(a);
      if (it == tablas.end()) return 0;
      const TTabla& tb = it->second;
      // TB is the mean, TC the count and TD the standard deviation; a table that does not exist
      // reads 0 for all three.
      if (kind == SNA_TB) return Media(tb.suma_x, tb.cantidad_acumulada);
      if (kind == SNA_TC) return static_cast<double>(tb.cantidad_acumulada);
      return Desviacion(tb.suma_x, tb.suma_x2, tb.cantidad_acumulada);
    }
    // Kinds that carry no value, such as the chain and mode words, read 0.
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Retry linking by operand kind (the entity a condition reads)

void TSimulacion::VincularPorKind(int32_t kind, int32_t n, int32_t r, TTransaccion* t) {
  // Adds retry r to the retry chain of the entity that kind and n read, so that r is retried when
  // that entity changes. Clock kinds use the engine-wide chains. t supplies the transaction for
  // parameter, priority and mark-time kinds and may be null.
  switch (kind) {
    case SNA_AC1: VincularRetry(retry_chain_AC1, r); break;
    case SNA_C1: VincularRetry(retry_chain_C1, r); break;
    case SNA_TG1: VincularRetry(retry_chain_TG1, r); break;
    case SNA_BV: {
      auto it = bvariables.find(n);
      if (it == bvariables.end()) {
        Error("Se intentó vincular una retry de una bvariable inexistente. (BVariable: " + std::to_string(n) + ").");
        return;
      }
      VincularRetry(it->second.retry_chain, r);
      // The evaluation mark doubles as a linking mark, so a definition reached again through
      // itself gets its chain linked but is not expanded again.
      if (it->second.en_evaluacion) break;  // already being linked further up
      TEnCurso enCurso(it->second.en_evaluacion);
      // Linking the expression attaches r to every entity the variable reads, starting again at
      // depth 0.
      VincularExpresion(it->second.expresion, r, t, 0);
      break;
    }
    case SNA_V: {
      auto it = variables.find(n);
      if (it == variables.end()) {
        Error("Se intentó vincular una retry de una variable inexistente. (Variable: " + std::to_string(n) + ").");
        return;
      }
      VincularRetry(it->second.retry_chain, r);
      if (it->second.en_evaluacion) break;
      TEnCurso enCurso(it->second.en_evaluacion);
      VincularExpresion(it->second.expresion, r, t, 0);
      break;
    }
    case SNA_CA: case SNA_CC: case SNA_CH: case SNA_CM: case SNA_CT:
      VincularRetry(UserChain(n).retry_chain, r);
      break;
    case SNA_F: case SNA_FC: case SNA_FI: case SNA_FR: case SNA_FT: case SNA_FV:
      VincularRetry(Facility(n).retry_chain, r);
      break;
    case SNA_FN: {
      auto it = funciones.find(n);
      if (it == funciones.end()) {
        Error("Se intentó vincular una retry de una función inexistente. (Función: " + std::to_string(n) + ").");
        return;
      }
      VincularRetry(it->second.retry_chain, r);
      if (it->second.en_evaluacion) break;
      TEnCurso enCurso(it->second.en_evaluacion);
      const TParametro& arg = it->second.argumento;
      // The argument's entity is linked too; when the argument names an entity indirectly, the
      // number used is the one ValorTipo1 gives now.
      VincularPorKind(arg.tipo1, ValorTipo1(arg), r, t);
      break;
    }
    case SNA_GN: VincularRetry(Grupo(n, false).retry_chain, r); break;
    case SNA_GT: VincularRetry(Grupo(n, true).retry_chain, r); break;
    case SNA_LS: VincularRetry(Logicswitch(n).retry_chain, r); break;
    case SNA_MB: case SNA_N: case SNA_W:
      // Blocks are numbered from 1, so block n sits at index n - 1.
      if (n < 1 || static_cast<size_t>(n) > bloques.size()) {
        Error("Se intentó vincular una retry chain de un bloque inexistente. (Bloque: " + std::to_string(n) + ").");
        return;
      }
      VincularRetry(bloques[static_cast<size_t>(n - 1)]->retry_chain, r);
      break;
    case SNA_MP:
      // MP depends both on the parameter and on the clock, so r joins both chains.
      if (t) VincularRetry(ParametroContado(*t, n).retry_chain, r);
      VincularRetry(retry_chain_AC1, r);
      break;
    case SNA_MX: {
      auto it = matrices.find(n);
      if (it == matrices.end()) {
        Error("Se intentó vincular la retry chain de una matriz inexistente. (Matriz: " + std::to_string(n) + ").");
        return;
      }
      VincularRetry(it->second.retry_chain, r);
      break;
    }
    case SNA_M1:
      // M1 changes with the transaction's mark and with the clock, so r joins both chains.
      if (t) VincularRetry(t->retry_chain, r);
      VincularRetry(retry_chain_AC1, r);
      break;
    case SNA_P:
      if (t) VincularRetry(ParametroContado(*t, n).retry_chain, r);
      break;
    case SNA_PR: case SNA_XN1:
      if (t) VincularRetry(t->retry_chain, r);
      break;
    case SNA_Q: case SNA_QA: case SNA_QC: case SNA_QM: case SNA_QT: case SNA_QX: case SNA_QZ:
      VincularRetry(Queue(n).retry_chain, r);
      break;
    case SNA_R: case SNA_S: case SNA_SA: case SNA_SC: case SNA_SE: case SNA_SF: case SNA_SR: case SNA_SM:
    case SNA_ST: case SNA_SV: {
      auto it = storages.find(n);
      if (it == storages.end()) {
        Error("Se intentó vincular una retry de un storage inexistente. (Storage: " + std::to_string(n) + ")");
        return;
      }
      VincularRetry(it->second->retry_chain, r);
      break;
    }
    case SNA_TB: case SNA_TC: case SNA_TD: {
      auto it = tablas.find(n);
      // A missing table is passed over without an error, unlike a missing storage.
      if (it != tablas.end()) VincularRetry(it->second.retry_chain, r);
      break;
    }
    case SNA_X: VincularRetry(Savevalue(n).retry_chain, r); break;
    // Numeric operands, RN, Z1 and the other kinds without an entity have no chain to join.
    default: break;
  }
}

// Scans the compiled expression for words that start with "SNA_", each one ending at the next ']'
// or at the end of the text, parses it into a TParametro and links r to what it reads.
void TSimulacion::VincularExpresion(const std::string& e, int32_t r, TTransaccion* t, int profundidad) {
  // The depth cap bounds how far nested definitions are followed.
  if (profundidad > 32) return;  // a variable that refers to itself links once per level only
  size_t i = 0;
  while ((i = e.find("SNA_", i)) != std::string::npos) {
    size_t fin = e.find(']', i);
    if (fin == std::string::npos) fin = e.size();
    TParametro p;
    p.InsertarParametro(e.substr(i, fin - i));
    // Direct variable references are followed here with depth + 1, so that the cap of 32 applies,
    // instead of passing through VincularPorKind, which starts again at 0.
    if (p.tipo2 == 0 && p.tipo1 != SNA_MX) {
      if (p.tipo1 == SNA_V || p.tipo1 == SNA_BV) {
        auto& m = p.tipo1 == SNA_V ? variables : bvariables;
        auto it = m.find(static_cast<int32_t>(p.numero));
        if (it != m.end()) {
          VincularRetry(it->second.retry_chain, r);
          if (!it->second.en_evaluacion) {
            TEnCurso enCurso(it->second.en_evaluacion);
            VincularExpresion(it->second.expresion, r, t, profundidad + 1);
          }
        }
      } else {
        VincularPorKind(p.tipo1, static_cast<int32_t>(p.numero), r, t);
      }
    } else if (p.tipo1 == SNA_MX) {
      VincularPorKind(SNA_MX, static_cast<int32_t>(p.numero), r, t);
    } else {
      // Indirect reference: link the parameter that names the entity and the
      // entity it names now.
      VincularPorKind(p.tipo2, static_cast<int32_t>(p.numero), r, t);
      VincularPorKind(p.tipo1, ValorTipo1(p), r, t);
    }
    // The scan stops at the first error that linking raises.
    if (ErrorEnEjecucion) return;
    // The search resumes after the closing bracket, so a word is never parsed twice.
    i = fin;
  }
}

// ---------------------------------------------------------------------------
// Functions

double TSimulacion::ValorFuncionGeneral(TFuncion* pf, int32_t n, bool entero) {
  // The fast path is taken only by a function with constant points and an RN argument, with no
  // error pending, not under evaluation and below the nesting limit; everything else goes through
  // the guarded path, which also reports the failing cases.
  if (!pf || ErrorEnEjecucion || pf->en_evaluacion || definiciones_anidadas_ >= kMaxDefinicionesAnidadas ||
      !pf->constante || pf->argumento.tipo1 != SNA_RN)
    return ValorFuncionGuardada(pf, n, entero);
  // Constant points and a random argument read nothing that could lead back
  // to a definition: no guard against recursion is needed.
  // Read as a whole number (as an SNA reads it), the usual continuous
  // function is interpolated at once too.
  if (pf->continua_de_rn) return entero ? pf->Interpolar<true>(random_.Real()) : pf->Interpolar(random_.Real());
  return ValorEnPuntos<true>(*pf, random_.Real(), n, entero);
}

// A null function is reported by its number and reads 0.
double TSimulacion::ValorFuncionGuardada(TFuncion* pf, int32_t n, bool entero) {
  if (!pf) {
    Error("Se intentó obtener el valor de una función inexistente. (Función: " + std::to_string(n) + ").");
    return 0;
  }
  TFuncion& f = *pf;
  // DefinicionEvaluable is consulted only when a guard condition holds, so the usual case costs
  // one test.
  if ((ErrorEnEjecucion || f.en_evaluacion || definiciones_anidadas_ >= kMaxDefinicionesAnidadas) &&
      !DefinicionEvaluable(f.en_evaluacion, ListaFunciones, n))
    return 0;
  // The mark and the depth cover the argument and the points, since operands that are not constant
  // may lead back to this function.
  TEnCurso enCurso(f.en_evaluacion, &definiciones_anidadas_);
  // An RN argument is drawn directly as a real number instead of being read through its SNA.
  const double v = f.argumento.tipo1 == SNA_RN ? random_.Real() : ValorFloat(f.argumento);
  if (ErrorEnEjecucion) return 0;
  // Constant points are read from the xs and ys arrays; otherwise each point's x and y are
  // evaluated as operands at every call.
  return f.constante ? ValorEnPuntos<true>(f, v, n, entero) : ValorEnPuntos<false>(f, v, n, entero);
}

// tipo_funcion selects the rule: 1 interpolates between neighbouring points, 2 and 3 take the y of
// the first point whose x is not below v, and 4 and 5 index the points by v.
template <bool kConstante>
double TSimulacion::ValorEnPuntos(const TFuncion& f, double v, int32_t n, bool entero) {
  // A function without points reads 0.
  if (kConstante ? f.xs.empty() : f.lista_pares.empty()) return 0;
  auto y = [&](size_t i) {
    double r = kConstante ? f.ys[i] : ValorFloat(f.lista_pares[i].second);
    // When entero is set, each y is truncated before it is used.
    return entero ? std::trunc(r) : r;
  };
  auto x = [&](size_t i) { return kConstante ? f.xs[i] : ValorFloat(f.lista_pares[i].first); };
  const size_t np = kConstante ? f.xs.size() : f.lista_pares.size();
  // The first point whose x is not below the argument (np when none is).
  auto primeroNoMenor = [&] {
    // Functions marked ordenada use PrimeroNoMenor; the others are scanned from the first point.
    if (f.ordenada) return f.PrimeroNoMenor(v);
    size_t i = 0;
    while (i < np && x(i) < v) ++i;
    return i;
  };
  switch (f.tipo_funcion) {
    case 1: {
      const size_t i = primeroNoMenor();
      // Below the first x the value is the first y, and beyond the last x it is the last y. With
      // xs {0, 10, 20} and v = 12, i = 2 and the value is interpolated between the points at 10
      // and 20.
      if (i == 0) return y(0);
      if (i >= np) return y(np - 1);
      const double xi = x(i), xa = x(i - 1);
      if (v == xi) return y(i);
      const double r = InterpolarSegmento(xa, y(i - 1), xi, y(i), v);
      return entero ? std::trunc(r) : r;
    }
    case 2: case 3: {
      const size_t i = primeroNoMenor();
      // With xs {0, 10, 20}, v = 10 takes y(1) and v = 25 is clamped to y(2).
      return y(i >= np ? np - 1 : i);
    }
    case 4: case 5:
      // Valid arguments run from 1 to np, and a fraction is cut down: v = 2.7 takes the second
      // point.
      if (v < 1 || v > static_cast<double>(np)) return ErrorArgumentoDeLista(v, n);
      return y(static_cast<size_t>(v) - 1);
    default: return 0;
  }
}

// Any argument below 1, including 0 and fractions, gets the negative-argument message.
double TSimulacion::ErrorArgumentoDeLista(double v, int32_t n) {
  Error("Función " + Nombre(ListaFunciones, n) + ". " +
        (v < 1 ? "Argumento negativo en una lista del tipo L." : "Argumento demasiado grande en una lista del tipo L."));
  return 0;
}

// ---------------------------------------------------------------------------
// Variables (tipo 0), Boolean variables (1) and EQU values (2)

double TSimulacion::ValorVariable(int32_t n, int32_t tipo) {
  // tipo 0, 1 and 2 select variables, Boolean variables and EQU values; the same index picks the
  // message for a missing entry.
  TVariable* var = BuscarVariable(n, tipo);
  if (!var) {
    static const char* kMsg[] = {"Se intentó obtener el valor de una variable inexistente. (Variable: ",
                                 "Se intentó obtener el valor de una bvariable inexistente. (BVariable: ",
                                 "Se intentó obtener el valor de un equ inexistente. (Equ: "};
    Error(std::string(kMsg[tipo]) + std::to_string(n) + ").");
    return 0;
  }
  if ((ErrorEnEjecucion || var->en_evaluacion || definiciones_anidadas_ >= kMaxDefinicionesAnidadas) &&
      !DefinicionEvaluable(var->en_evaluacion,
                           tipo == 0 ? ListaVariables : (tipo == 1 ? ListaBVariables : ListaEqus), n))
    return 0;
  // The operands are read into buffers of this depth of nesting, which keep
  // their capacity from one evaluation to the next.
  if (buffers_expresion_.size() <= static_cast<size_t>(definiciones_anidadas_))
    buffers_expresion_.resize(static_cast<size_t>(definiciones_anidadas_) + 1);
  TBufferExpresion& buffer = buffers_expresion_[static_cast<size_t>(definiciones_anidadas_)];
  // Clearing keeps the buffer's capacity for the next evaluation.
  buffer.valores.clear();
  {
    // Operands are read inside the mark, where nested definitions use the buffer one level deeper;
    // the mark ends before EvaluarExpresion, so this level's values are still intact when they are
    // read.
    TEnCurso enCurso(var->en_evaluacion, &definiciones_anidadas_);
    // Only pieces that carry a value contribute, in their order in the expression.
    for (const TTrozoExpresion& t : var->trozos)
      if (t.con_valor) buffer.valores.push_back(ValorFloat(t.valor));
  }
  if (ErrorEnEjecucion) return 0;
  // The evaluator's status is not consulted: its value (0 on failure) is taken.
  int status = 0;
  // The result is truncated, and the truncar flag reaches the evaluator only for plain variables
  // (tipo 0).
  const double v = std::trunc(EvaluarExpresion(var->trozos, var->compilada, buffer.valores.data(),
                                               tipo == 0 && var->truncar, buffer.texto, status));
  // Any nonzero value of a Boolean variable reads 1.
  if (tipo == 1) return v != 0 ? 1 : 0;
  return v;
}

// ---------------------------------------------------------------------------
// Tables

void TSimulacion::Tabular(TTabla& tb, double x, int32_t w) {
  // Computes the class for x: (x - primer_frecuencia) / tamano_clase, rounded up when it is
  // positive and fractional. With first 10 and size 5, x = 17 gives 1.4, so class 2; x = 15 gives
  // class 1; x = 9 gives class 0. A size of 0 sends x above the first value to the last class.
  const int32_t n = tb.cantidad_clases;
  double d = tb.tamano_clase != 0 ? (x - tb.primer_frecuencia) / tb.tamano_clase : (x > tb.primer_frecuencia ? n : 0);
  if (d > 0 && d != std::floor(d)) d += 1;
  if (!(d > 0)) d = 0;  // also NaN
  // A very large d is capped before the conversion so that the cast stays within range.
  int64_t idx = d > 2e9 ? INT32_MAX : static_cast<int64_t>(d);
  // A Q table counts overflow only beyond the last class; other tables also count x that lands in
  // the last class as overflow.
  const bool overflow = n > 0 && (tb.es_qtabla ? idx > n - 1 : idx >= n - 1);
  // Indices beyond the last class are clamped into it.
  if (idx > n - 1) idx = n - 1;
  // Counts take the weight as it comes (of either sign): every count that
  // changes is checked before anything is booked.
  int64_t cuenta = 0, cuenta_overflow = tb.cantidad_acumulada_overflow, clase = 0;
  // Every count that changes is added into a local through Sumar64 first; if any addition fails,
  // ErrorDesborde is raised and nothing is booked.
  if (!Sumar64(tb.cantidad_acumulada, w, cuenta) || (overflow && !Sumar64(cuenta_overflow, w, cuenta_overflow)) ||
      (n > 0 && !Sumar64(tb.clases_frecuencia[static_cast<size_t>(idx)], w, clase))) {
    return ErrorDesborde(ultimo_ejecutado);
  }
  // The first value booked always becomes the maximum.
  if (!tb.hay_maximo || x > tb.valor_maximo) {
    tb.valor_maximo = x;
    tb.hay_maximo = true;
  }
  // The sums take the product x·w and the square of that product.
  const double xw = x * w;
  tb.suma_x += xw;
  tb.suma_x2 += xw * xw;
  if (n <= 0) return;
  if (overflow) {
    tb.suma_x_overflow += xw;
    tb.suma_x2_overflow += xw * xw;
    tb.cantidad_acumulada_overflow = cuenta_overflow;
  }
  // Counts are stored only now, after every check has passed.
  tb.clases_frecuencia[static_cast<size_t>(idx)] = clase;
  tb.cantidad_acumulada = cuenta;
}

}  // namespace kavrel
