// TEditor: operand tests, the operand split, entity references and the
// translation of source SNAs into the compiled notation.
#include "simulator/compiler/editor.h"

#include <fmt/format.h>

#include <charconv>

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {

// Text the translators return instead of a compiled operand when an operand cannot be translated.
// Callers such as the matrix coordinate step compare against it before building a result.
constexpr const char* kError = "@error@";

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// An empty text does not count as all digits, so an empty argument never passes as a number.
bool TodoDigitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!EsDigito(c)) return false;
  return true;
}

// Returns the size of the text when it has no digit, so substr(0, result) gives the whole text.
// For example, "QUEUE" gives 5 and "Q12" gives 1.
size_t PrimerDigito(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (EsDigito(s[i])) return i;
  return s.size();
}

// Which name list an entity SNA numbers its named argument in; -1 for SNAs
// whose argument is no listed entity.
int SeccionDeSna(int sna) {
  switch (PalabraSna(sna).entidad) {
    case TEntidadSna::BVariable: return static_cast<int>(TSeccion::BVariables);
    case TEntidadSna::UserChain: return static_cast<int>(TSeccion::UserChains);
    case TEntidadSna::Facility: return static_cast<int>(TSeccion::Facilitys);
    case TEntidadSna::Funcion: return static_cast<int>(TSeccion::Funciones);
    case TEntidadSna::Grupo: return static_cast<int>(TSeccion::Grupos);
    case TEntidadSna::LogicSwitch: return static_cast<int>(TSeccion::LogicSwitchs);
    case TEntidadSna::Parametro: return static_cast<int>(TSeccion::Parametros);
    case TEntidadSna::Queue: return static_cast<int>(TSeccion::Queues);
    case TEntidadSna::Storage: return static_cast<int>(TSeccion::Storages);
    case TEntidadSna::Table: return static_cast<int>(TSeccion::Tables);
    case TEntidadSna::Variable: return static_cast<int>(TSeccion::Variables);
    case TEntidadSna::Savevalue: return static_cast<int>(TSeccion::Savevalues);
    case TEntidadSna::Matrix:  // its coordinates are translated apart
    case TEntidadSna::Bloque:
    case TEntidadSna::Ninguna: return -1;
  }
  // Reached only if entidad holds a value outside the enumerators listed above.
  return -1;
}

// What an entity of each name list is called in a message, with its article.
// Same order as TSeccion.
constexpr std::string_view kEntidadEnMensaje[kCantidadSecciones] = {
    "la variable booleana", "el EQU",       "la facility", "la función",   "el grupo",       "el logic switch",
    "la matriz",            "el parámetro", "la QTABLE",   "la cola",      "el savevalue",   "el storage",
    "la tabla",             "el grupo",     "la user chain", "la variable"};

// The SNA as the compiled text writes it, with the blank before its argument
// ("SNA_AC1 " for the clock code AC).
std::string PrefijoSna(int sna) { return "SNA_" + std::string(PalabraSna(sna).compilado) + " "; }

}  // namespace

// Accepts any mix of digits, '-' and '.', so "1-2" or "." pass here. ConstanteValida decides
// whether the text is really a number.
bool TEditor::EsNumerico(std::string_view texto) {
  if (texto.empty()) return false;
  for (char c : texto)
    if (!EsDigito(c) && c != '-' && c != '.') return false;
  return true;
}

// The whole text must parse as a double and fall within EnRango32. "12" passes, while "12a" fails
// because ptr stops short of fin.
bool TEditor::ConstanteValida(std::string_view s) {
  double v = 0;
  const char* fin = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc() && ptr == fin && EnRango32(v);
}

// Returns a message suffix only for text that looks numeric, parses completely and is out of
// range. In every other case it returns empty, so a caller can append the result unconditionally.
// For example, "3000000000" passes EsNumerico, fails ConstanteValida and parses to fin, so it gets
// the message.
std::string TEditor::MotivoFueraDeRango(std::string_view s) {
  if (!EsNumerico(s) || ConstanteValida(s)) return {};
  double v = 0;
  const char* fin = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), fin, v);
  if (ptr != fin || (ec != std::errc() && ec != std::errc::result_out_of_range)) return {};  // not a number at all
  return ": el número excede el rango de -2147483648 a 2147483647";
}

// A label is either all digits or does not start with a digit. "12" and "A1" pass, while "1A"
// fails.
bool TEditor::IdentificadorValido(std::string_view etiqueta) {
  if (etiqueta.empty()) return false;
  return TodoDigitos(etiqueta) || !EsDigito(etiqueta[0]);
}

