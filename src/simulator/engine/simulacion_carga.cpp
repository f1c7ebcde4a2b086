// Program loading: Initialize, Clear, Reset.
#include "simulator/engine/simulacion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/compiled_program_reader.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {

// A number field of the compiled program that is not an integer.
struct CampoInvalido : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses a whole decimal integer after trimming: at most one leading sign, then at least one digit
// and nothing else. An empty string, a lone sign or any other character throws CampoInvalido
// carrying the untrimmed text. For example " -42 " gives -42, while "4.5" or "+" throws.
int32_t Entero(const std::string& texto) {
  std::string t = trim(texto);
  size_t i = 0;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  if (i >= t.size()) throw CampoInvalido(texto);
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') throw CampoInvalido(texto);
  // std::stol can still throw, for example out_of_range on a digit string too long for long, and
  // that too is reported as CampoInvalido so callers handle a single exception type.
  try {
    return static_cast<int32_t>(std::stol(t));
  } catch (const std::exception&) {
    throw CampoInvalido(texto);
  }
}

// A table holds at most this many frequency classes.
constexpr int32_t kMaxClasesTabla = 8191;

// Returns the next word starting at i, skipping spaces and tabs first, and moves i past it so
// repeated calls walk the line. At the end of the line it returns an empty string and i stays at
// s.size().
std::string Palabra(const std::string& s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t j = i;
  while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
  std::string w = s.substr(i, j - i);
  i = j;
  return w;
}

}  // namespace

// Drops the loaded program, every entity, chain, transaction record and name list, so that
// Initialize can load a new program from an empty state.
void TSimulacion::Clear() {
  archivo_fuente.clear();
  FEC.ResetCadena();
  CEC.ResetCadena();
  bloques.clear();
  facilitys.clear();
  // The direct lookup tables hold pointers into the entity maps cleared here, so they are emptied
  // in the same pass.
  facilities_directas_.Limpiar();
  storages_directos_.Limpiar();
  colas_directas_.Limpiar();
  funciones_directas_.Limpiar();
  for (auto& v : variables_directas_) v.Limpiar();
  facilities_ocupadas_.clear();
  en_pending_chains_ = 0;
  miembros_grupos_tx_ = 0;
  storages.clear();
  colas.clear();
  logicswitchs.clear();
  savevalues.clear();
  matrices.clear();
  grupos_numericos.clear();
  grupos_transacciones.clear();
  userchains.clear();
  funciones.clear();
  variables.clear();
  bvariables.clear();
  equs.clear();
  tablas.clear();
  qtablas.clear();
  qtablas_por_cola_.clear();
  qtablas_indexadas_ = false;
  // Open file units are closed before the vector is cleared, since clearing only discards the
  // handles.
  for (TUnidadFile& f : archivos)
    if (f.handle) std::fclose(f.handle);
  archivos.clear();
  registros_tx_.Limpiar();
  memoria_ = 0;
  vivas_.Limpiar();
  eliminadas_.Limpiar();
  cabeza_ = cola_ = nullptr;
  transaccion_activa = nullptr;
  retrys_chains.clear();
  retry_chain_AC1.clear();
  retry_chain_C1.clear();
  retry_chain_TG1.clear();
  for (auto* l : {&ListaBVariables, &ListaEqus, &ListaFacilitys, &ListaFunciones, &ListaGroups, &ListaLogicSwitch,
                  &ListaMatrix, &ListaParametros, &ListaQtables, &ListaQueues, &ListaSavevalues, &ListaStorages,
                  &ListaTables, &ListaTransactionGroups, &ListaUserChain, &ListaVariables})
    l->clear();
}

