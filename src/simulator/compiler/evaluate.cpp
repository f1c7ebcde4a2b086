#include "simulator/compiler/evaluate.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace kavrel {

namespace {

constexpr char kFin = '\r';  // the current character past the end of the formula
constexpr double kLimite = 1e37;
constexpr double kPi = 3.141592653589793;
// Deeper nesting than this is reported as an unexpected character instead of
// exhausting the stack.
constexpr int kProfundidadMaxima = 200;

// ORDER MATTERS: the first name that matches the text wins (SINH before SIN).
constexpr std::array<std::string_view, 25> kStandardFunctionNames = {
    "PI",   "ABS",  "SQRT", "SQR",  "LOG",  "LNG", "EXP", "FACT", "SINH", "COSH", "TANH", "SECH", "CSCH",
    "COTH", "SIN",  "COS",  "TAN",  "SEC",  "CSC", "COT", "ASIN", "ACOS", "INT",  "NO",   "ATN"};

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsLetra(char c) { return c >= 'A' && c <= 'Z'; }
bool EsAbre(char c) { return c == '(' || c == '[' || c == '{'; }
bool EsCierra(char c) { return c == ')' || c == ']' || c == '}'; }
bool EsOperador(char c) { return std::string_view("#%&+-/<=>?@\\^|~").find(c) != std::string_view::npos && c != 0; }
bool EsAceptado(char c) {
  return EsDigito(c) || EsLetra(c) || EsAbre(c) || EsCierra(c) || EsOperador(c) || c == ' ' || c == '!' ||
         c == '.' || c == kFin;
}

class TEvaluador {
 public:
  TEvaluador(std::string_view formula, bool entero) : formula_(formula), entero_(entero) {
    for (char& c : formula_)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }

  double Evaluar(int& status, int& location) {
    NextCh();
    double valor = Expression();
    if (!Flags() && status_ == 0 && ch_ != kFin) {
      status_ = kEvalInesperado;
      location_ = static_cast<int>(pos_);
    }
    if (!region_) status_ = kEvalFueraDeDominio;
    if (overflow_) status_ = kEvalOverflow;
    if (complex_) status_ = kEvalComplejo;
    if (divzero_) status_ = kEvalDivisionCero;
    if (Flags() && location_ == 0) location_ = static_cast<int>(pos_);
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
  bool Flags() const { return !region_ || divzero_ || overflow_ || complex_; }
  bool Ok() const { return !Flags() && status_ == 0; }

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
      if (!EsAceptado(ch_)) Status(kEvalCaracterInvalido);
    } while (ch_ == ' ');
  }

  // The next non-blank character after the current one, without moving.
  char Mirar() const {
    for (size_t p = pos_ + 1; p <= formula_.size(); ++p)
      if (formula_[p - 1] != ' ') return formula_[p - 1];
    return kFin;
  }

  double Truncar(double v) const { return entero_ ? std::trunc(v) : v; }