// A text starting with a digit passes only as a pure number, and only when numericoPermitido is
// set. Otherwise the name needs three or more letters or underscores, with digits allowed only
// from the fourth character on. "ZONA1" passes, "AB1" fails because its digit is at index 2, and
// "AB" is too short.
bool TEditor::NombreValido(std::string_view texto, bool numericoPermitido) {
  if (texto.empty()) return false;
  if (EsDigito(texto[0])) return numericoPermitido && TodoDigitos(texto);
  if (texto.size() < 3) return false;
  for (size_t i = 0; i < texto.size(); ++i) {
    char c = texto[i];
    bool ok = EsLetra(c) || c == '_' || (i >= 3 && EsDigito(c));
    if (!ok) return false;
  }
  return true;
}

// The text must be quoted with no inner quote. `""` passes, since its interior is empty.
bool TEditor::StringValido(std::string_view texto) {
  return texto.size() >= 2 && texto.front() == '"' && texto.back() == '"' &&
         texto.substr(1, texto.size() - 2).find('"') == std::string_view::npos;
}

// Splits the field at commas outside double quotes into the fixed array p. For example, `a, "x,y"
// ,b` gives "A", `"x,y"` and "B". An empty piece between two commas is stored as "", which counts
// as an operand.
TOperandos TEditor::Parametros(std::string_view campo) {
  TOperandos p;
  // "#" marks an unused slot. CantidadOperandos counts up to the first one.
  p.fill("#");
  // Upper-cases outside double quotes: file names and message texts keep their case.
  auto limpiar = [](std::string_view s) {
    std::string out = trim(s);
    bool comillas = false;
    for (char& c : out) {
      if (c == '"') comillas = !comillas;
      else if (!comillas && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  };
  auto comaFuera = [](std::string_view s) {
    bool comillas = false;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '"') comillas = !comillas;
      else if (s[i] == ',' && !comillas) return i;
    }
    return std::string_view::npos;
  };
  std::string_view resto = Recortar(campo);
  size_t i = 0;
  bool demasiados = false;
  while (!resto.empty()) {
    size_t coma = comaFuera(resto);
    std::string operando;
    if (coma == std::string_view::npos) {
      operando = limpiar(resto);
      resto = std::string_view();
    } else {
      size_t fin = coma;
      // MX$A(1,2) stays one operand.
      size_t abre = resto.find('(');
      if (abre != std::string_view::npos && abre < coma) {
        // If no ')' follows the comma, the cut stays at the comma and the parenthesised text is
        // split.
        size_t cierra = resto.find(')', coma);
        if (cierra != std::string_view::npos) fin = cierra + 1;
      }
      operando = limpiar(resto.substr(0, fin));
      // A trailing comma leaves nothing behind, so "A," yields a single operand.
      resto = fin + 1 < resto.size() ? Recortar(resto.substr(fin + 1)) : std::string_view();
    }
    if (i < p.size()) {
      p[i++] = std::move(operando);
    } else {
      demasiados = true;  // the rest cannot be held; one message says so
      break;
    }
  }
  if (demasiados) Error(lineaMensajes_, " -> Demasiados parámetros");
  return p;
}

// Counts the leading filled slots, which matches the number of operands Parametros stored.
int TEditor::CantidadOperandos(const TOperandos& p) {
  int n = 0;
  while (n < static_cast<int>(p.size()) && p[n] != "#") ++n;
  return n;
}

// The code is the text before '$' or, when there is none, before the first digit. A '$' after '('
// belongs to coordinates and is ignored. For example, "Q$COLA" gives "Q", "FN12" gives "FN", and
// "MX5(1,P$X)" cuts at the digit to give "MX". A '*' anywhere in the code means indirect
// addressing and yields kSnaP.
int TEditor::GetTipoSNA(std::string_view operando) const {
  size_t d = operando.find('$');
  size_t p = operando.find('(');
  if (p != std::string_view::npos && d != std::string_view::npos && p < d) d = std::string_view::npos;
  if (d == std::string_view::npos) d = PrimerDigito(operando);
  std::string_view code = operando.substr(0, d);
  if (code.find('*') != std::string_view::npos) return kSnaP;
  return GetTokenSNA(code);
}

// Returns the new number, or 0 when Insertar fails.
int TEditor::Registrar(TSeccion kind, std::string_view nombre) {
  // A name line beginning "//" would read as a section marker.
  if (nombre.substr(0, 2) == "//") {
    Error(lineaMensajes_, " -> Nombre inválido: " + std::string(nombre));
    return 0;
  }
  int k = listas_[static_cast<size_t>(kind)].Insertar(nombre);
  // Numeric and transaction groups share one name space.
  if (k != 0 && kind == TSeccion::Grupos) listas_[static_cast<size_t>(TSeccion::TransactionGroups)].Insertar(nombre);
  if (k != 0 && kind == TSeccion::TransactionGroups) listas_[static_cast<size_t>(TSeccion::Grupos)].Insertar(nombre);
  // listaLlena_ makes each list report only its first failure. Later failures return 0 silently.
  if (k == 0 && !listaLlena_[static_cast<size_t>(kind)]) {
    listaLlena_[static_cast<size_t>(kind)] = true;
    Error(lineaMensajes_, std::string(" -> Demasiados nombres en ") +
                              std::string(kMarcadoresNombres[static_cast<size_t>(kind)].substr(2)) +
                              TEntidades::TextoLimite());
  }
  return k;
}