// A generator supplied beforehand replaces the random stream and skips all seeding. Otherwise the
// stream is seeded from semilla_ and then from each qualifying RMULT, so the last one before START
// or END wins. It is finally advanced by salto_.
void TSimulacion::AplicarRMULT() {
  if (generador_dado_) {
    random_ = *generador_dado_;
    return;
  }
  random_.SetSemilla(semilla_);
  // The RMULTs before the first START (or END) seed the run's start; later
  // ones belong to the program's later runs.
  for (const std::string& linea : archivo_fuente) {
    // Text after the first ';' is ignored.
    std::string l = linea.substr(0, linea.find(';'));
    size_t i = 0;
    std::string a = Palabra(l, i);
    // A line whose first word starts with '*' is skipped whole.
    if (!a.empty() && (a[0] == '*')) continue;
    const int id = GetSentenciaID(a);
    if (id == kStart || id == kEnd) break;
    // RMULT may be the first word or the second, after a label. For example "LBL RMULT 5" is found
    // on the second word.
    if (id != kRmult) {
      a = Palabra(l, i);
      if (GetSentenciaID(a) != kRmult) continue;
    }
    // Only the first operand is used: "RMULT 777,3" seeds with 777.
    std::string resto = trim(l.substr(i));
    resto = resto.substr(0, resto.find(','));
    // An unparsable seed is ignored and the previous seed stays in effect.
    try {
      random_.SetSemilla(static_cast<uint32_t>(Entero(resto)));
    } catch (const CampoInvalido&) {
    }
  }
  random_.Saltar(salto_);
}

// The error flags, file units, asserts and line map are reset on every call. With cargar false
// that is all, and the call returns true. Otherwise the source lines are stored, the compiled
// program is read, statements and then blocks are loaded, and the random stream is seeded before
// the GENERATE blocks run. A false return always leaves a reason in mensajeerror.
bool TSimulacion::Initialize(const std::vector<std::string>& fuente, const std::vector<std::string>& compilado,
                             bool cargar) {
  linesMap.clear();
  ErrorEnEjecucion = false;
  carga_detenida_ = false;
  for (TUnidadFile& f : archivos)
    if (f.handle) std::fclose(f.handle);
  archivos.clear();
  asserts_ignorados.clear();
  if (!cargar) return true;

  archivo_fuente.clear();
  for (std::string l : fuente) {
    // Trailing carriage returns from CRLF text are dropped, so later parsing sees the same text on
    // every platform.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    archivo_fuente.push_back(std::move(l));
  }

  TCompiledProgramReader lector;
  const bool leido = lector.Leer(compilado);
  // The list order must follow TSeccion numbering, because index s receives the names of section
  // s.
  std::vector<std::string>* listas[] = {&ListaBVariables, &ListaEqus,       &ListaFacilitys,  &ListaFunciones,
                                        &ListaGroups,     &ListaLogicSwitch, &ListaMatrix,     &ListaParametros,
                                        &ListaQtables,    &ListaQueues,      &ListaSavevalues, &ListaStorages,
                                        &ListaTables,     &ListaTransactionGroups, &ListaUserChain, &ListaVariables};
  for (int s = 0; s < kCantidadSecciones; ++s) *listas[s] = lector.nombres(static_cast<TSeccion>(s));
  // Only a missing marker numbered kCantidadSecciones + 1 is tolerated: statements still load and
  // an error is raised before any block is read. Any other read failure returns false with the
  // reader's message.
  const bool faltanBloques = !leido && lector.MarcadorFaltante() == kCantidadSecciones + 1;
  if (!leido && !faltanBloques) {
    mensajeerror.push_back(lector.Error());
    return false;
  }

  try {
    for (const TRegistroSentencia& r : lector.sentencias()) {
      LeerSentencia(r);
      // carga_detenida_ is set by CargarStorage on a duplicate storage, and it ends loading at
      // once.
      if (carga_detenida_) return false;
    }
    if (faltanBloques) Error(std::string(kErroresMarcador[kCantidadSecciones + 1]));
    for (const TRegistroBloque& r : lector.bloques()) {
      // Block loading stops at the first block that leaves ErrorEnEjecucion set.
      if (ErrorEnEjecucion) break;
      LeerBloque(r);
    }
  } catch (const CampoInvalido& e) {
    mensajeerror.clear();
    mensajeerror.push_back(std::string("ERROR EN ARCHIVO COMPILADO. CAMPO NUMERICO INVALIDO: ") + e.what());
    return false;
  } catch (const std::bad_alloc&) {
    mensajeerror.clear();
    mensajeerror.push_back(getMSG("SIM_OUT_OF_MEMORY"));
    return false;
  } catch (const std::length_error&) {
    mensajeerror.clear();
    mensajeerror.push_back(getMSG("SIM_OUT_OF_MEMORY"));
    return false;
  }

  // Execution starts at block 1 when any block was loaded, and at 0 otherwise.
  ultimo_ejecutado = bloques.empty() ? 0 : 1;
  AplicarRMULT();
  if (!ErrorEnEjecucion) Inicializar_Generates();
  // Any error from loading or from the GENERATE blocks ends in one generic marker message in place
  // of the earlier ones.
  if (ErrorEnEjecucion) {
    mensajeerror.clear();
    mensajeerror.push_back(std::string(kErroresMarcador[kCantidadSecciones]));
    return false;
  }
  return true;
}

