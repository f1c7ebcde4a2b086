#include "simulator/engine/entities/variable.h"

#include <charconv>
#include <cmath>

namespace kavrel {

namespace {

// More operands than this are read as text.
constexpr int kMaxOperandosCompilados = 32;

// Fifteen significant digits, as %.15g writes them.
char* EscribirValor(double v, char (&buf)[64]) {
  return std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
}

// The value its written text reads back as; false where that text would not
// read as one operand whatever surrounds it ("-0" goes unbracketed, "inf" is
// no number).
bool LeidoComoTexto(double v, double& leido) {
  if (!std::isfinite(v) || (v == 0 && std::signbit(v))) return false;
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {  // whole and of at most fifteen digits: written exactly
    leido = v;
    return true;
  }
  char buf[64];
  const char* fin = EscribirValor(v, buf);
  const auto [ptr, ec] = std::from_chars(buf, fin, leido);
  return ec == std::errc() && ptr == fin;
}

}  // namespace

std::vector<TTrozoExpresion> PartirExpresion(std::string_view e) {
  std::vector<TTrozoExpresion> trozos;
  size_t desde = 0;
  for (;;) {
    const size_t a = e.find('[', desde);
    const size_t b = a == std::string_view::npos ? a : e.find(']', a);
    if (b == std::string_view::npos) break;
    TTrozoExpresion& t = trozos.emplace_back();
    t.texto = e.substr(desde, a - desde);
    t.con_valor = true;
    t.valor.InsertarParametro(e.substr(a + 1, b - a - 1));
    desde = b + 1;
  }
  if (desde < e.size() || trozos.empty()) trozos.push_back({std::string(e.substr(desde)), false, {}});
  return trozos;
}

void EscribirExpresion(const std::vector<TTrozoExpresion>& trozos, const double* valores, std::string& e) {
  e.clear();
  for (const TTrozoExpresion& t : trozos) {
    e += t.texto;
    if (!t.con_valor) continue;
    const double v = *valores++;
    // A negative value goes in brackets: a function's argument and the
    // operand after an operator may not begin with a sign ("ABS-3" does not
    // parse).
    char buf[64];
    const char* fin = EscribirValor(v, buf);
    if (v < 0) e += '(';
    e.append(static_cast<const char*>(buf), fin);
    if (v < 0) e += ')';
  }
}

TCompiledExpression CompilarExpresion(const std::vector<TTrozoExpresion>& trozos, bool entero) {
  std::string formula;
  int operandos = 0;
  for (const TTrozoExpresion& t : trozos) {
    if (t.texto.find('\x01') != std::string::npos) return {};  // the compiler's operand mark, not text
    formula += t.texto;
    if (t.con_valor) {
      formula += '\x01';
      ++operandos;
    }
  }
  TCompiledExpression c;
  if (operandos > kMaxOperandosCompilados || !CompileExpression(formula, entero, c) || c.operandos != operandos)
    return {};
  return c;
}

double EvaluarExpresion(const std::vector<TTrozoExpresion>& trozos, const TCompiledExpression& compilada,
                        const double* valores, bool entero, std::string& texto, int& status) {
  if (!compilada.pasos.empty()) {
    double leidos[kMaxOperandosCompilados];
    bool comoTexto = true;
    for (int i = 0; i < compilada.operandos && comoTexto; ++i) comoTexto = LeidoComoTexto(valores[i], leidos[i]);
    if (comoTexto) return EvaluateCompiled(compilada, leidos, status);
  }
  EscribirExpresion(trozos, valores, texto);
  int location = 0;
  return Evaluate(texto, status, location, entero);
}

}  // namespace kavrel
