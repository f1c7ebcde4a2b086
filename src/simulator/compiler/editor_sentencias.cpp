// TEditor: control statements (BVARIABLE, VARIABLE, FVARIABLE, EQU, FUNCTION
// and its points, INITIAL, MATRIX, QTABLE, STORAGE, TABLE, START).
#include "simulator/compiler/editor.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"
#include "simulator/compiler/evaluate.h"

namespace kavrel {

namespace {

constexpr const char* kError = "@error@";

bool TodoDigitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A non-negative integer as written ("5", "007"); 1.5, -1 or "-" are not.
bool EnteroNoNegativo(std::string_view s, int64_t& v) {
  if (!TEditor::EsNumerico(s) || !TodoDigitos(s)) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// The integer value of an operand that passed TEditor::EsNumerico, where the
// statement needs that value (MATRIX rows and columns, QTABLE and TABLE limits,
// the FUNCTION point count). A text such as 1.5, "-" or 1-2 has none: the
// compilation cannot go on, and Compilar turns the exception into the
// unexpected-failure message naming the line.
// An integer too long for 64 bits saturates, so that the range checks of the
// statements judge it like any other large value.
int64_t ValorEntero(std::string_view s) {
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range && ptr == s.data() + s.size())
    return s[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  if (ec != std::errc() || ptr != s.data() + s.size())
    throw std::invalid_argument("operando no entero: " + std::string(s));
  return v;
}

// Digits of a number the engine holds in 32 bits, as entity numbers are: a
// larger one would name another entity than its uses.
bool Numero32(std::string_view s) { return TodoDigitos(s) && TEditor::ConstanteValida(s); }

// A numeric operand of at least 0 (an operand that is numeric but not an
// integer ends the compilation, see ValorEntero).
bool EnteroNoNegativoEstricto(std::string_view s, int64_t& v) {
  if (!TEditor::EsNumerico(s)) return false;
  v = ValorEntero(s);
  return v >= 0;
}

bool NumeroLegible(std::string_view s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// An INITIAL target after its type: an entity number (-k for a name) and,
// for a matrix, "(row,column)" in whole numbers. Ranges such as X1-X5 are
// not part of the language.
bool ReferenciaInicial(std::string_view tipo, std::string_view ref) {
  std::string_view numero = ref.substr(0, ref.find('('));
  if (!numero.empty() && numero[0] == '-') numero.remove_prefix(1);
  if (!Numero32(numero)) return false;
  if (tipo != "MX") return ref.find('(') == std::string_view::npos;
  size_t abre = ref.find('('), coma = ref.find(',', abre), cierra = ref.find(')', abre);
  if (abre == std::string_view::npos || coma == std::string_view::npos || cierra != ref.size() - 1 || coma > cierra)
    return false;
  return Numero32(ref.substr(abre + 1, coma - abre - 1)) && Numero32(ref.substr(coma + 1, cierra - coma - 1));
}

// Whether the evaluator can read an expression field whatever values its
// SNAs take: a trial with every SNA worth 1 finds no fault of form (a bad
// character, text left over such as operators out of their fixed order, a
// missing bracket, a malformed number, an unknown name). Faults of value
// (division by zero, overflow) depend on the run and are not judged here.
bool ExpresionLegible(std::string_view expresion) {
  int status = 0, location = 0;
  Evaluate(TEditor::ReemplazarSNAExpresion(expresion), status, location, false);
  return status < kEvalCaracterInvalido || status > kEvalNombreDesconocido;
}

// The largest B, C and D of TABLE and QTABLE: the lower limit and the class
// width are 32-bit values in the engine, and a table has at most 8191 classes.
constexpr int64_t kMaximoClases = 8191;
constexpr int64_t kMaximoOperandoTabla[] = {0, std::numeric_limits<int32_t>::max(),
                                            std::numeric_limits<int32_t>::max(), kMaximoClases};

std::string Letra(int indice) { return std::string(1, static_cast<char>('A' + indice - 1)); }

}  // namespace

std::string TEditor::IdEtiqueta(TSeccion kind, const std::string& etiqueta) {
  if (TodoDigitos(etiqueta)) {
    if (Numero32(etiqueta)) return etiqueta;
    Error(lineaMensajes_, " -> Identificador inválido: el número excede 2147483647");
    return kError;
  }
  int k = Lista(kind).GetIdEntidad(etiqueta);
  if (k == 0) k = Registrar(kind, etiqueta);
  return k == 0 ? kError : std::to_string(-k);
}

std::string TEditor::SentenciaBVariable(int n, const std::string& etiqueta, std::string_view campo) {
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido");
    return kError;
  }
  std::string id = IdEtiqueta(TSeccion::BVariables, etiqueta);
  std::string expresion;
  if (campo.empty()) {
    Error(n, " -> Faltan parámetros.");
    expresion = kError;
  } else {
    expresion = AnalizarExpresion(TraducirExpresion(campo));
    if (expresion.find(kError) != std::string::npos) {
      Error(n, " -> expresión lógica inválida.");
      expresion = kError;
    } else if (!ExpresionLegible(expresion)) {
      // The operators bind in one fixed order within a term, so comparisons
      // joined by 'AND' or 'OR' read only when each stands in parentheses.
      const bool unidas = expresion.find_first_of("&|") != std::string::npos;
      Error(n, unidas ? " -> expresión lógica inválida: escriba cada comparación entre paréntesis, como en "
                        "(X1'GE'5)'AND'(X2'NE'0)."
                      : " -> expresión lógica inválida.");
      expresion = kError;
    }
  }
  return id + "," + expresion;
}

std::string TEditor::SentenciaVariable(int n, const std::string& etiqueta, std::string_view campo, bool entero) {
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido");
    return kError;
  }
  std::string id = IdEtiqueta(TSeccion::Variables, etiqueta);
  if (campo.empty()) {
    Error(n, " -> Faltan parámetro.");
    campo = kError;  // fails the translation below as well
  }
  std::string expresion = AnalizarExpresion(TraducirExpresion(campo));
  if (expresion.find(kError) != std::string::npos) {
    Error(n, " -> Ecuacion inválida");
    expresion = kError;
  } else {
    // Trial run with every SNA worth 1: rejects what can never be computed.
    // It uses the arithmetic the engine will use: truncating an FVARIABLE's
    // 1/(0.5+0.2) would refuse a valid expression as a division by zero.
    int status = 0, location = 0;
    Evaluate(ReemplazarSNAExpresion(expresion), status, location, entero);
    if (status != kEvalOk) {
      Error(n, " -> Ecuacion inválida");
      expresion = kError;
    }
  }
  return id + "," + expresion;
}

std::string TEditor::SentenciaEqu(int n, const std::string& etiqueta, std::string_view campo) {
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido.");
    return kError;
  }
  // A name defined before arrives as its value: the first definition stands.
  if (TodoDigitos(etiqueta)) return etiqueta + ",";
  std::string expresion = AnalizarExpresion(TraducirExpresion(campo));
  if (expresion.find(kError) != std::string::npos || (!campo.empty() && !ExpresionLegible(expresion)))
    Error(n, " -> Expresión inválida.");
  // The compile-time value: earlier EQU names stand for their values; any
  // other SNA leaves the expression unreadable here, and the value is 0.
  std::string paraValor;
  size_t pos = 0;
  while (pos < expresion.size()) {
    size_t abre = expresion.find('[', pos), cierra = std::string::npos;
    if (abre != std::string::npos) cierra = expresion.find(']', abre);
    if (cierra == std::string::npos) break;
    std::string_view dentro = std::string_view(expresion).substr(abre + 1, cierra - abre - 1);
    paraValor.append(expresion, pos, abre - pos);
    int k = 0;
    if (dentro.rfind("SNA_EQU -", 0) == 0) {
      std::string_view num = dentro.substr(9);
      std::from_chars(num.data(), num.data() + num.size(), k);
    }
    std::string nombre = k > 0 ? Lista(TSeccion::Equs).GetNombreEntidad(k) : std::string();
    if (!nombre.empty()) {
      paraValor += '(';
      paraValor += std::to_string(Lista(TSeccion::Equs).GetValorEntidad(nombre));
      paraValor += ')';
    } else {
      paraValor.append(expresion, abre, cierra - abre + 1);
    }
    pos = cierra + 1;
  }
  if (pos < expresion.size()) paraValor.append(expresion, pos);
  int status = 0, location = 0;
  double v = Evaluate(paraValor, status, location, false);
  v = std::trunc(v);
  if (status == kEvalOk && !EnRango32(v)) Error(n, " -> El valor excede el rango de -2147483648 a 2147483647");
  if (!EnRango32(v)) v = 0;
  int k = listas_[static_cast<size_t>(TSeccion::Equs)].InsertarValor(etiqueta, static_cast<int32_t>(v));
  if (k == 0) Registrar(TSeccion::Equs, etiqueta);  // reports the full list
  if (campo.empty()) Error(n, " -> Falta parámetro.");
  return (k == 0 ? std::string(kError) : std::to_string(-k)) + "," + expresion;
}