// A statement record with the access every loader needs: field i, which must
// be there (a missing one is an invalid field naming the record), and the
// statement number the loader was chosen by.
struct TSimulacion::TSentenciaCargada {
  int32_t linea;  // 1-based source line
  int sentencia;  // TSentenciaId
  const std::vector<std::string>& campos;
  std::string registro;  // "line,NAME", the text of an invalid field

  const std::string& Campo(size_t i) const {
    if (i >= campos.size()) throw CampoInvalido(registro);
    return campos[i];
  }
  // Field i, empty when the record ends before it.
  std::string Opcional(size_t i) const { return i < campos.size() ? campos[i] : std::string(); }
};

// Does a linear search of a fixed table. Statements not listed return nullptr and LeerSentencia
// skips them. The four variable kinds share CargarVariable and both table kinds share CargarTabla,
// which tell them apart through the sentencia field.
TSimulacion::TCargador TSimulacion::Cargador(int sentencia) {
  static constexpr std::pair<TSentenciaId, TCargador> kCargadores[] = {
      {kBVariable, &TSimulacion::CargarVariable}, {kEqu, &TSimulacion::CargarVariable},
      {kFVariable, &TSimulacion::CargarVariable}, {kVariable, &TSimulacion::CargarVariable},
      {kFunction, &TSimulacion::CargarFunction},  {kMatrix, &TSimulacion::CargarMatrix},
      {kQTable, &TSimulacion::CargarTabla},       {kTable, &TSimulacion::CargarTabla},
      {kStorage, &TSimulacion::CargarStorage},    {kInitial, &TSimulacion::CargarInitial},
  };
  for (const auto& [id, cargador] : kCargadores)
    if (id == sentencia) return cargador;
  return nullptr;
}

void TSimulacion::LeerSentencia(const TRegistroSentencia& r) {
  // The name is trimmed before lookup, so surrounding spaces in the record do not hide a
  // statement.
  const int sentencia = GetSentenciaID(trim(r.nombre));
  const TCargador cargar = Cargador(sentencia);
  if (!cargar) return;
  (this->*cargar)(TSentenciaCargada{r.linea, sentencia, r.campos, std::to_string(r.linea) + "," + r.nombre});
}

// An entity field is either a plain integer or text beginning with "SNA_EQU". The latter is parsed
// as a parameter, and its number is resolved through ValorVariable with code 2, then narrowed to
// int32.
int32_t TSimulacion::EntidadDeCampo(const std::string& texto) {
  std::string t = trim(texto);
  if (t.rfind("SNA_EQU", 0) == 0) {
    TParametro p;
    p.InsertarParametro(t);
    return static_cast<int32_t>(ValorVariable(static_cast<int32_t>(p.numero), 2));
  }
  return Entero(t);
}

