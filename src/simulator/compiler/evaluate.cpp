/*
 * Reads an arithmetic formula by recursive descent and either computes its value at once or, given
 * a TCompiledExpression, writes the postfix steps that would compute it so that EvaluateCompiled
 * can replay them with new operand values. TCalculo holds the arithmetic and its error flags, and
 * TEvaluador derives from it, so reading and replay share one set of operations and both stop at
 * the first flag raised. TEvaluador upper-cases the formula and keeps one look-ahead character in
 * ch_, with its 1-based place in pos_. It records the first reading error in status_ and
 * location_.
 */
#include "simulator/compiler/evaluate.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>

#include "common/standard_functions.h"

namespace kavrel {

namespace {

// NextCh returns this past the last character, and EsAceptado accepts it, so reaching the end
// raises no invalid-character status; Evaluar tests for it to find text left over.
constexpr char kFin = '\r';  // the current character past the end of the formula
// Results beyond this magnitude raise the overflow flag; exp(85) is about 8.2e36, so the limit of
// 85 used for powers, EXP and the hyperbolic functions stays below it.
constexpr double kLimite = 1e37;
constexpr double kPi = 3.141592653589793;
// Deeper nesting than this is reported as an unexpected character instead of
// exhausting the stack.
constexpr int kProfundidadMaxima = 200;

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsLetra(char c) { return c >= 'A' && c <= 'Z'; }
bool EsAbre(char c) { return c == '(' || c == '[' || c == '{'; }
bool EsCierra(char c) { return c == ')' || c == ']' || c == '}'; }
bool EsOperador(char c) { return std::string_view("#%&+-/<=>?@\\^|~").find(c) != std::string_view::npos && c != 0; }
bool EsAceptado(char c) {
  return EsDigito(c) || EsLetra(c) || EsAbre(c) || EsCierra(c) || EsOperador(c) || c == ' ' || c == '!' ||
         c == '.' || c == kFin;
}

// The steps of a compiled expression; each computes what the parser computes
// where it reads the same text.
enum TOperacion : uint8_t { kNumero, kOperando, kConstantePi, kNegar, kFactorial, kFuncion, kSuma, kResta, kProducto, kCociente, kPotencia, kRelacion };

// The arithmetic with its flags, shared by the parser and the compiled form:
// both stop at the first operation that raises a flag.
class TCalculo {
 public:
  explicit TCalculo(bool entero) : entero_(entero) {}

  // Ok and the replay loop test this to stop at the first failing operation.
  bool Flags() const { return !region_ || divzero_ || overflow_ || complex_; }

  // The status the flags give; later codes take precedence.
  int EstadoFlags() const {
    // For example, a formula that both overflowed and divided by zero reports kEvalDivisionCero.
    int s = 0;
    if (!region_) s = kEvalFueraDeDominio;
    if (overflow_) s = kEvalOverflow;
    if (complex_) s = kEvalComplejo;
    if (divzero_) s = kEvalDivisionCero;
    return s;
  }

  // trunc rounds toward zero, so in integer mode 7/2 gives 3 and -7/2 gives -3.
  double Truncar(double v) const { return entero_ ? std::trunc(v) : v; }

  double Binaria(TOperacion op, char relacion, double a, double b) {
    switch (op) {
      case kSuma:
        CheckOverflow('+', b, a);
        return Truncar(a + b);
      case kResta:
        CheckOverflow('-', b, a);
        return Truncar(a - b);
      case kProducto:
        CheckOverflow('*', b, a);
        return Truncar(a * b);
      case kCociente:
        // A zero divisor returns 0 with the division flag up; CheckOverflow also raises overflow
        // here, but EstadoFlags still reports the division.
        if (b == 0) {
          divzero_ = true;
          CheckOverflow('/', b, a);
          return 0;
        }
        CheckOverflow('/', b, a);
        return Truncar(a / b);
      case kPotencia: return Potencia(a, b);
      // Every other operation is relational, chosen by the character in `relacion`.
      default: return Aplicar(relacion, a, b);
    }
  }

  // Function `f` of StandardFunctionNames (PI takes no argument).
  double Llamada(int f, double x) { return Truncar(f == 0 ? kPi : Funcion(StandardFunctionNames[f].name, x)); }