std::string TEditor::SentenciaFunction(int n, const std::string& etiqueta, std::string_view campo,
                                       std::string_view datos) {
  std::string id;
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido.");
    id = kError;
  } else {
    id = IdEtiqueta(TSeccion::Funciones, etiqueta);
  }
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  std::string a, b;
  int puntos = -1;
  if (cantidad >= 1) {
    a = p[0].empty() ? std::string(kError) : GetValor(p[0]);
    if (a == kError) detalle_errores_.push_back("Error en linea: " + FormateoNroLinea(n) + " -> El parámetro A no es válido.");
  }
  if (cantidad >= 2) {
    b = p[1];
    int64_t v = 0;
    bool ok = b.size() >= 2 && std::string_view("CDELM").find(b[0]) != std::string_view::npos &&
              EnteroNoNegativoEstricto(std::string_view(b).substr(1), v) && v > 0 && v <= 100000;
    if (ok) puntos = static_cast<int>(v);
    else detalle_errores_.push_back("Error en linea: " + FormateoNroLinea(n) + " -> El parámetro B no es válido.");
  }
  for (int i = 2; i < cantidad; ++i) Error(n, " -> Demasiados parámetros.");
  if (cantidad < 2) Error(n, " -> Faltan parámetros.");
  std::string lista;
  if (datos.empty()) Error(n, " -> Faltan datos función.");
  else lista = SentenciaFunctionDatos(n + 1, upperCase(datos), puntos);
  return id + "," + a + "," + b + "," + lista;
}