// BVARIABLE goes to bvariables under kind 1, EQU to equs under kind 2, and VARIABLE and FVARIABLE
// to variables under kind 0. Only VARIABLE compiles with truncation. Loading an id again replaces
// the earlier definition.
void TSimulacion::CargarVariable(const TSentenciaCargada& s) {
  const int32_t id = EntidadDeCampo(s.Campo(0));
  TVariable v;
  v.id_variable = id;
  v.expresion = trim(s.Opcional(1));
  v.trozos = PartirExpresion(v.expresion);
  v.truncar = s.sentencia == kVariable;
  v.compilada = CompilarExpresion(v.trozos, v.truncar);
  const int32_t tipo = s.sentencia == kBVariable ? 1 : (s.sentencia == kEqu ? 2 : 0);
  auto& m = tipo == 1 ? bvariables : (tipo == 2 ? equs : variables);
  // The direct table is given the address of the stored map entry, not of the local v, which was
  // moved from.
  TVariable& puesta = m[id] = std::move(v);
  variables_directas_[tipo].Poner(id, &puesta);
}

// A second FUNCTION with the same id is an error, and the first definition stays. The type is the
// first letter of field 2, uppercased, by its position in "CDELM" plus one: C gives 1 and M gives
// 5, while an empty or other letter gives 0.
void TSimulacion::CargarFunction(const TSentenciaCargada& s) {
  const int32_t id = EntidadDeCampo(s.Campo(0));
  if (funciones.count(id)) return Error("Se intentó crear dos veces la función " + Nombre(ListaFunciones, id) + ".");
  TFuncion fn;
  fn.id_funcion = id;
  fn.argumento.InsertarParametro(trim(s.Campo(1)));
  const std::string tipo = upperCase(trim(s.Campo(2)));
  const std::string letras = "CDELM";
  const size_t k = tipo.empty() ? std::string::npos : letras.find(tipo[0]);
  fn.tipo_funcion = k == std::string::npos ? 0 : static_cast<int32_t>(k + 1);
  const std::string puntos = s.Opcional(3);
  size_t p = 0;
  // Using <= lets the text after the last '/' be read too. Empty segments are skipped, and a pair
  // with no comma keeps a default y.
  while (p <= puntos.size()) {
    size_t q = puntos.find('/', p);
    if (q == std::string::npos) q = puntos.size();
    const std::string par = trim(puntos.substr(p, q - p));
    if (!par.empty()) {
      const size_t coma = par.find(',');
      TParametro x, y;
      x.InsertarParametro(trim(par.substr(0, coma)));
      if (coma != std::string::npos) y.InsertarParametro(trim(par.substr(coma + 1)));
      fn.lista_pares.emplace_back(x, y);
    }
    p = q + 1;
  }
  fn.cantidad_lista = static_cast<int32_t>(fn.lista_pares.size());
  // A function counts as constant when every x and y is a plain number. Its values are then cached
  // in xs, ys and ys_truncadas. An empty point list also counts as constant, with empty arrays.
  auto numero = [](const TParametro& q) { return q.tipo1 == SNA_NUMERICO && !q.tipo2; };
  fn.constante = std::all_of(fn.lista_pares.begin(), fn.lista_pares.end(),
                             [&](const auto& xy) { return numero(xy.first) && numero(xy.second); });
  if (fn.constante) {
    for (const auto& [x, y] : fn.lista_pares) {
      fn.xs.push_back(x.numero);
      fn.ys.push_back(y.numero);
      fn.ys_truncadas.push_back(std::trunc(y.numero));
    }
    fn.ordenada = std::is_sorted(fn.xs.begin(), fn.xs.end());
    fn.Guiar();
  }
  // The RN shortcut needs a type C function (code 1) with constant, sorted and non-empty points
  // whose argument is RN.
  fn.continua_de_rn = fn.constante && fn.ordenada && fn.tipo_funcion == 1 && !fn.xs.empty() &&
                      fn.argumento.tipo1 == SNA_RN;
  funciones_directas_.Poner(id, &(funciones[id] = std::move(fn)));
}