  double Fact(double x) {
    if (x < 0 || x != std::trunc(x)) {
      region_ = false;
      return 0;
    }
    // Arguments of 33 and above raise overflow without multiplying; below that the loop multiplies
    // 2..x, so 0! and 1! are 1.
    if (x >= 33) {
      overflow_ = true;
      return 0;
    }
    double r = 1;
    for (int i = 2; i <= static_cast<int>(x); ++i) r *= i;
    return r;
  }

 private:
  // Only ever raises the flag: a later operation in range must not hide an
  // earlier overflow.
  void CheckOverflow(char op, double b, double a) {
    bool ov = false;
    switch (op) {
      case '*':
        // Only a factor larger than 1 in size can push the product past the limit: with a = 1e20,
        // any |b| over 1e17 overflows.
        if (std::fabs(a) > 1) ov = std::fabs(b) > kLimite / std::fabs(a);
        break;
      case '+':
        // The test compares against kLimite minus b instead of adding, so the test itself cannot
        // overflow: with b = 1 and a = 1e37 the sum is flagged.
        ov = b > 0 ? a > kLimite - b : a < -kLimite - b;
        break;
      case '-':
        ov = b >= 0 ? a < b - kLimite : a > b + kLimite;
        break;
      case '/':
        if (b == 0) ov = true;
        else if (std::fabs(a) > 1) ov = std::fabs(1 / b) > kLimite / std::fabs(a);
        break;
    }
    if (ov) overflow_ = true;
  }

  double Aplicar(char op, double a, double b) {
    switch (op) {
      // Logical and is true when the product is positive, so -1&-1 gives 1 and 2&0 gives 0.
      case '&': return a * b > 0 ? 1 : 0;
      case '|': return a != 0 || b != 0 ? 1 : 0;
      case '<': return a < b ? 1 : 0;
      case '>': return a > b ? 1 : 0;
      case '=': return a == b ? 1 : 0;
      case '?': return a <= b ? 1 : 0;
      case '%': return a >= b ? 1 : 0;
      case '~': return a != b ? 1 : 0;
      default: break;
    }
    // @ and \ work on the integer parts; a zero divisor is a division by zero.
    double ta = std::trunc(a), tb = std::trunc(b);
    if (tb == 0) {
      divzero_ = true;
      return 0;
    }
    double resto = std::fmod(ta, tb);
    if (op == '@') return resto;
    return std::trunc((ta - resto) / tb);
  }

  double Potencia(double a, double b) {
    // A zero base is flagged complex for any exponent, and a negative base needs a whole exponent.
    bool bEntero = b == std::trunc(b);
    if (a == 0 || (a < 0 && !bEntero)) {
      complex_ = true;
      return 0;
    }
    double l = std::log(std::fabs(a));
    // ln|a| times b is tested against kLimite first, so the product in the next test is computed
    // only when it cannot overflow; above 85 the power itself would pass kLimite.
    CheckOverflow('*', b, l);
    if (overflow_) return 0;
    if (l * b > 85) {
      overflow_ = true;
      return 0;
    }
    // pow keeps whole powers exact (2^3 is 8, not 7.999...).
    double r = std::pow(std::fabs(a), b);
    // pow works on |a|, so the sign is put back for odd exponents: (-2)^3 gives 8, then -8, while
    // (-2)^2 stays 4.
    if (a < 0 && std::fmod(std::trunc(std::fabs(b)), 2) != 0) r = -r;
    return r;
  }

  // `chequear` adds the overflow test only where the caller asks for it; a zero divisor always
  // raises the division flag.
  double Cociente(double a, double b, bool chequear) {
    if (b == 0) {
      divzero_ = true;
      return 0;
    }
    if (chequear) CheckOverflow('/', b, a);
    return a / b;
  }