std::string TEditor::SentenciaFunctionDatos(int n, std::string_view datos, int cantidad) {
  auto invalido = [&](int i) { Error(n, " -> Parámetro de función " + std::to_string(i) + " inválido."); };
  if (!datos.empty() && datos.back() == '/') invalido(0);
  std::string out;
  int i = 0;
  size_t pos = 0;
  while (pos < datos.size()) {
    ++i;
    size_t barra = datos.find('/', pos);
    std::string_view punto = datos.substr(pos, barra == std::string_view::npos ? std::string_view::npos : barra - pos);
    pos = barra == std::string_view::npos ? datos.size() : barra + 1;
    size_t coma = punto.find(',');
    std::string x = trim(punto.substr(0, coma));
    std::string y = coma == std::string_view::npos ? std::string() : trim(punto.substr(coma + 1));
    bool ok = !y.empty() && EsNumerico(x) && NumeroLegible(x);
    if (!y.empty()) {
      if (EsNumerico(y)) {
        if (!NumeroLegible(y)) ok = false;
      } else if (int b = Etiquetas().GetNroBloque(y); b > 0) {
        y = std::to_string(b);
      } else {
        y = ConvertirSNA(y);
        if (y == kError || y.empty()) ok = false;
      }
    }
    if (!ok) invalido(i);
    if (!out.empty()) out += '/';
    out += x + "," + y;
  }
  if (cantidad > 0 && i != cantidad) Error(n, i < cantidad ? " -> Faltan puntos de función." : " -> Sobran puntos de función.");
  return out;
}

