/*
 * Reads back the compiled program text that the writer lays out, line by line, and stops at the
 * first fault. Leer walks the sixteen name sections, then the statement records up to "//BLOQUES",
 * then treats every later line as a block record. LeerSentencia and LeerBloque cut each record at
 * its commas, with special cases for fields that hold commas of their own. Fallar records the
 * reason and the missing marker's index and answers false, so each step can simply return it.
 */
#include "simulator/compiler/compiled_program_reader.h"

#include <charconv>

#include "common/text_utils.h"

namespace kavrel {

namespace {

// Blanks at either end are allowed, but the rest must parse whole: " 12 " gives 12, while "12a",
// "" and a value out of int range fail.
bool LeerEntero(std::string_view texto, int& valor) {
  std::string limpio = trim(texto);
  if (limpio.empty()) return false;
  const char* fin = limpio.data() + limpio.size();
  auto [ptr, ec] = std::from_chars(limpio.data(), fin, valor);
  return ec == std::errc() && ptr == fin;
}

// n commas give n+1 fields, so an empty text gives one empty field.
std::vector<std::string> DividirComas(std::string_view texto) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    size_t coma = texto.find(',', pos);
    if (coma == std::string_view::npos) {
      out.emplace_back(texto.substr(pos));
      return out;
    }
    out.emplace_back(texto.substr(pos, coma - pos));
    pos = coma + 1;
  }
}

// Fields each known statement carries after its name; -1 leaves the count open.
int CamposEsperados(std::string_view nombre) {
  if (nombre == "BVARIABLE" || nombre == "EQU" || nombre == "VARIABLE" || nombre == "FVARIABLE" ||
      nombre == "STORAGE")
    return 2;
  if (nombre == "MATRIX" || nombre == "FUNCTION") return 4;
  if (nombre == "QTABLE" || nombre == "TABLE") return 5;
  return -1;
}

}  // namespace

std::vector<std::string> DividirOperandos(std::string_view operandos) {
  // Without this check, DividirComas would answer one empty operand for "".
  if (operandos.empty()) return {};
  return DividirComas(operandos);
}

bool TCompiledProgramReader::Fallar(int marcador, std::string texto) {
  marcadorFaltante_ = marcador;
  error_ = std::move(texto);
  return false;
}

bool TCompiledProgramReader::Leer(const std::vector<std::string>& lineas) {
  // Everything read by an earlier call is cleared, so one reader can load several programs.
  for (auto& lista : nombres_) lista.clear();
  sentencias_.clear();
  bloques_.clear();
  error_.clear();
  marcadorFaltante_ = -1;

  size_t i = 0;
  if (lineas.empty() || trim(lineas[0]) != kMarcadoresNombres[0]) return Fallar(0, std::string(kErroresMarcador[0]));
  ++i;
  // Each section runs up to the next section's marker; the last name section
  // runs up to "//SENTENCIAS".
  for (int s = 0; s < kCantidadSecciones; ++s) {
    std::string_view siguiente = s + 1 < kCantidadSecciones ? kMarcadoresNombres[s + 1] : kMarcadorSentencias;
    for (;;) {
      // When the lines run out, the next marker is the missing one: index s+1, which is
      // "//SENTENCIAS" when s is the last name section.
      if (i >= lineas.size()) return Fallar(s + 1, std::string(kErroresMarcador[s + 1]));
      std::string linea = trim(lineas[i++]);
      if (linea == siguiente) break;
      if (!linea.empty()) nombres_[s].push_back(std::move(linea));
    }
  }
  for (;;) {
    if (i >= lineas.size()) return Fallar(kCantidadSecciones + 1, std::string(kErroresMarcador[kCantidadSecciones + 1]));
    std::string linea = trim(lineas[i++]);
    if (linea == kMarcadorBloques) break;
    // The block section needs no closing marker: it runs to the last line.
    if (!linea.empty() && !LeerSentencia(linea)) return false;
  }
  for (; i < lineas.size(); ++i) {
    std::string linea = trim(lineas[i]);
    if (!linea.empty() && !LeerBloque(linea)) return false;
  }
  return true;
}