  // Names are matched by their exact upper-case text from StandardFunctionNames; a zero divisor in
  // TAN, SEC, CSC, COT and the hyperbolic quotients raises the division flag through Cociente.
  double Funcion(std::string_view f, double x) {
    if (f == "ABS") return std::fabs(x);
    if (f == "SQRT" || f == "SQR") {
      if (x < 0) {
        complex_ = true;
        return 0;
      }
      if (f == "SQR" && x >= 1e19) {
        overflow_ = true;
        return 0;
      }
      return std::sqrt(x);
    }
    if (f == "LOG" || f == "LNG") {
      if (x < 0) complex_ = true;
      else if (x == 0) overflow_ = true;
      else return f == "LOG" ? std::log(x) : std::log(x) / std::log(10.0);
      return 0;
    }
    if (f == "EXP") {
      // Large negative arguments give 0 with no flag; large positive ones overflow.
      if (std::fabs(x) < 85) return std::exp(x);
      if (x >= 0) overflow_ = true;
      return 0;
    }
    if (f == "FACT") return Fact(x);
    if (f == "SINH" || f == "COSH" || f == "TANH" || f == "SECH" || f == "CSCH" || f == "COTH") {
      if (std::fabs(x) > 85) {
        overflow_ = true;
        return 0;
      }
      double sh = (std::exp(x) - std::exp(-x)) / 2;
      double chv = (std::exp(x) + std::exp(-x)) / 2;
      if (f == "SINH") return sh;
      if (f == "COSH") return chv;
      if (f == "TANH") return Cociente(sh, chv, true);
      if (f == "SECH") return Cociente(1, chv, true);
      if (f == "CSCH") return Cociente(1, sh, false);
      return Cociente(chv, sh, false);
    }
    if (f == "SIN") return std::sin(x);
    if (f == "COS") return std::cos(x);
    if (f == "TAN") return Cociente(std::sin(x), std::cos(x), false);
    if (f == "SEC") return Cociente(1, std::cos(x), false);
    if (f == "CSC") return Cociente(1, std::sin(x), false);
    if (f == "COT") return Cociente(std::cos(x), std::sin(x), false);
    if (f == "ASIN") {
      // Arcsine is computed through arctangent; the ends ±1 are handled apart because the square
      // root there is 0.
      if (std::fabs(x) < 1) return std::atan(x / std::sqrt(1 - x * x));
      if (std::fabs(x) == 1) return x / std::fabs(x) * kPi / 2;
      complex_ = true;
      return 0;
    }
    if (f == "ACOS") {
      if (x == 0) return kPi / 2;
      if (std::fabs(x) < 1) {
        // atan gives a value in (-pi/2, pi/2), and for negative x adding pi moves it to the upper
        // half: x = -0.5 gives -pi/3 + pi = 2pi/3.
        double r = std::atan(std::sqrt(1 - x * x) / x);
        return x < 0 ? r + kPi : r;
      }
      if (x == 1) return 0;
      if (x == -1) return kPi;
      complex_ = true;
      return 0;
    }
    if (f == "INT") return std::trunc(x);
    if (f == "NO") return x == 0 ? 1 : 0;
    return std::atan(x);  // ATN
  }


  // Set once at construction; every result of + - # / and of every function call goes through
  // Truncar with it.
  bool entero_;
  // The flags start clear and are only ever set during one object's life, never cleared.
  bool region_ = true;
  bool divzero_ = false;
  bool overflow_ = false;
  bool complex_ = false;
};

// Stands in the formula for an operand of a compiled expression.
constexpr char kMarcaOperando = '\x01';

// The recursive-descent parser. It computes as it reads or, given a program,
// writes the steps that would compute, in the same order, and computes nothing.
class TEvaluador : public TCalculo {
 public:
  // Only ASCII letters are upper-cased, so function names and the exponent E match in any case.
  TEvaluador(std::string_view formula, bool entero, TCompiledExpression* programa = nullptr)
      : TCalculo(entero), formula_(formula), programa_(programa) {
    for (char& c : formula_)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }

  double Evaluar(int& status, int& location) {
    // pos_ starts at 0, so the first NextCh loads position 1.
    NextCh();
    double valor = Expression();
    // Text left after a complete expression is an error only when nothing failed before it.
    if (!Flags() && status_ == 0 && ch_ != kFin) {
      status_ = kEvalInesperado;
      location_ = static_cast<int>(pos_);
    }
    // A raised flag replaces any reading status.
    if (Flags()) status_ = EstadoFlags();
    if (Flags() && location_ == 0) location_ = static_cast<int>(pos_);
    // For these codes the reader already stands one character past the cause, so the location
    // steps back one.
    if (status_ == kEvalNumeroInvalido || status_ >= kEvalFueraDeDominio) --location_;
    if (status_ == 0) location_ = 0;
    else valor = 0;
    if (std::isnan(valor) || std::isinf(valor)) {
      // Nothing above lets these through; guard the callers all the same.
      status_ = kEvalOverflow;
      valor = 0;
    }
    status = status_;
    location = location_;
    return valor;
  }