std::string TEditor::SentenciaInitial(int n, std::string_view campo) {
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  std::string destino, valor;
  bool conValor = false;
  if (cantidad >= 1) {
    const std::string& a = p[0];
    std::string tipo, referencia;
    bool error = false;
    if (size_t d = a.find('$'); d != std::string::npos) {
      tipo = a.substr(0, d);
      std::string nombre = a.substr(d + 1);
      if (tipo == "X" || tipo == "LS") {
        if (nombre.empty()) error = true;
        else {
          TSeccion kind = tipo == "X" ? TSeccion::Savevalues : TSeccion::LogicSwitchs;
          int k = Lista(kind).GetIdEntidad(nombre);
          if (k == 0) k = Registrar(kind, nombre);
          referencia = k == 0 ? std::string(kError) : std::to_string(-k);
        }
      } else if (tipo == "MX") {
        size_t abre = nombre.find('(');
        if (abre == std::string::npos) {
          ErrorIndice(n, " Parámetro", 1, " -> faltan las coordenadas");
          destino = kError;
        } else {
          std::string matriz = nombre.substr(0, abre);
          int k = matriz.empty() ? 0 : Lista(TSeccion::Matrixs).GetIdEntidad(matriz);
          if (k == 0 && !matriz.empty()) k = Registrar(TSeccion::Matrixs, matriz);
          if (k == 0) error = true;
          referencia = std::to_string(-k) + nombre.substr(abre);
        }
      }
    } else {
      size_t c = 0;
      while (c < a.size() && !(a[c] >= '0' && a[c] <= '9')) ++c;
      tipo = a.substr(0, c);
      referencia = a.substr(c);
      if (referencia.empty()) error = true;
      if (tipo == "MX" && referencia.find('(') == std::string::npos) {
        ErrorIndice(n, " Parámetro", 1, " -> faltan las coordenadas");
        destino = kError;
      }
    }
    if (destino.empty()) {
      if (tipo != "X" && tipo != "LS" && tipo != "MX") {
        ErrorIndice(n, " parametro: ", 1, " -> El parámetro A debe comenzar con X, LS o MX.");
        destino = kError;
      } else if (error || !ReferenciaInicial(tipo, referencia)) {
        ErrorIndice(n, " parametro: ", 1, " -> El parámetro A no es válido");
        destino = kError;
      } else {
        destino = tipo + referencia;
      }
    }
  }
  if (cantidad >= 2) {
    if (EsNumerico(p[1]) && ConstanteValida(p[1])) {
      valor = p[1];
      conValor = true;
    } else {
      const std::string motivo = MotivoFueraDeRango(p[1]);
      ErrorIndice(n, " parametro: ", 2,
                  motivo.empty() ? std::string(" -> El parámetro B debe ser numérico.")
                                 : " -> El parámetro B no es válido" + motivo);
    }
  }
  for (int i = 2; i < cantidad; ++i) Error(n, " -> Demasiados parámetros.");
  if (cantidad == 0) Error(n, " -> Faltan parámetros.");
  return conValor ? destino + "," + valor : destino;
}

