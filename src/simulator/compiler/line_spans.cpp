/*
 * Splits one source line into label, keyword, operand and comment spans without compiling it,
 * using the block and statement vocabulary to decide which word is the keyword. LineSpans first
 * finds where the comment starts with InicioComentario, then works only on the code before it.
 */
#include "simulator/compiler/line_spans.h"

#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {

bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SaltarBlancos(std::string_view s, std::size_t p) {
  while (p < s.size() && Blanco(s[p])) ++p;
  return p;
}

std::size_t FinDePalabra(std::string_view s, std::size_t p) {
  while (p < s.size() && !Blanco(s[p])) ++p;
  return p;
}

// A word is a keyword when it names a source block or a statement.
bool EsPalabraClave(std::string_view w) { return GetBloqueID(w) > 0 || GetSentenciaID(w) > 0; }

}  // namespace

std::size_t InicioComentario(std::string_view linea) {
  // Each double quote toggles the quoted state, so in "a;b" ;c the comment starts at the second
  // semicolon; an unclosed quote hides every later semicolon.
  bool comillas = false;
  for (std::size_t p = 0; p < linea.size(); ++p) {
    if (linea[p] == '"') comillas = !comillas;
    else if (linea[p] == ';' && !comillas) return p;
  }
  return linea.size();
}

std::vector<TLineSpan> LineSpans(std::string_view linea) {
  std::vector<TLineSpan> out;
  const std::size_t inicio = SaltarBlancos(linea, 0);
  if (inicio == linea.size()) return out;
  if (linea[inicio] == '*' || linea[inicio] == ';') {
    out.push_back({TSpanKind::Comment, inicio, linea.size() - inicio});
    return out;
  }
  const std::size_t comentario = InicioComentario(linea);
  const std::string_view codigo = linea.substr(0, comentario);
  // Empty ranges are dropped, so a bare keyword yields no operand span.
  const auto agregar = [&out](TSpanKind k, std::size_t a, std::size_t b) {
    if (b > a) out.push_back({k, a, b - a});
  };
  // Operands run from `p` to the last non-blank before the comment.
  const auto operandos = [&](std::size_t p) {
    std::size_t fin = codigo.size();
    while (fin > p && Blanco(codigo[fin - 1])) --fin;
    agregar(TSpanKind::Operands, SaltarBlancos(codigo, p), fin);
  };
  const std::size_t fin1 = FinDePalabra(codigo, inicio);
  if (EsPalabraClave(codigo.substr(inicio, fin1 - inicio))) {
    agregar(TSpanKind::Keyword, inicio, fin1);
    operandos(fin1);
  } else {
    const std::size_t inicio2 = SaltarBlancos(codigo, fin1);
    const std::size_t fin2 = FinDePalabra(codigo, inicio2);
    // A line of one word has an empty second word and falls to the all-operands case.
    if (fin2 > inicio2 && EsPalabraClave(codigo.substr(inicio2, fin2 - inicio2))) {
      agregar(TSpanKind::Label, inicio, fin1);
      agregar(TSpanKind::Keyword, inicio2, fin2);
      operandos(fin2);
    } else {
      operandos(inicio);
    }
  }
  // For LOOP ADVANCE 5 ;wait, when ADVANCE names a block, the spans as start and length are Label
  // (0,4), Keyword (5,7), Operands (13,1) and Comment (15,5).
  agregar(TSpanKind::Comment, comentario, linea.size());
  return out;
}

}  // namespace kavrel
