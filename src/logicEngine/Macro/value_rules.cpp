#include "logicEngine/Macro/value_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/standard_functions.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a text that ValidateGPSSFloat accepts and that reads as a
// decimal number; false for anything else (such as 1.-5, accepted but not a number).
bool toDouble(std::string_view t, double& out) {
  std::string_view s = t;
  // from_chars rejects a leading '+', so it is dropped here; "+" alone then becomes empty and is
  // rejected.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // Fixed format refuses exponents, and the end-pointer check rejects trailing text: "1.-5" parses
  // "1." and stops at '-', so it answers false.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The percentage of a valid percentage text.
bool percentOf(std::string_view t, double& out) {
  if (!ValidatePercentValue(t)) return false;
  const std::string s = trim(t);
  // Only the text before the first '%' is converted: " 12.5% " is trimmed to "12.5%" and yields
  // 12.5.
  return toDouble(std::string_view(s).substr(0, s.find('%')), out);
}

std::string insideOf(std::string_view t, char open, char close) {
  // Both delimiters must be present, so a lone quote (size 1) gives empty.
  if (t.size() < 2 || t.front() != open || t.back() != close) return {};
  return std::string(t.substr(1, t.size() - 2));
}

// Keeps what lies between enclosing single quotes of a trimmed text.
std::string quotedPart(std::string_view t) { return getStrValue(trim(t)); }

}  // namespace

bool ValidateIdent(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t) {
    if (!isLetter(c) && !isDigit(c) && c != '_') return false;
  }
  return true;
}

bool ValidateGPSSName(std::string_view t) {
  // "AB1" fails because its third character must be a letter or '_'; "ABC1" passes.
  if (t.size() < 3) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    const bool ok = i < 3 ? (isLetter(c) || c == '_') : (isLetter(c) || isDigit(c) || c == '_');
    if (!ok) return false;
  }
  return true;
}

bool ValidateGPSSNumber(std::string_view t) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  std::int32_t v;
  // Out-of-range text such as "2147483648" sets result_out_of_range and fails; "-" alone parses
  // nothing and fails.
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool ValidateGPSSPosInt(std::string_view t) {
  if (!ValidateGPSSNumber(t)) return false;
  std::int32_t v = 0;
  // The text is non-empty here because ValidateGPSSNumber succeeded; "+5" reads as 5, and "-0"
  // passes as 0.
  if (t[0] == '+') t.remove_prefix(1);
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v >= 0;
}

bool ValidateGPSSFloat(std::string_view t) {
  // Whole numbers pass first. Otherwise the text splits at its first dot: ".5" has an empty whole
  // part, which is allowed, while "3." has an empty fraction, which fails.
  if (ValidateGPSSNumber(t)) return true;
  const auto dot = t.find('.');
  if (dot == std::string_view::npos) return false;
  const auto whole = t.substr(0, dot);
  return (whole.empty() || ValidateGPSSNumber(whole)) && ValidateGPSSNumber(t.substr(dot + 1));
}

bool ValidateGPSSParam(std::string_view t) {
  // A lone "*" fails the size check; "*12" passes as a position integer, while "*-1" fails.
  if (t.size() < 2 || t[0] != '*') return false;
  const auto rest = t.substr(1);
  return ValidateGPSSName(rest) || ValidateGPSSPosInt(rest);
}

bool ValidateGPSSEntityDef(std::string_view t) { return ValidateGPSSName(t) || ValidateGPSSPosInt(t); }

bool ValidateGPSSEntityUse(std::string_view t) { return ValidateGPSSEntityDef(t) || ValidateGPSSParam(t); }

bool ValidatePercentValue(std::string_view t) {
  const std::string s = trim(t);
  // A lone "%" is rejected by the size test; the number is read only up to the first '%'.
  if (s.size() <= 1 || s.back() != '%') return false;
  return ValidateGPSSFloat(std::string_view(s).substr(0, s.find('%')));
}

bool isPropertyReference(std::string_view t) {
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  bool quoted = false;
  // Quotes switch a flag, so a ']' inside '...' is skipped: "[a:'x]y']" passes, while "[a]b]"
  // fails at its first ']'.
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i] == '\'') quoted = !quoted;
    else if (t[i] == ']' && !quoted) return i == t.size() - 1;
  }
  return false;
}

bool ValidateProperty(std::string_view t) {
  const std::string s = trim(t);
  if (!isPropertyReference(s)) return false;
  std::string id, hint, def;
  // The trimmed text is both checked and split, so blanks around the brackets are allowed.
  return extractSymbolParts(getPropertyOf(s), id, hint, def) && ValidateIdent(id);
}

std::string getIntPosOfPercent(std::string_view t) {
  double p;
  if (!percentOf(t, p)) return {};
  // Rounded to nine decimals first so that 14.1 gives 141, not 140.99999...
  const double perThousand = std::trunc(std::round(p * 10 * 1e9) / 1e9);
  // trunc of a small negative, as from -0.05%, yields -0.0; this makes it print as 0.
  return StandardFloatToStr(perThousand == 0 ? 0.0 : perThousand);
}

std::string getFloatOfPercent(std::string_view t) {
  double p;
  if (!percentOf(t, p)) return {};
  return StandardFloatToStr(p / 100);
}

std::string getBaseFloatOfPercent(std::string_view base, std::string_view t) {
  double b;
  // The base is checked first, so a bad base answers "0" even when the percentage is also bad.
  if (!ValidateGPSSFloat(base) || !toDouble(base, b)) return "0";
  double p;
  if (!percentOf(t, p)) return {};
  double sum = b + p / 100;
  // The cap applies only upward: base 0.9 plus 20% gives 1.1, capped to 1.
  if (sum > 1) sum = 1;
  return StandardFloatToStr(sum);
}