std::string TEditor::SentenciaMatrix(int n, const std::string& etiqueta, std::string_view campo) {
  std::string id;
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido.");
    id = kError;
  } else {
    id = IdEtiqueta(TSeccion::Matrixs, etiqueta);
  }
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  std::string campos[3];
  int64_t dim[3] = {0, 0, 0};
  bool dimOk = true;
  for (int i = 0; i < cantidad && i < 3; ++i) {
    if (i == 0) {
      if (!p[0].empty()) {
        ErrorIndice(n, " Parámetro ", 1, " -> El parámetro A debe ser nulo.");
        campos[0] = kError;
      }
      continue;
    }
    if (EnteroNoNegativoEstricto(p[i], dim[i])) {
      campos[i] = p[i];
    } else {
      ErrorIndice(n, " Parámetro ", i + 1, " -> El parámetro " + Letra(i + 1) + " debe ser entero positivo.");
      campos[i] = kError;
      dimOk = false;
    }
  }
  for (int i = 3; i < cantidad; ++i) Error(n, " -> Demasiados parámetros");
  if (cantidad < 3) Error(n, " -> Faltan parámetros.");
  // The size limit is only judged on a program that is clean so far.
  else if (detalle_errores_.empty() && dimOk && dim[1] != 0 && dim[2] > 8191 / dim[1])
    Error(n, " -> El tamaño de la matriz excede el límite de 8191 entradas");
  return id + "," + campos[0] + "," + campos[1] + "," + campos[2];
}

std::string TEditor::SentenciaQTable(int n, const std::string& etiqueta, std::string_view campo) {
  std::string id;
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido");
    id = kError;
  } else {
    id = IdEtiqueta(TSeccion::QTables, etiqueta);
  }
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  std::string out = id;
  for (int i = 0; i < cantidad && i < 4; ++i) {
    std::string f;
    if (i == 0) {
      if (p[0].empty()) {
        ErrorIndice(n, " Parámetro ", 1, " -> El parámetro A no debe ser nulo");
        f = kError;
      } else if (p[0][0] >= '0' && p[0][0] <= '9') {
        f = Numero32(p[0]) ? p[0] : std::string(kError);
        if (f == kError) ErrorIndice(n, " Parámetro ", 1, " -> El parámetro A no es válido");
      } else {
        f = IdEtiqueta(TSeccion::Queues, p[0]);
      }
    } else {
      int64_t v = 0;
      if (!EnteroNoNegativoEstricto(p[i], v)) {
        ErrorIndice(n, " Parámetro ", i + 1, " -> El parámetro " + Letra(i + 1) + " debe ser entero positivo.");
        f = kError;
      } else if (!DentroDelLimiteDeTabla(n, i, v)) {
        f = kError;
      } else {
        f = p[i];
      }
    }
    out += "," + f;
  }
  for (int i = 4; i < cantidad; ++i) Error(n, " -> Demasiados parámetros");
  if (cantidad < 4) Error(n, " -> Faltan parámetros");
  return out;
}

std::string TEditor::SentenciaStorage(int n, const std::string& etiqueta, std::string_view campo) {
  std::string id;
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido.");
    id = etiqueta;
  } else {
    id = IdEtiqueta(TSeccion::Storages, etiqueta);
  }
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  std::string a;
  if (cantidad >= 1) {
    a = p[0];
    int64_t v = 0;
    if (!EsNumerico(a)) Error(n, " -> El parámetro A debe ser numérico.");
    else if (!EnteroNoNegativo(a, v) || v > std::numeric_limits<int32_t>::max())
      Error(n, " -> El parámetro A debe ser entero positivo.");
  }
  for (int i = 1; i < cantidad; ++i) Error(n, " -> Demasiados parámetros");
  if (cantidad == 0) Error(n, " -> Faltan parámetros.");
  return id + "," + a;
}