// Resolution order is: a literal number, then a name already in the list, then (for a non-SNA
// word) an EQU or else a newly registered name, and finally an SNA translation. Listed entities
// are written as the negative of their position, literals as themselves.
std::string TEditor::GetNroEntidad(TSeccion kind, std::string_view op) {
  if (op.empty()) return std::string();
  // "12" is returned as is, while "12a" or an out-of-range number becomes kError.
  if (EsDigito(op[0])) return TodoDigitos(op) && ConstanteValida(op) ? std::string(op) : kError;
  const TEntidades& lista = listas_[static_cast<size_t>(kind)];
  if (int k = lista.GetIdEntidad(op); k > 0) return std::to_string(-k);
  if (GetTipoSNA(op) <= 0) {
    if (int e = Lista(TSeccion::Equs).GetIdEntidad(op); e > 0) return "SNA_EQU " + std::to_string(-e);
    int k = Registrar(kind, op);
    return k == 0 ? kError : std::to_string(-k);
  }
  // A plain word whose letters form an SNA of the operand's own kind (QUEUE Q1)
  // is that SNA, the entity's number read from another entity: almost always
  // a name the writer meant, so the reading is told.
  const size_t d = PrimerDigito(op);
  const bool palabra = op.find_first_of("$*(") == std::string_view::npos && TodoDigitos(op.substr(d));
  if (palabra && SeccionDeSna(GetTipoSNA(op)) == static_cast<int>(kind))
    Warning(fmt::format("Advertencia{} -> \"{}\" se lee como el SNA {} (un valor de {} {}), no como un nombre",
                        FormateoNroLinea(lineaMensajes_), op, op, kEntidadEnMensaje[static_cast<size_t>(kind)],
                        op.substr(d)));
  return ConvertirSNA(op);
}

// Block labels come back as positive block numbers from etiquetas_, unlike the negated numbers of
// listed entities.
std::string TEditor::GetNroBloque(std::string_view op) {
  if (op.empty()) return std::string();
  if (EsDigito(op[0])) return TodoDigitos(op) && ConstanteValida(op) ? std::string(op) : kError;
  if (int b = etiquetas_.GetNroBloque(op); b > 0) return std::to_string(b);
  return ConvertirSNA(op);
}

std::string TEditor::GetValorParametro(std::string_view op) {
  if (op.empty()) return std::string();
  if (EsDigito(op[0])) return ConstanteValida(op) ? std::string(op) : kError;
  if (GetTipoSNA(op) > 0) return ConvertirSNA(op);
  // A word that is not an SNA gives the same empty result as an empty operand.
  return std::string();
}

std::string TEditor::GetValor(std::string_view op) {
  // EsNumerico admits a sign and a point, so "-5" and "2.5" are constants here.
  if (EsNumerico(op)) return ConstanteValida(op) ? std::string(op) : kError;
  return ConvertirSNA(op);
}