  // Only ever raises the flag: a later operation in range must not hide an
  // earlier overflow.
  void CheckOverflow(char op, double b, double a) {
    bool ov = false;
    switch (op) {
      case '*':
        if (std::fabs(a) > 1) ov = std::fabs(b) > kLimite / std::fabs(a);
        break;
      case '+':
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

  // Counts the nesting of Expression and Factor while one of them runs.
  struct TNivel {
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
    if (ch_ == '-') {
      NextCh();
      valor = -SimpleExpression();
    } else {
      if (ch_ == '+') NextCh();
      valor = SimpleExpression();
    }
    while (Ok() && (ch_ == '+' || ch_ == '-')) {
      char op = ch_;
      NextCh();
      double b = SimpleExpression();
      if (!Ok()) break;
      CheckOverflow(op, b, valor);
      valor = Truncar(op == '+' ? valor + b : valor - b);
    }
    return valor;
  }

  double SimpleExpression() {
    if (!Ok()) return 0;
    double valor = Term();
    while (Ok()) {
      char op;
      if (ch_ == '#' || ch_ == '/') {
        op = ch_;
        NextCh();
      } else if (ch_ == '.' || EsDigito(ch_) || EsLetra(ch_) || EsAbre(ch_)) {
        op = '#';  // implicit multiplication: 2X, (A)(B)
      } else {
        break;
      }
      double b = Term();
      if (!Ok()) break;
      if (op == '#') {
        CheckOverflow('*', b, valor);
        valor = Truncar(valor * b);
      } else if (b == 0) {
        divzero_ = true;
        CheckOverflow('/', b, valor);
        valor = 0;
      } else {
        CheckOverflow('/', b, valor);
        valor = Truncar(valor / b);
      }
    }
    return valor;
  }

  double Term() {
    if (!Ok()) return 0;
    double valor = SignedFactor();
    while (Ok() && ch_ == '^') {
      NextCh();
      double b = SignedFactor();
      if (!Ok()) break;
      valor = Potencia(valor, b);
    }
    // ORDER MATTERS: within one term these operators are read in this order.
    for (char op : std::string_view("&|<>=?%~@\\")) {
      while (Ok() && ch_ == op) {
        NextCh();
        double b = SignedFactor();
        if (!Ok()) break;
        valor = Aplicar(op, valor, b);
      }
    }
    return valor;
  }

  double Aplicar(char op, double a, double b) {
    switch (op) {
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
    bool bEntero = b == std::trunc(b);
    if (a == 0 || (a < 0 && !bEntero)) {
      complex_ = true;
      return 0;
    }
    double l = std::log(std::fabs(a));
    CheckOverflow('*', b, l);
    if (overflow_) return 0;
    if (l * b > 85) {
      overflow_ = true;
      return 0;
    }
    // pow keeps whole powers exact (2^3 is 8, not 7.999...).
    double r = std::pow(std::fabs(a), b);
    if (a < 0 && std::fmod(std::trunc(std::fabs(b)), 2) != 0) r = -r;
    return r;
  }

  double SignedFactor() {
    if (!Ok()) return 0;
    if (ch_ == '-') {
      NextCh();
      return -Factor(false);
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
      if (EsCierra(ch_)) NextCh();
      else {
        Status(kEvalFaltaParentesis);
        return 0;
      }
    } else if (int f = BuscarFuncion(); f >= 0) {
      pos_ += kStandardFunctionNames[f].size() - 1;
      NextCh();
      if (f == 0) {
        valor = kPi;
      } else {
        double x = Factor(true);
        if (!Ok()) return 0;
        valor = Funcion(kStandardFunctionNames[f], x);
      }
      valor = Truncar(valor);
    } else {
      Status(EsLetra(ch_) ? kEvalNombreDesconocido : kEvalInesperado);
      return 0;
    }
    // A function's argument leaves "!" to the function's result: SIN 3! is (SIN 3)!.
    while (!argumento && Ok() && ch_ == '!') {
      NextCh();
      valor = Fact(valor);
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
    if (ec != std::errc() || ptr != fin) {
      Status(kEvalNumeroInvalido);
      return 0;
    }
    return valor;
  }

  int BuscarFuncion() const {
    if (!EsLetra(ch_)) return -1;
    std::string_view resto = std::string_view(formula_).substr(pos_ - 1);
    for (size_t i = 0; i < kStandardFunctionNames.size(); ++i)
      if (resto.substr(0, kStandardFunctionNames[i].size()) == kStandardFunctionNames[i]) return static_cast<int>(i);
    return -1;
  }

  double Fact(double x) {
    if (x < 0 || x != std::trunc(x)) {
      region_ = false;
      return 0;
    }
    if (x >= 33) {
      overflow_ = true;
      return 0;
    }
    double r = 1;
    for (int i = 2; i <= static_cast<int>(x); ++i) r *= i;
    return r;
  }

  double Cociente(double a, double b, bool chequear) {
    if (b == 0) {
      divzero_ = true;
      return 0;
    }
    if (chequear) CheckOverflow('/', b, a);
    return a / b;
  }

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
      if (std::fabs(x) < 1) return std::atan(x / std::sqrt(1 - x * x));
      if (std::fabs(x) == 1) return x / std::fabs(x) * kPi / 2;
      complex_ = true;
      return 0;
    }
    if (f == "ACOS") {
      if (x == 0) return kPi / 2;
      if (std::fabs(x) < 1) {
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

  std::string formula_;
  bool entero_;
  size_t pos_ = 0;
  char ch_ = kFin;
  int status_ = 0;
  int location_ = 0;
  int profundidad_ = 0;
  bool region_ = true;
  bool divzero_ = false;
  bool overflow_ = false;
  bool complex_ = false;
};

}  // namespace

double Evaluate(std::string_view formula, int& status, int& location, bool integerMode) {
  TEvaluador e(formula, integerMode);
  return e.Evaluar(status, location);
}

}  // namespace kavrel