std::string TEditor::SentenciaTable(int n, const std::string& etiqueta, std::string_view campo) {
  std::string id;
  if (!IdentificadorValido(etiqueta)) {
    Error(n, " -> Identificador inválido");
    id = kError;
  } else {
    id = IdEtiqueta(TSeccion::Tables, etiqueta);
  }
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  std::string out = id;
  for (int i = 0; i < cantidad && i < 4; ++i) {
    std::string f;
    const std::string& op = p[i];
    if (i == 0) {
      if (op.empty()) {
        ErrorIndice(n, " parametro: ", 1, " -> El parámetro no debe ser nulo");
        f = kError;
      } else {
        f = GetValor(op);
        if (f == kError) Error(n, " -> El parámetro A no es válido");
      }
    } else if (i == 1 && !EsNumerico(op)) {
      int e = Lista(TSeccion::Equs).GetIdEntidad(op);
      if (e > 0 && !op.empty()) {
        f = "SNA_EQU " + std::to_string(-e);
      } else {
        ErrorIndice(n, " Parámetro ", 2, " -> El parámetro B no es válido");
        f = kError;
      }
    } else {
      int64_t v = 0;
      if (!EnteroNoNegativoEstricto(op, v)) {
        ErrorIndice(n, " Parámetro ", i + 1, " -> El parámetro " + Letra(i + 1) + " debe ser entero positivo");
        f = kError;
      } else if (!DentroDelLimiteDeTabla(n, i, v)) {
        f = kError;
      } else {
        f = op;
      }
    }
    out += "," + f;
  }
  for (int i = 4; i < cantidad; ++i) Error(n, " -> Demasiados parámetros");
  if (cantidad < 4) Error(n, " -> Faltan parámetros");
  return out;
}

bool TEditor::DentroDelLimiteDeTabla(int n, int indice, int64_t valor) {
  const int64_t maximo = kMaximoOperandoTabla[indice];
  if (valor <= maximo) return true;
  std::string sufijo = " -> El parámetro " + Letra(indice + 1) + " excede el límite de " + std::to_string(maximo);
  if (maximo == kMaximoClases) sufijo += " clases";
  ErrorIndice(n, " Parámetro ", indice + 1, sufijo);
  return false;
}

bool TEditor::SentenciaStart(int n, std::string_view campo, TControl& control) {
  TOperandos p = Parametros(campo);
  int cantidad = CantidadOperandos(p);
  bool ok = cantidad >= 1;
  if (cantidad >= 1) {
    int64_t v = 0;
    if (!EsNumerico(p[0])) {
      Error(n, " -> El parámetro A debe ser numérico.");
      ok = false;
    } else if (!EnteroNoNegativo(p[0], v) || v > std::numeric_limits<int32_t>::max()) {
      Error(n, " -> El parámetro A debe ser entero positivo.");
      ok = false;
    } else {
      control = {TControl::Start, static_cast<int32_t>(v), true, n};
    }
  }
  // B: NP (no printout) runs without writing the report; empty is the default.
  if (cantidad >= 2) {
    if (p[1] == "NP") {
      control.reporte = false;
    } else if (!p[1].empty()) {
      Error(n, " -> El parámetro B debe ser NP o nulo.");
      ok = false;
    }
  }
  for (int i = 2; i < cantidad; ++i) Error(n, " -> Demasiados parámetros");
  if (cantidad == 0) Error(n, " -> Faltan parámetros.");
  return ok && cantidad <= 2;
}

bool TEditor::SentenciaRmult(int n, std::string_view campo, TControl& control) {
  // The engine has one generator: the first operand seeds it, the others
  // (the seeds of further generators elsewhere) are accepted and unused.
  std::string_view semilla = Recortar(campo.substr(0, campo.find(',')));
  if (semilla.empty() || !TodoDigitos(semilla) || semilla.size() > 9) {
    Error(n, " -> El parámetro A debe ser entero positivo.");
    return false;
  }
  int64_t v = 0;
  EnteroNoNegativo(semilla, v);
  control = {TControl::Rmult, static_cast<int32_t>(v), true, n};
  return true;
}

bool TEditor::SinOperandos(int n, std::string_view campo) {
  const int cantidad = CantidadOperandos(Parametros(campo));
  for (int i = 0; i < cantidad; ++i) Error(n, " -> Demasiados parámetros");
  return cantidad == 0;
}

}  // namespace kavrel