 private:
  bool Ok() const { return !Flags() && status_ == 0; }

  // Keeps only the first error and where it was met; later calls change nothing.
  void Status(int s) {
    if (status_ == 0) {
      status_ = s;
      location_ = static_cast<int>(pos_);
    }
  }

  void NextCh() {
    do {
      ++pos_;
      ch_ = pos_ <= formula_.size() ? formula_[pos_ - 1] : kFin;
      // The operand mark is allowed only while compiling. Any other unaccepted character records
      // kEvalCaracterInvalido, but reading goes on until the next Ok check stops it.
      if (!EsAceptado(ch_) && !(programa_ && ch_ == kMarcaOperando)) Status(kEvalCaracterInvalido);
    } while (ch_ == ' ');
  }

  // The next non-blank character after the current one, without moving.
  char Mirar() const {
    for (size_t p = pos_ + 1; p <= formula_.size(); ++p)
      if (formula_[p - 1] != ' ') return formula_[p - 1];
    return kFin;
  }

  // Counts the nesting of Expression and Factor while one of them runs.
  struct TNivel {
    // The depth rises on entry and falls in the destructor, so every return path of Expression and
    // Factor undoes its level.
    explicit TNivel(int& p) : p_(p) { ++p_; }
    ~TNivel() { --p_; }
    int& p_;
  };

  double Expression() {
    if (!Ok()) return 0;
    TNivel nivel(profundidad_);
    if (profundidad_ > kProfundidadMaxima) {
      Status(kEvalInesperado);
      return 0;
    }
    double valor;
    // A leading minus negates the first simple expression whole: -2#3 is -(2#3).
    if (ch_ == '-') {
      NextCh();
      valor = Negar(SimpleExpression());
    } else {
      if (ch_ == '+') NextCh();
      valor = SimpleExpression();
    }
    // Addition and subtraction are left-associative: 5-2-1 is (5-2)-1.
    while (Ok() && (ch_ == '+' || ch_ == '-')) {
      char op = ch_;
      NextCh();
      double b = SimpleExpression();
      if (!Ok()) break;
      valor = Paso(op == '+' ? kSuma : kResta, 0, valor, b);
    }
    return valor;
  }

  double SimpleExpression() {
    if (!Ok()) return 0;
    double valor = Term();
    while (Ok()) {
      char op;
      // # and / bind looser than ^ and the relational operators, which Term consumes, and tighter
      // than + and -.
      if (ch_ == '#' || ch_ == '/') {
        op = ch_;
        NextCh();
      } else if (ch_ == '.' || EsDigito(ch_) || EsLetra(ch_) || EsAbre(ch_) || (programa_ && ch_ == kMarcaOperando)) {
        op = '#';  // implicit multiplication: 2X, (A)(B)
      } else {
        break;
      }
      double b = Term();
      if (!Ok()) break;
      valor = Paso(op == '#' ? kProducto : kCociente, 0, valor, b);
    }
    return valor;
  }

  double Term() {
    if (!Ok()) return 0;
    double valor = SignedFactor();
    // Powers are taken left to right: 2^3^2 is (2^3)^2 = 64.
    while (Ok() && ch_ == '^') {
      NextCh();
      double b = SignedFactor();
      if (!Ok()) break;
      valor = Paso(kPotencia, 0, valor, b);
    }
    // ORDER MATTERS: within one term these operators are read in this order.
    for (char op : std::string_view("&|<>=?%~@\\")) {
      // Each operator is drained before the next is tried, so 1&2<3 reads, but 1<2&3 leaves &
      // unread and ends with an unexpected character. Relations bind tighter than # and +, so
      // 1+2<3 is 1+(2<3) = 2.
      while (Ok() && ch_ == op) {
        NextCh();
        double b = SignedFactor();
        if (!Ok()) break;
        valor = Paso(kRelacion, op, valor, b);
      }
    }
    return valor;
  }