// Rows come from field 2 and columns from field 3, and a negative size is an invalid field.
void TSimulacion::CargarMatrix(const TSentenciaCargada& s) {
  TMatriz m;
  m.id_matriz = EntidadDeCampo(s.Campo(0));
  m.cant_filas = Entero(s.Campo(2));
  m.cant_columnas = Entero(s.Campo(3));
  if (m.cant_filas < 0 || m.cant_columnas < 0) throw CampoInvalido(s.registro);
  // The estimate adds four bytes per cell plus map and struct overhead to memoria_. A 100 by 200
  // matrix adds 80000 bytes plus that overhead.
  const int64_t celdas = static_cast<int64_t>(m.cant_filas) * m.cant_columnas;
  // Past the ceiling the load fails as when memory runs out (the run-time error is not raised).
  memoria_ += celdas * static_cast<int64_t>(sizeof(int32_t)) + static_cast<int64_t>(kBytesNodoMapa + sizeof(m));
  if (memoria_ > limite_memoria_) throw std::bad_alloc();
  m.elementos.assign(static_cast<size_t>(m.cant_filas) * static_cast<size_t>(m.cant_columnas), 0);
  matrices[m.id_matriz] = std::move(m);
}

// For QTABLE, field 1 is the queue entity; for TABLE, it is the argument parameter. The class
// count must lie in 0..8191: a negative count is an invalid field, and a larger one reports an
// error and stores no table.
void TSimulacion::CargarTabla(const TSentenciaCargada& s) {
  TTabla t;
  t.id_tabla = EntidadDeCampo(s.Campo(0));
  t.nro_linea_fuente = s.linea;
  t.es_qtabla = s.sentencia == kQTable;
  if (t.es_qtabla) t.cola = EntidadDeCampo(s.Campo(1));
  else t.argumento.InsertarParametro(trim(s.Campo(1)));
  t.primer_frecuencia = EntidadDeCampo(s.Campo(2));
  t.tamano_clase = Entero(s.Campo(3));
  t.cantidad_clases = Entero(s.Campo(4));
  if (t.cantidad_clases < 0) throw CampoInvalido(s.registro);
  if (t.cantidad_clases > kMaxClasesTabla)
    return Error("La tabla " + Nombre(t.es_qtabla ? ListaQtables : ListaTables, t.id_tabla) + " tiene más de " +
                 std::to_string(kMaxClasesTabla) + " clases.");
  t.clases_frecuencia.assign(static_cast<size_t>(t.cantidad_clases), 0);
  // A new qtable makes the per-queue qtable index out of date, so it is marked as not built.
  if (t.es_qtabla) qtablas_indexadas_ = false;
  (t.es_qtabla ? qtablas : tablas)[t.id_tabla] = std::move(t);
}

void TSimulacion::CargarStorage(const TSentenciaCargada& s) {
  const int32_t id = EntidadDeCampo(s.Campo(0));
  // The capacity is parsed before the duplicate check, so a malformed capacity is reported as an
  // invalid field even on a duplicate.
  const int32_t cap = Entero(s.Campo(1));
  if (storages.count(id)) {
    carga_detenida_ = true;
    return Error("Se intentó crear dos veces el storage " + Nombre(ListaStorages, id) + ".");
  }
  // The storage lives in a unique_ptr, so the pointer kept in the direct table stays tied to that
  // object while the map holds it.
  auto it = storages.emplace(id, std::make_unique<TStorage>(id, cap, pool_)).first;
  storages_directos_.Poner(id, it->second.get());
}