bool TCompiledProgramReader::LeerSentencia(const std::string& linea) {
  auto invalido = [&] { return Fallar(-1, "ERROR EN ARCHIVO COMPILADO. SENTENCIA INVALIDA: " + linea); };
  size_t c1 = linea.find(',');
  TRegistroSentencia r;
  if (c1 == std::string::npos || !LeerEntero(std::string_view(linea).substr(0, c1), r.linea)) return invalido();
  size_t c2 = linea.find(',', c1 + 1);
  // With no second comma the name runs to the end of the line and there are no fields.
  r.nombre = linea.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
  if (r.nombre.empty()) return invalido();
  std::string_view resto = c2 == std::string::npos ? std::string_view() : std::string_view(linea).substr(c2 + 1);

  if (r.nombre == "FUNCTION") {
    // id, A, B, then the points, which hold commas of their own.
    size_t pos = 0;
    // "1,A,B,p1,p2" gives "1", "A", "B" and "p1,p2"; fewer than three commas is invalid.
    for (int k = 0; k < 3; ++k) {
      size_t coma = resto.find(',', pos);
      if (coma == std::string_view::npos) return invalido();
      r.campos.emplace_back(resto.substr(pos, coma - pos));
      pos = coma + 1;
    }
    r.campos.emplace_back(resto.substr(pos));
  } else if (r.nombre == "INITIAL") {
    // An MX target holds "(row,column)"; the value, if any, follows it.
    size_t desde = 0;
    size_t abre = resto.find('(');
    size_t coma0 = resto.find(',');
    // Only a "(" before the first comma is an MX target: in "MX1(2,3),5" the search starts at ")",
    // giving fields "MX1(2,3)" and "5" rather than splitting inside the parentheses.
    if (abre != std::string_view::npos && (coma0 == std::string_view::npos || abre < coma0)) {
      size_t cierra = resto.find(')', abre);
      if (cierra == std::string_view::npos) return invalido();
      desde = cierra;
    }
    size_t coma = resto.find(',', desde);
    if (coma == std::string_view::npos) {
      r.campos.emplace_back(resto);
    } else {
      r.campos.emplace_back(resto.substr(0, coma));
      r.campos.emplace_back(resto.substr(coma + 1));
    }
    // An empty target, or a value that still holds a comma (as in "X,5,6"), is rejected.
    if (r.campos[0].empty() || r.campos.size() > 2 || (r.campos.size() == 2 && r.campos[1].find(',') != std::string::npos))
      return invalido();
  } else if (c2 != std::string::npos) {
    r.campos = DividirComas(resto);
  }
  int esperados = CamposEsperados(r.nombre);
  // Names with no fixed count (-1) take any number of fields.
  if (esperados >= 0 && static_cast<int>(r.campos.size()) != esperados) return invalido();
  sentencias_.push_back(std::move(r));
  return true;
}

bool TCompiledProgramReader::LeerBloque(const std::string& linea) {
  auto invalido = [&] { return Fallar(-1, "ERROR EN ARCHIVO COMPILADO. BLOQUE INVALIDO: " + linea); };
  TRegistroBloque r;
  size_t c1 = linea.find(',');
  if (c1 == std::string::npos || !LeerEntero(std::string_view(linea).substr(0, c1), r.linea)) return invalido();
  size_t c2 = linea.find(',', c1 + 1);
  // A block number is required and must be followed by a comma: "12,3" alone is invalid.
  if (!LeerEntero(std::string_view(linea).substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1),
                  r.numero) ||
      c2 == std::string::npos)
    return invalido();
  size_t c3 = linea.find(',', c2 + 1);
  if (c3 == std::string::npos) {
    r.nombre = linea.substr(c2 + 1);
  } else {
    r.nombre = linea.substr(c2 + 1, c3 - c2 - 1);
    // A quoted slot (MSGBOX and WRITE texts) may hold commas.
    size_t desde = c3 + 1;
    if (desde < linea.size() && linea[desde] == '"') {
      size_t cierra = linea.find('"', desde + 1);
      // With no closing quote, the slot ends at the first comma as usual; "5,2,WRITE,\"a,b\",X"
      // gives slot "\"a,b\"" and operands "X".
      if (cierra != std::string::npos) desde = cierra;
    }
    size_t c4 = linea.find(',', desde);
    if (c4 == std::string::npos) {
      r.slot = linea.substr(c3 + 1);
    } else {
      r.slot = linea.substr(c3 + 1, c4 - c3 - 1);
      r.operandos = trim(std::string_view(linea).substr(c4 + 1));
    }
  }
  // A record such as "5,2,,X" has an empty name and is rejected.
  if (r.nombre.empty()) return invalido();
  bloques_.push_back(std::move(r));
  return true;
}

}  // namespace kavrel