  double SignedFactor() {
    if (!Ok()) return 0;
    // The minus applies to one factor, so 2^-1 raises 2 to -1.
    if (ch_ == '-') {
      NextCh();
      return Negar(Factor(false));
    }
    return Factor(false);
  }

  double Factor(bool argumento) {
    if (!Ok()) return 0;
    TNivel nivel(profundidad_);
    if (profundidad_ > kProfundidadMaxima) {
      Status(kEvalInesperado);
      return 0;
    }
    double valor = 0;
    if (EsDigito(ch_) || ch_ == '.') {
      valor = Numero();
    } else if (EsAbre(ch_)) {
      NextCh();
      valor = Expression();
      if (!Ok()) return 0;
      // Any closing bracket ends any opening one: (1] is accepted.
      if (EsCierra(ch_)) NextCh();
      else {
        Status(kEvalFaltaParentesis);
        return 0;
      }
    } else if (int f = BuscarFuncion(); f >= 0) {
      // pos_ is the 1-based place of the name's first letter; stepping to its last letter and
      // calling NextCh leaves ch_ on what follows the name.
      pos_ += StandardFunctionNames[f].name.size() - 1;
      NextCh();
      // Entry 0 is PI, which takes no argument.
      if (f == 0) {
        if (programa_) Escribir(kConstantePi, 0, 0, 1);
        else valor = Llamada(0, 0);
      } else {
        // The argument is a single factor read with `argumento` set, so a trailing ! is left for
        // the function's result.
        double x = Factor(true);
        if (!Ok()) return 0;
        if (programa_) Escribir(kFuncion, f, 0, 0);
        else valor = Llamada(f, x);
      }
    } else if (programa_ && ch_ == kMarcaOperando) {
      // The operand is written as a number or, when negative, in brackets; a
      // number running into it, or text after it that would continue it,
      // reads differently by value, and so does nesting as deep as its brackets.
      if (profundidad_ + 2 > kProfundidadMaxima) {
        Status(kEvalInesperado);
        return 0;
      }
      // Each mark takes the next operand index, counted in programa_->operandos.
      Escribir(kOperando, programa_->operandos++, 0, 1);
      NextCh();
      // A digit, a dot or an E starting an exponent right after the mark would join the operand's
      // written digits into one number.
      if (EsDigito(ch_) || ch_ == '.' || (ch_ == 'E' && Mirar() != 'X')) {
        Status(kEvalInesperado);
        return 0;
      }
    } else {
      // A letter that starts no function name is reported as an unknown name.
      Status(EsLetra(ch_) ? kEvalNombreDesconocido : kEvalInesperado);
      return 0;
    }
    // A function's argument leaves "!" to the function's result: SIN 3! is (SIN 3)!.
    while (!argumento && Ok() && ch_ == '!') {
      NextCh();
      if (programa_) Escribir(kFactorial, 0, 0, 0);
      else valor = Fact(valor);
    }
    return valor;
  }

  double Numero() {
    std::string texto;
    while (EsDigito(ch_)) {
      texto += ch_;
      NextCh();
    }
    if (ch_ == '.') {
      texto += ch_;
      NextCh();
      while (EsDigito(ch_)) {
        texto += ch_;
        NextCh();
      }
    }
    // E starts an exponent unless the next non-blank is X; a plus sign after it is dropped and a
    // minus kept.
    if (ch_ == 'E' && Mirar() != 'X') {
      texto += ch_;
      NextCh();
      if (ch_ == '+' || ch_ == '-') {
        if (ch_ == '-') texto += ch_;
        NextCh();
      }
      while (EsDigito(ch_)) {
        texto += ch_;
        NextCh();
      }
    }
    double valor = 0;
    const char* fin = texto.data() + texto.size();
    auto [ptr, ec] = std::from_chars(texto.data(), fin, valor);
    // The whole text must parse: a lone "." or "1E" fails.
    if (ec != std::errc() || ptr != fin) {
      Status(kEvalNumeroInvalido);
      return 0;
    }
    if (programa_) {
      if (ch_ == kMarcaOperando) Status(kEvalInesperado);  // the operand's digits would continue this number
      Escribir(kNumero, 0, valor, 1);
    }
    return valor;
  }