// The target text decides: "LS n[,v]" a logic switch, "X n[,v]" a savevalue,
// otherwise "MX n(row,column)[,v]" a matrix element; v is 1 when not given.
void TSimulacion::CargarInitial(const TSentenciaCargada& s) {
  // Fields 0 and 1 are rejoined with a comma, so "LS5" and "1" become "LS5,1".
  const std::string t = trim(s.Campo(0)) + (s.campos.size() > 1 ? "," + s.campos[1] : std::string());
  const std::string u = upperCase(t);
  // Only the first letter is tested, and the number starts after two characters. "LS5,0" gives
  // switch 5 with value 0, which sets it false.
  if (u.rfind("L", 0) == 0) {
    const size_t coma = t.find(',');
    const int32_t n = Entero(t.substr(2, coma == std::string::npos ? std::string::npos : coma - 2));
    const int32_t v = coma == std::string::npos ? 1 : Entero(t.substr(coma + 1));
    // An existing switch with that number is an error and keeps its value.
    if (logicswitchs.count(n))
      return Error("Se intentó crear dos veces la logicswitch " + Nombre(ListaLogicSwitch, n) + ".");
    TLogicswitch& ls = Logicswitch(n, v != 0);
    ls.valorinitial = v != 0;
    ls.inicializado = true;
  } else if (u.rfind("X", 0) == 0) {
    const size_t coma = t.find(',');
    const int32_t n = Entero(t.substr(1, coma == std::string::npos ? std::string::npos : coma - 1));
    const int32_t v = coma == std::string::npos ? 1 : Entero(t.substr(coma + 1));
    TEntidadSavevalue& sv = Savevalue(n);
    sv.valor = sv.valorinitial = v;
    sv.inicializado = true;
  } else {
    // Worked through "MX2(3,4),7": the matrix number is "2", row 3 and column 4, with value 7
    // after the comma that follows ')'.
    const size_t par = t.find('(');
    const size_t cierre = t.find(')');
    if (par == std::string::npos || cierre == std::string::npos || par < 2) throw CampoInvalido(s.registro);
    const int32_t n = Entero(t.substr(2, par - 2));
    const std::string dentro = t.substr(par + 1, cierre - par - 1);
    const size_t coma = dentro.find(',');
    if (coma == std::string::npos) throw CampoInvalido(s.registro);
    const int32_t fila = Entero(dentro.substr(0, coma));
    const int32_t col = Entero(dentro.substr(coma + 1));
    const size_t cv = t.find(',', cierre);
    const int32_t v = cv == std::string::npos ? 1 : Entero(t.substr(cv + 1));
    // A null result leaves the element unset.
    TMatriz* m = MatrizOError(n, "Se intentó setear un valor de INITIAL de una matriz inexistente. (Matriz: ");
    if (!m) return;
    // Rows and columns are one-based and checked against the declared size.
    if (fila < 1 || fila > m->cant_filas || col < 1 || col > m->cant_columnas) {
      return Error("Matriz " + Nombre(ListaMatrix, n) + ". Límite de la matriz fuera de rango. (Fila: " +
                   std::to_string(fila) + "; Columna: " + std::to_string(col) + ").");
    }
    // The layout is row-major. With 5 columns, row 3 and column 4 land at index (3-1)*5+(4-1) =
    // 13.
    m->elementos[static_cast<size_t>((fila - 1) * m->cant_columnas + (col - 1))] = v;
    m->valoresinitial.push_back(std::to_string(fila) + "," + std::to_string(col) + "," + std::to_string(v));
  }
}