// Steps run in this order: block label, indirect rewrite, EQU, SNA code, argument split, the
// matrix form, and then the entity-specific form.
std::string TEditor::ConvertirSNA(std::string_view operando) {
  std::string op = trim(operando);
  if (op.empty()) return std::string();
  // A label match takes precedence, so a label spelled like an SNA translates as its block number.
  if (!EsNumerico(op))
    if (int b = etiquetas_.GetNroBloque(op); b > 0) return std::to_string(b);

  // Indirect addressing: *5, *ZONA, Q*5 (the entity number sits in a parameter).
  std::string indirecto;
  size_t estrella = op.find('*');
  size_t abre = op.find('(');
  // "*5" becomes "P5" and "*ZONA" becomes "P$ZONA".
  if (estrella == 0) {
    std::string resto = op.substr(1);
    op = (EsNumerico(resto) ? "P" : "P$") + resto;
  } else if (estrella != std::string::npos && (abre == std::string::npos || estrella < abre)) {
    const int codigo = GetTokenSNA(op.substr(0, estrella));
    if (codigo < 1) return kError;
    // The engine's word for the code: a clock or count read indirectly
    // (AC*5) is still that clock, whose argument the engine ignores.
    indirecto = PrefijoSna(codigo);
    std::string resto = op.substr(estrella + 1);
    op = (EsNumerico(resto) ? "P" : "P$") + resto;
  }

  // Only direct operands are looked up as EQUs.
  if (int e = Lista(TSeccion::Equs).GetIdEntidad(op); e > 0 && indirecto.empty()) return "SNA_EQU " + std::to_string(-e);

  int sna = GetTipoSNA(op);
  if (sna < 1) return kError;

  size_t dolar = op.find('$');
  abre = op.find('(');
  // The operand is named only when its '$' comes before any '('. "FN$COSTO" gives the argument
  // "COSTO", while "FN12" gives "12".
  bool nombrado = dolar != std::string::npos && !(abre != std::string::npos && abre < dolar);
  size_t corte = nombrado ? dolar : PrimerDigito(op);
  std::string argumento = nombrado ? op.substr(dolar + 1) : op.substr(corte);

  // The operand must end in "(row,column)". For example, "MX$TAB(1,P$X)" becomes "SNA_MX", the
  // negated number of TAB, "1" and the translation of P$X, separated by blanks.
  if (sna == kSnaMX) {
    size_t a = op.find('(');
    if (a == std::string::npos) return kError;
    size_t coma = op.find(',', a);
    if (coma == std::string::npos) return kError;
    size_t c = op.find(')', coma);
    if (c == std::string::npos || c + 1 != op.size()) return kError;
    std::string matriz = nombrado ? op.substr(dolar + 1, a - dolar - 1) : op.substr(corte, a - corte);
    matriz = trim(matriz);
    std::string fila = trim(std::string_view(op).substr(a + 1, coma - a - 1));
    std::string columna = trim(std::string_view(op).substr(coma + 1, c - coma - 1));
    if (matriz.empty() || fila.empty() || columna.empty()) return kError;
    if (nombrado) {
      int k = Lista(TSeccion::Matrixs).GetIdEntidad(matriz);
      // An unknown matrix name is registered rather than rejected.
      if (k == 0) k = Registrar(TSeccion::Matrixs, matriz);
      if (k == 0) return kError;
      matriz = std::to_string(-k);
    } else if (!TodoDigitos(matriz) || !ConstanteValida(matriz)) {
      return kError;
    }
    // Coordinates are numbers or simple SNAs; a matrix inside a coordinate
    // cannot be held by the engine's operand.
    auto coordenada = [&](const std::string& t) -> std::string {
      if (EsNumerico(t)) return ConstanteValida(t) ? t : kError;
      if (t.find('(') != std::string::npos) return kError;
      return ConvertirSNA(t);
    };
    fila = coordenada(fila);
    columna = coordenada(columna);
    if (fila == kError || columna == kError || fila.empty() || columna.empty()) return kError;
    return indirecto + "SNA_MX " + matriz + " " + fila + " " + columna;
  }

  // Only a matrix carries coordinates.
  if (op.find('(') != std::string::npos) return kError;
  // A named argument needs a full name, so "Q$AB" fails as too short. A numbered argument may be
  // all digits.
  if (!argumento.empty() && !NombreValido(argumento, !nombrado)) return kError;
  // A numbered argument must also fit the 32-bit range, so "Q3000000000" fails.
  if (!nombrado && TodoDigitos(argumento) && !ConstanteValida(argumento)) return kError;

  // PR ignores any numbered argument, so "PR5" also yields "SNA_PR 0".
  if (sna == kSnaPR) return nombrado ? kError : "SNA_PR 0";
  // Every other SNA needs an argument, so a bare code such as "Q" fails.
  if (argumento.empty()) return kError;

  std::string resultado;
  // A named argument is looked up in the list of the SNA's entity, registered if absent, and
  // replaced by its negated number.
  if (int seccion = SeccionDeSna(sna); seccion >= 0) {
    if (nombrado) {
      TSeccion kind = static_cast<TSeccion>(seccion);
      int k = Lista(kind).GetIdEntidad(argumento);
      if (k == 0) k = Registrar(kind, argumento);
      if (k == 0) return kError;
      argumento = std::to_string(-k);
    }
    resultado = PrefijoSna(sna) + argumento;
  } else if (sna == kSnaRN) {
    if (nombrado) return kError;
    resultado = "SNA_RN " + argumento;
  } else if (PalabraSna(sna).entidad == TEntidadSna::Bloque) {
    if (nombrado) {
      if (Lista(TSeccion::Equs).GetIdEntidad(argumento) > 0) {
        argumento = std::to_string(Lista(TSeccion::Equs).GetValorEntidad(argumento));
      } else if (int b = etiquetas_.GetNroBloque(argumento); b > 0) {
        argumento = std::to_string(b);
      } else {
        return kError;
      }
    }
    resultado = PrefijoSna(sna) + argumento;
  } else {
    // Clock and count SNAs (AC1, C1, M1, TG1, XN1, Z1) have no named form.
    if (nombrado) return kError;
    resultado = PrefijoSna(sna) + argumento;
  }
  return trim(indirecto + resultado);
}

}  // namespace kavrel