  int BuscarFuncion() const {
    if (!EsLetra(ch_)) return -1;
    // pos_ - 1 is the 0-based place of ch_. The first table entry that is a prefix of the
    // remaining text wins, so table order decides between names that share a start.
    std::string_view resto = std::string_view(formula_).substr(pos_ - 1);
    for (size_t i = 0; i < StandardFunctionNames.size(); ++i)
      if (resto.substr(0, StandardFunctionNames[i].name.size()) == StandardFunctionNames[i].name)
        return static_cast<int>(i);
    return -1;
  }

  // In compiling: writes a step and returns no value; otherwise computes.
  double Paso(TOperacion op, char relacion, double a, double b) {
    // When compiling, a binary step pops two values and pushes one, so the stack count drops by
    // one.
    if (!programa_) return Binaria(op, relacion, a, b);
    Escribir(op, relacion, 0, -1);
    return 0;
  }
  double Negar(double a) {
    if (programa_) Escribir(kNegar, 0, 0, 0);
    return -a;
  }
  // `pila` is the step's net effect on the stack: +1 for a value, 0 for unary steps, -1 for binary
  // ones. programa_->pila keeps the peak, so 2#X writes number, operand and product with a peak of
  // 2.
  void Escribir(TOperacion op, int argumento, double valor, int pila) {
    programa_->pasos.push_back({op, static_cast<int16_t>(argumento), valor});
    pila_ += pila;
    if (pila_ > programa_->pila) programa_->pila = pila_;
  }

  std::string formula_;
  TCompiledExpression* programa_;
  int pila_ = 0;  // values on the compiled program's stack at this point
  size_t pos_ = 0;
  char ch_ = kFin;
  int status_ = 0;
  int location_ = 0;
  int profundidad_ = 0;
};

}  // namespace

double Evaluate(std::string_view formula, int& status, int& location, bool integerMode) {
  // Each call builds a new evaluator, so no status or flags carry over.
  TEvaluador e(formula, integerMode);
  return e.Evaluar(status, location);
}

bool CompileExpression(std::string_view formula, bool integerMode, TCompiledExpression& programa) {
  // The reset comes first, so a failed compile leaves an empty program.
  programa = TCompiledExpression{};
  programa.entero = integerMode;
  int status = 0, location = 0;
  TEvaluador e(formula, integerMode, &programa);
  // While compiling no arithmetic runs, so the status reports only reading errors, and the
  // returned value is not used.
  e.Evaluar(status, location);
  // Programs deeper than kPilaMaxima are refused because EvaluateCompiled runs them on a fixed
  // array of that size.
  if (status != kEvalOk || programa.pila > TCompiledExpression::kPilaMaxima) programa = TCompiledExpression{};
  return !programa.pasos.empty();
}

double EvaluateCompiled(const TCompiledExpression& programa, const double* operandos, int& status) {
  TCalculo c(programa.entero);
  // CompileExpression keeps only programs whose peak depth fits this array.
  double pila[TCompiledExpression::kPilaMaxima];
  int n = 0;
  for (const TCompiledExpression::TPaso& p : programa.pasos) {
    switch (p.operacion) {
      case kNumero: pila[n++] = p.valor; break;
      case kOperando: pila[n++] = operandos[p.argumento]; break;
      case kConstantePi: pila[n++] = c.Llamada(0, 0); break;
      // Unary steps rewrite the top of the stack in place.
      case kNegar: pila[n - 1] = -pila[n - 1]; break;
      case kFactorial: pila[n - 1] = c.Fact(pila[n - 1]); break;
      case kFuncion: pila[n - 1] = c.Llamada(p.argumento, pila[n - 1]); break;
      // Binary steps pop the right operand and replace the left one with the result; `argumento`
      // carries the relational character.
      default:
        --n;
        pila[n - 1] = c.Binaria(static_cast<TOperacion>(p.operacion), static_cast<char>(p.argumento), pila[n - 1], pila[n]);
        break;
    }
    // Replay stops at the first flag, as the parser does.
    if (c.Flags()) break;
  }
  status = c.EstadoFlags();
  // On success, the program's result is at the bottom of the stack.
  double valor = status == kEvalOk ? pila[0] : 0;
  if (std::isnan(valor) || std::isinf(valor)) {
    status = kEvalOverflow;
    valor = 0;
  }
  return valor;
}

}  // namespace kavrel