std::string getPropertyOf(std::string_view t) {
  return isPropertyReference(t) ? std::string(t.substr(1, t.size() - 2)) : std::string();
}
std::string getExprOf(std::string_view t) { return insideOf(t, '(', ')'); }
std::string getLinstValues(std::string_view t) { return insideOf(t, '{', '}'); }
std::string getStrValue(std::string_view t) { return insideOf(t, '\'', '\''); }

bool extractSymbolParts(std::string_view t, std::string& symbolId, std::string& hint, std::string& defValue) {
  symbolId.clear();
  hint.clear();
  defValue.clear();
  const auto parts = explodeEx(':', t);
  // "a:'h':x" has three parts and fails.
  if (parts.size() >= 3) return false;
  if (parts.size() <= 1) {
    const auto idDef = explodeEx('=', parts.empty() ? std::string() : parts[0]);
    if (!idDef.empty()) symbolId = idDef[0];
    // A default is kept only when '=' yields exactly two pieces.
    if (idDef.size() == 2) defValue = idDef[1];
  } else {
    symbolId = parts[0];
    const auto hintDef = explodeEx('=', parts[1]);
    if (!hintDef.empty()) hint = hintDef[0];
    if (hintDef.size() == 2) defValue = hintDef[1];
  }
  // Unquoted hints or defaults become empty: "h" gives nothing, "'h'" gives h.
  hint = quotedPart(hint);
  defValue = quotedPart(defValue);
  return true;
}

namespace {

// The rules in the order of first use: the first use names the kind the
// symbol keeps.
bool FirstUseAdmits(std::string_view ExistType, std::string_view ExistsSubType, std::string_view ArriveType,
                    std::string_view ArriveSubType) {
  // Exact equality of type and subtype always passes. Beyond that, widening runs one way: an
  // existing PosInteger admits an arriving Float, but an existing Float does not admit an arriving
  // PosInteger.
  if (strLike(ExistType, ArriveType) && strLike(ExistsSubType, ArriveSubType)) return true;
  if (strLike(ExistType, "PosInteger")) {
    for (const char* t : {"TSNA", "Expresion", "MultiType", "Float"}) {
      if (strLike(ArriveType, t)) return true;
    }
  }
  return strLike(ExistType, "TSNA") && strLike(ArriveType, "Expresion");
}

// Pairs of uses that name the same entity, the defining use first: a block
// label and the outputs and jumps that reach it, an input and the jumps to it,
// an entity and its uses.
bool SameEntity(std::string_view DefType, std::string_view DefSubType, std::string_view UseType,
                std::string_view UseSubType) {
  const bool useIsLabel = strLike(UseType, "EntityUse") && strLike(UseSubType, "Label");
  // The subtype of the OutPut use is not compared.
  if (strLike(DefType, "EntityDef") && strLike(DefSubType, "Label") && strLike(UseType, "OutPut")) return true;
  if (strLike(DefType, "EntityDef") && strLike(UseType, "EntityUse") && strLike(DefSubType, UseSubType)) return true;
  if (strLike(DefType, "Input") && useIsLabel) return true;
  return strLike(DefType, "OutPut") && useIsLabel;
}

}  // namespace

bool SolveTypeAndSubtypeEqu(std::string_view ExistType, std::string_view ExistsSubType,
                            std::string_view ArriveType, std::string_view ArriveSubType) {
  // Trying SameEntity in both orders makes entity pairs symmetric, while FirstUseAdmits stays
  // one-directional.
  return FirstUseAdmits(ExistType, ExistsSubType, ArriveType, ArriveSubType) ||
         SameEntity(ExistType, ExistsSubType, ArriveType, ArriveSubType) ||
         SameEntity(ArriveType, ArriveSubType, ExistType, ExistsSubType);
}

bool SymbolUseDefines(std::string_view ExistType, std::string_view ExistsSubType, std::string_view ArriveType,
                      std::string_view ArriveSubType) {
  // True only when the reversed SameEntity order alone accepts the pair. Example: existing
  // (OutPut, x) and arriving (EntityDef, Label); FirstUseAdmits and the direct order fail, and the
  // reversed order succeeds.
  return !FirstUseAdmits(ExistType, ExistsSubType, ArriveType, ArriveSubType) &&
         !SameEntity(ExistType, ExistsSubType, ArriveType, ArriveSubType) &&
         SameEntity(ArriveType, ArriveSubType, ExistType, ExistsSubType);
}

TExpresionSplit splitExpresion(std::string_view v) {
  using Kind = TExpresionSplit::Kind;
  // The operators are tried before anything else. A text that divide does not cut into exactly two
  // parts at one operator moves on to the next.
  for (const char op : {'+', '-', '#', '/', '@', '^'}) {
    auto parts = divide(op, v, "[(", "])");
    if (parts.size() == 2) return {Kind::Operator, std::string(1, op), std::move(parts)};
  }
  const std::string t = trim(v);
  for (const TStandardFunction& f : StandardFunctionNames) {
    const size_t n = f.name.size();
    // The character after the name must not be an identifier character, so COSTO is not read as
    // COS followed by TO.
    if (!strBegins(t, f.name).empty() && (t.size() == n || !isIdentChar(t[n]))) {
      return {Kind::Function, std::string(f.name), {t.substr(n)}};
    }
  }
  // Reached only when no operator split the text, so only a wholly parenthesised text is
  // unwrapped.
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') return {Kind::Parenthesis, "", {getExprOf(t)}};
  return {Kind::Leaf, "", {t}};
}

}  // namespace kavrel