// Blocks must arrive numbered 1, 2, 3 and so on in order. An unknown type or an out-of-order
// number records a compiled-file message, raises an error and adds no block.
void TSimulacion::LeerBloque(const TRegistroBloque& r) {
  const int32_t s = r.linea;
  const int32_t n = r.numero;
  const std::string& nombre = r.nombre;
  const int32_t tipo = BuscarTipoBloque(trim(nombre));
  if (tipo == 0) {
    mensajeerror.push_back("ERROR EN ARCHIVO COMPILADO. BLOQUE DESCONOCIDO: " + trim(nombre));
    return Error("Se intentó ejecutar un bloque inexistente. (Bloque: " + std::to_string(n) + ").");
  }
  if (n != static_cast<int32_t>(bloques.size()) + 1) {
    mensajeerror.push_back("ERROR EN ARCHIVO COMPILADO. NUMERO DE BLOQUE FUERA DE ORDEN: " + std::to_string(n));
    return Error("Se intentó ejecutar un bloque inexistente. (Bloque: " + std::to_string(n) + ").");
  }
  auto b = std::make_unique<TBloque>();
  b->numero_bloque = n;
  b->nro_linea_fuente = s;
  b->tipo_bloque = tipo;
  b->ejecutar = Ejecutor(tipo);
  b->operador_condicional = r.slot;
  b->GenerarBloque(r.operandos);
  // The line map: block number -> zero-based source line.
  if (linesMap.size() < static_cast<size_t>(n) + 1) linesMap.resize(static_cast<size_t>(n) + 1, 0);
  linesMap[static_cast<size_t>(n)] = s - 1;
  bloques.push_back(std::move(b));
}

// Executes each GENERATE block once, in block order, and stops at the first error.
void TSimulacion::Inicializar_Generates() {
  for (auto& b : bloques) {
    if (b->tipo_bloque != B_GENERATE) continue;
    EjecutarGenerate(*b);
    if (ErrorEnEjecucion) return;
  }
}

// The reset time is the absolute clock, or the first FEC transaction's time when the CEC is empty.
// If the FEC is empty too, an error is raised and nothing is reset.
void TSimulacion::Reset() {
  TTiempo t = tiempo_simulacion_absoluto;
  if (CEC.CadenaVacia()) {
    if (!FEC.GetTiempoPrimerTransaccion(t)) {
      Error("Se intento obtener el tiempo de la primer transacción de la FEC y ésta estaba vacía.");
      return;
    }
  }
  tiempo_ultimo_reset = t;
  start_time = t;
  for (auto& [n, f] : facilitys) {
    f->tiempo_remanente_owner = f->util = f->inicio = f->tiempo_acumulado_rotura = f->tiempo_rotura = 0;
    // The entry count restarts at the current holder plus the transactions in the interrupt chain.
    f->cantidad_entradas = static_cast<int32_t>(f->interrupt_chain.size()) + (f->libre ? 0 : 1);
  }
  for (auto& [n, s] : storages) {
    // Counts restart from current contents. A storage of capacity 10 with 7 free sets entries, min
    // and max to 3.
    const int32_t ocup = s->capacidad_maxima - s->capacidad_libre;
    s->cantidad_entradas = s->min = s->max = ocup;
    s->util = s->contenido_promedio = s->inicio = 0;
  }
  for (auto& [n, q] : colas) {
    q.cantidad_entradas = q.contenido_maximo = q.contenido_actual;
    q.cantidad_entradas_cero = q.contenido_promedio = q.inicio = 0;
  }
  for (auto& [n, c] : userchains) {
    c.cantidad_entradas = c.contenido_maximo = c.contenido_actual;
    c.contenido_promedio = c.inicio = 0;
  }
  // Each block's entry count restarts at the number of transactions currently in it.
  for (auto& b : bloques) b->cantidad_entradas = CurrentCount(b->numero_bloque);
  // Table statistics are zeroed while their class layout is kept.
  for (auto* m : {&tablas, &qtablas}) {
    for (auto& [n, tb] : *m) {
      std::fill(tb.clases_frecuencia.begin(), tb.clases_frecuencia.end(), 0);
      tb.suma_x = tb.suma_x2 = tb.suma_x_overflow = tb.suma_x2_overflow = 0;
      tb.cantidad_acumulada = tb.cantidad_acumulada_overflow = 0;
      tb.valor_maximo = 0;
      tb.hay_maximo = false;
    }
  }
  tiempo_simulacion_relativo = 0;
}

}  // namespace kavrel
