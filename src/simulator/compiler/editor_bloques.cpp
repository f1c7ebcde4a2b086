// TEditor: block statements. Each Bloque* function translates one block's
// operand field into its name, operator slot and operands; the common walk
// over the operands is TEditorBloques::Operandos.
#include "simulator/compiler/editor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include <fmt/format.h>

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {

// Sentinel for an operand that could not be translated. Operando compares each lookup result
// against it to raise the "no es válido" message, and the sentinel itself is still written into
// the record in place of the operand, so the record keeps its field count.
constexpr const char* kError = "@error@";

// How one operand is translated.
enum class K {
  Valor,         // a number as written, otherwise an SNA, EQU name or label
  // Each of these kinds maps one to one onto a GetNro* lookup in Traducir, which resolves a name
  // or a number in that entity's list.
  Facility, Storage, Queue, Parametro, Funcion, LogicSwitch, Matrix, Savevalue, Table, UserChain,
  Grupo, TransGrupo, Variable, BVariable,
  Bloque,        // a block number, a label or an SNA
  PorOperador,   // the entity kind the block's logical operator names
  Plano,         // numbers and SNA shapes; any other text becomes empty
  ParamNoNum,    // a number as written, otherwise a parameter
  Ninguno,       // only the operand's keywords (or null) are valid
};

// One rule per operand position, given to Operandos as a brace list in operand order. `{K::Valor,
// true}` sets only kind and noNulo. `kind` picks the lookup. `noNulo` makes a written but empty
// operand an error. `claves` are words passed through untranslated. `conIndice` picks the form of
// the null message.
struct TOp {
  K kind = K::Valor;
  bool noNulo = false;
  std::initializer_list<std::string_view> claves = {};  // keywords written "SNA_" + word
  bool conIndice = false;  // the null message carries " parametro: " and the index
};

// Operand letter used in messages: index 0 gives "A" and index 4 gives "E".
std::string Letra(int i) { return std::string(1, static_cast<char>('A' + i)); }

// Linear search. The keyword lists passed in this file hold one or two words.
bool Contiene(std::initializer_list<std::string_view> l, std::string_view w) {
  return std::find(l.begin(), l.end(), w) != l.end();
}

}  // namespace

// The state of one block translation. Friend of TEditor for its messages.
class TEditorBloques {
 public:
  // The field is trimmed once here, so TomarOperador, OperadorOpcional and Dividir all see it
  // without surrounding blanks.
  TEditorBloques(TEditor& ed, int n, std::string_view campo) : ed_(ed), n_(n), campo_(trim(campo)) {}

  // Takes the first word of the field as the operator; "" when the field has
  // no blank.
  std::string TomarOperador() {
    // The operator is split off at the first blank. For "U FAC1,NEXT" it returns "U" and leaves
    // "FAC1,NEXT". A field with no blank, such as "U", yields "" and keeps the whole field as
    // operands, and the caller's operator check then reports it.
    size_t b = campo_.find(' ');
    if (b == std::string::npos) return std::string();
    std::string w = upperCase(campo_.substr(0, b));
    campo_ = trim(std::string_view(campo_).substr(b + 1));
    return w;
  }
  // The first word, but taken only when `acepta` says it is an operator.
  template <typename F>
  std::string OperadorOpcional(F acepta) {
    // Same split as TomarOperador, but an unaccepted first word stays in the field. For ALTER,
    // REMOVE, SCAN and UNLINK this makes the operator optional: a field whose first word is not an
    // accepted operator is read entirely as operands, and the slot stays "".
    size_t b = campo_.find(' ');
    if (b == std::string::npos) return std::string();
    std::string w = upperCase(campo_.substr(0, b));
    if (!acepta(w)) return std::string();
    campo_ = trim(std::string_view(campo_).substr(b + 1));
    return w;
  }

  // Must run after any operator has been taken, since it splits whatever remains of campo_. Until
  // it runs, Op, Dado, Nulo and cantidad read an empty state.
  void Dividir() {
    p_ = ed_.Parametros(campo_);
    cantidad_ = TEditor::CantidadOperandos(p_);
  }

  // Op does no check against cantidad_. Callers guard it with Dado, Nulo, NuloOAusente or a loop
  // bound of cantidad().
  const std::string& Op(int i) const { return p_[i]; }
  // With cantidad_ 3 and p_[1] empty: Dado(1) is true, Nulo(1) is true, Dado(3) is false and
  // NuloOAusente(3) is true. So Nulo is a written but empty operand, and NuloOAusente also covers
  // one never written.
  bool Dado(int i) const { return i < cantidad_; }
  bool Nulo(int i) const { return i < cantidad_ && p_[i].empty(); }
  bool NuloOAusente(int i) const { return i >= cantidad_ || p_[i].empty(); }
  int cantidad() const { return cantidad_; }

  void Error(std::string_view sufijo) { ed_.Error(n_, sufijo); }
  // Passing "" for an index past cantidad_ leaves only the letter in the message.
  // MotivoFueraDeRango adds a reason only for a number too large for its field.
  void Invalido(int i) {
    Error(" -> El parámetro " + Letra(i) + " no es válido" + TEditor::MotivoFueraDeRango(i < cantidad_ ? p_[i] : ""));
  }
  // With conIndice the message goes through ErrorIndice with " parametro: " and the 1-based index,
  // so operand A reports index 1.
  void MensajeNulo(int i, bool conIndice) {
    std::string s = " -> El parámetro " + Letra(i) + " no debe ser nulo";
    if (conIndice) ed_.ErrorIndice(n_, " parametro: ", i + 1, s);
    else Error(s);
  }
  // One message per surplus operand: seven operands against a limit of five give two "Demasiados
  // parámetros" errors.
  void Demasiados(int max) {
    for (int i = max; i < cantidad_; ++i) Error(" -> Demasiados parámetros");
  }
  // `punto` only decides whether the message ends in a period. Several blocks pass false to keep
  // their own wording.
  void Faltan(int min, bool punto = true) {
    if (cantidad_ < min) Error(punto ? " -> Faltan parámetros." : " -> Faltan parámetros");
  }

  // Dispatches an operand to the lookup of its kind. PorOperador recurses once with kindOperador_.
  // That value is never PorOperador itself, since only KindDeOperadorLogico, KindDeClase or the
  // Facility default set it, so the recursion stops after one step.
  std::string Traducir(K kind, const std::string& op) {
    switch (kind) {
      case K::Valor: return ed_.GetValor(op);
      case K::Facility: return ed_.GetNroFacility(op);
      case K::Storage: return ed_.GetNroStorage(op);
      case K::Queue: return ed_.GetNroQueue(op);
      case K::Parametro: return ed_.GetNroParametro(op);
      case K::Funcion: return ed_.GetNroFuncion(op);
      case K::LogicSwitch: return ed_.GetNroLogicSwitch(op);
      case K::Matrix: return ed_.GetNroMatrix(op);
      case K::Savevalue: return ed_.GetNroSavevalues(op);
      case K::Table: return ed_.GetNroTable(op);
      case K::UserChain: return ed_.GetNroUserChain(op);
      case K::Grupo: return ed_.GetNroGrupo(op);
      case K::TransGrupo: return ed_.GetNroTransactionGrupo(op);
      case K::Variable: return ed_.GetNroEntidad(TSeccion::Variables, op);
      case K::BVariable: return ed_.GetNroEntidad(TSeccion::BVariables, op);
      case K::Bloque: return ed_.GetNroBloque(op);
      case K::PorOperador: return Traducir(kindOperador_, op);
      case K::Plano: return ed_.GetValorParametro(op);
      case K::ParamNoNum: return TEditor::EsNumerico(op) ? ed_.GetValor(op) : ed_.GetNroParametro(op);
      // Ninguno accepts only its keywords. Those are matched in Operando before Traducir runs, so
      // any other text reaches here and is reported invalid.
      case K::Ninguno: return kError;
    }
    // Reached only for a value outside the listed enumerators; it keeps a return on every path.
    return kError;
  }

  // Translates operand i by its rule and appends it to the record.
  void Operando(int i, const TOp& r) {
    // An empty operand still appends an empty field, so operand i always lands in field i after
    // the slot. For "Q1,,5", B becomes an empty field between A and C.
    const std::string& op = p_[i];
    if (op.empty()) {
      if (r.noNulo) MensajeNulo(i, r.conIndice);
      out_.emplace_back();
      return;
    }
    // Keywords are matched on the operand before any lookup. A listed word such as "ALL" becomes
    // "SNA_ALL" even if an entity bears that name.
    std::string t = Contiene(r.claves, op) ? "SNA_" + op : Traducir(r.kind, op);
    // The error is reported, but the sentinel is still appended below, keeping later operands in
    // their positions.
    if (t == kError) Invalido(i);
    out_.push_back(std::move(t));
  }

  // The common walk: rules per operand, at most `reglas.size()` operands.
  void Operandos(int min, std::initializer_list<TOp> reglas, bool faltanConPunto = true) {
    // Only written operands are walked. An absent operand adds no field and gets no null check, so
    // noNulo catches only a written but empty operand; `min`, through Faltan, is what catches a
    // missing one.
    int max = static_cast<int>(reglas.size());
    auto it = reglas.begin();
    for (int i = 0; i < cantidad_ && i < max; ++i, ++it) Operando(i, *it);
    Demasiados(max);
    Faltan(min, faltanConPunto);
  }

  // Appends a prepared field verbatim, for blocks that translate an operand by hand.
  void Agregar(std::string s) { out_.push_back(std::move(s)); }
  void ErrorIndice(int i, std::string_view sufijo) { ed_.ErrorIndice(n_, " parametro: ", i + 1, sufijo); }
  void Warning(std::string texto) { ed_.Warning(std::move(texto)); }
  // Sets a flag on the editor, read through TerminateConParametroA. Nothing here clears it, so it
  // stays set once any TERMINATE in the source has an operand.
  void MarcarTerminateConA() { ed_.terminateConParametroA_ = true; }

  // NAME,slot[,operands...]
  std::string Registro(std::string_view nombre, std::string_view slot) const {
    // With nombre "GATE", slot "U" and fields "3" and "12", the record is "GATE,U,3,12". An empty
    // slot still leaves its comma: "ADVANCE,,10".
    std::string r = std::string(nombre) + "," + std::string(slot);
    for (const auto& o : out_) r += "," + o;
    return r;
  }

  void KindOperador(K k) { kindOperador_ = k; }
  TEditor& ed() { return ed_; }
  int n() const { return n_; }

 private:
  TEditor& ed_;
  int n_;
  std::string campo_;
  TOperandos p_;
  int cantidad_ = 0;
  std::vector<std::string> out_;
  // Kind used for PorOperador operands. GATE, COUNT and SELECT set it before their operands are
  // translated; otherwise it stays Facility.
  K kindOperador_ = K::Facility;
};

namespace {

using B = TEditorBloques;

// Entity kind named by a logical operator (GATE A; COUNT and SELECT B, C).
K KindDeOperadorLogico(std::string_view op) {
  // LR and LS name logic switches. The six storage-state operators name storages. M and NM range
  // over blocks. Every other operator falls to facilities.
  switch (DecodificarOperador(op)) {
    case TOperador::kLR: case TOperador::kLS: return K::LogicSwitch;
    case TOperador::kSE: case TOperador::kSF: case TOperador::kSNE: case TOperador::kSNF: case TOperador::kSNV:
    case TOperador::kSV: return K::Storage;
    case TOperador::kM: case TOperador::kNM: return K::Bloque;
    default: return K::Facility;
  }
}

// Entity kind of an SNA class named by the E operand of COUNT and SELECT; a
// class without such entities ranges over block numbers.
K KindDeClase(std::string_view code) {
  // A code that is not an SNA (token below 1) is treated as Ninguna. Matrix, Bloque and Ninguna
  // all range over block numbers.
  const int sna = GetTokenSNA(code);
  switch (sna < 1 ? TEntidadSna::Ninguna : PalabraSna(sna).entidad) {
    case TEntidadSna::Facility: return K::Facility;
    case TEntidadSna::Storage: return K::Storage;
    case TEntidadSna::Queue: return K::Queue;
    case TEntidadSna::UserChain: return K::UserChain;
    case TEntidadSna::Grupo: return K::Grupo;
    case TEntidadSna::LogicSwitch: return K::LogicSwitch;
    case TEntidadSna::Savevalue: return K::Savevalue;
    case TEntidadSna::Variable: return K::Variable;
    case TEntidadSna::BVariable: return K::BVariable;
    case TEntidadSna::Parametro: return K::Parametro;
    case TEntidadSna::Table: return K::Table;
    case TEntidadSna::Funcion: return K::Funcion;
    case TEntidadSna::Matrix: case TEntidadSna::Bloque: case TEntidadSna::Ninguna: return K::Bloque;
  }
  // Reached only if `entidad` holds a value outside the listed enumerators.
  return K::Bloque;
}

// A name with a "+" or "-" suffix (ASSIGN, SAVEVALUE, MSAVEVALUE): returns the
// written block name and leaves the operand without its suffix.
std::string Sufijo(std::string_view nombre, std::string& op) {
  // Only the last character is examined. "X1+" gives "<nombre>_MAS" and leaves "X1". A lone "+"
  // leaves an empty operand, which the callers then report as a null A.
  if (!op.empty() && op.back() == '+') {
    op.pop_back();
    return std::string(nombre) + "_MAS";
  }
  if (!op.empty() && op.back() == '-') {
    op.pop_back();
    return std::string(nombre) + "_MENOS";
  }
  return std::string(nombre);
}

// Callers pass only text that StringValido accepted. It drops exactly the first and last
// character, so "\"a.txt\"" gives "a.txt".
std::string SinComillas(std::string_view s) { return std::string(s.substr(1, s.size() - 2)); }

// ---- Blocks, in the order of the block table --------------------------------

std::string BloqueAdvance(B& b) {
  // A is required and becomes the first field; B is optional and adds a field only when written.
  b.Dividir();
  b.Operandos(1, {{K::Valor, true}, {K::Valor}});
  return b.Registro("ADVANCE", "");
}

std::string BloqueAlter(B& b) {
  // The operator is optional, taken from the relational set. Four operands are required, reported
  // with the message without the period.
  std::string op = b.OperadorOpcional([](const std::string& w) { return OperadorAdmitido(w, kEnRelacional); });
  b.Dividir();
  b.Operandos(4,
              {{K::TransGrupo, true},
               {K::Valor, false, {"ALL"}},
               {K::Parametro, true, {"PR"}},
               {K::Valor, true},
               {K::Parametro, false, {"PR"}},
               {K::Valor},
               {K::Bloque}},
              false);
  return b.Registro("ALTER", op);
}

std::string BloqueAssemble(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Valor, true}});
  return b.Registro("ASSEMBLE", "");
}

std::string BloqueAssert(B& b) {
  std::string op = b.TomarOperador();
  b.Dividir();
  // Even with a bad operator, both operands are still walked so their own faults are reported. The
  // slot becomes "@error".
  if (!OperadorAdmitido(op, kEnAssert)) {
    b.Error(" -> Operador relacional inválido");
    b.Operandos(0, {{K::Valor, true}, {K::Valor, true}});
    return b.Registro("ASSERT", "@error");
  }
  // "ASSERT T,X" gives the record "ASSERT,X,": the operand sits in the slot untranslated, and the
  // appended comma leaves one empty field.
  if (op == "T") {
    // Type form: the transaction type stands in the slot.
    b.Demasiados(1);
    // A null A reports the null message and a missing A reports Faltan. Both keep the same record
    // shape, with "@error@" in the slot.
    if (b.NuloOAusente(0)) {
      if (b.Nulo(0)) b.MensajeNulo(0, false);
      else b.Faltan(1);
      return b.Registro("ASSERT", "@error@") + ",";
    }
    return b.Registro("ASSERT", b.Op(0)) + ",";
  }
  // No minimum: an ASSERT that lacks A or B is accepted here and stops the
  // run when it executes ("Assert sin operando B.").
  b.Operandos(0, {{K::Valor, true}, {K::Valor, true}});
  return b.Registro("ASSERT", op);
}

std::string BloqueAssign(B& b) {
  b.Dividir();
  // The name changes only when A is written. Without A the record uses plain ASSIGN, and Faltan
  // reports the missing operands.
  std::string nombre = "ASSIGN";
  if (b.Dado(0)) {
    std::string a = b.Op(0);
    // The suffix is stripped before the null test, so "+" alone is reported as a null A.
    nombre = Sufijo("ASSIGN", a);
    if (a.empty()) {
      b.MensajeNulo(0, false);
      b.Agregar("");
    } else if (TEditor::EsNumerico(a)) {
      std::string t = b.ed().GetValor(a);
      if (t == kError) b.Invalido(0);
      b.Agregar(t);
    } else if (TEditor::NombreValido(a, false)) {
      std::string t = b.ed().GetNroParametro(a);
      if (t == kError) b.Invalido(0);
      b.Agregar(t);
    } else {
      b.Invalido(0);
      b.Agregar(kError);
    }
    // B is a required value and C an optional function. The loop bound means an absent C adds no
    // field.
    for (int i = 1; i < b.cantidad() && i < 3; ++i) b.Operando(i, i == 1 ? TOp{K::Valor, true} : TOp{K::Funcion});
  }
  b.Demasiados(3);
  b.Faltan(2, false);
  return b.Registro(nombre, "");
}

std::string BloqueBuffer(B& b) {
  b.Dividir();
  // Any operand at all gives a single error, whatever the count. The record is the bare name with
  // no fields.
  if (b.cantidad() > 0) b.Error(" -> Demasiados parámetros");
  return "BUFFER";
}

// A "1" data stream when B is null or absent; C a block or empty.
void FlujoYBloque(B& b) {
  // Both fields are always written. "CLOSE P1" gives "CLOSE,P1,1,": stream "1" and an empty block.
  if (b.NuloOAusente(1)) b.Agregar("1");
  else b.Operando(1, {K::Valor});
  if (b.NuloOAusente(2)) b.Agregar("");
  else b.Operando(2, {K::Bloque});
}

std::string BloqueClose(B& b) {
  b.Dividir();
  std::string slot;
  // A goes into the slot untranslated and is only checked to be a number or a P-class SNA. A null
  // or absent A leaves the slot empty with no message.
  if (b.Dado(0) && !b.Op(0).empty()) {
    slot = b.Op(0);
    if (!TEditor::EsNumerico(slot) && b.ed().GetTipoSNA(slot) != kSnaP)
      b.Error(" -> El parámetro A debe corresponder a un parámetro de transacción");
  }
  FlujoYBloque(b);
  return b.Registro("CLOSE", slot);
}

// COUNT and SELECT: logical mode (operator of row 2 of the logical words) or
// relational mode (row 1 of the relational words, with an SNA class in E).
std::string CountSelect(B& b, std::string_view nombre, int max) {
  std::string op = b.TomarOperador();
  b.Dividir();
  // The logical set is tried first, so a word in both sets is read in logical mode. An invalid
  // operator leaves the kind as Facility.
  bool logico = OperadorAdmitido(op, kEnCountSelectLogico);
  bool relacional = !logico && OperadorAdmitido(op, kEnRelacional);
  if (!logico && !relacional) b.Error(" -> Operador lógico inválido");
  K kind = K::Facility;
  if (logico) kind = KindDeOperadorLogico(op);
  // In relational mode an SNA class in E decides how B and C are looked up. Without E, or when E
  // is not an SNA, they are looked up as facilities.
  if (relacional && b.Dado(4) && GetTokenSNA(b.Op(4)) > 0) kind = KindDeClase(b.Op(4));
  b.KindOperador(kind);
  // A is the parameter, B and C follow the operator's kind, D is a value and E the class. F is a
  // block, and only SELECT reaches it, because COUNT's max is 5.
  for (int i = 0; i < b.cantidad() && i < max; ++i) {
    if (i == 0) b.Operando(0, {K::Parametro, true});
    else if (i <= 2) b.Operando(i, {K::PorOperador, true});
    else if (i == 3) b.Operando(3, {K::Valor});
    else if (i == 4) {
      const std::string& e = b.Op(4);
      if (e.empty()) {
        b.Agregar("");
      } else if (relacional && GetTokenSNA(e) > 0) {
        b.Agregar("SNA_" + e);
      } else {
        // The logical mode takes no SNA class.
        b.Invalido(4);
        b.Agregar(kError);
      }
    } else {
      b.Operando(5, {K::Bloque});
    }
  }
  if (relacional) {
    // In relational mode, once three operands are written, E is required. D is required as well
    // unless the operator is MAX or MIN.
    if (b.cantidad() >= 3 && b.NuloOAusente(4)) b.MensajeNulo(4, false);
    if (b.cantidad() >= 3 && b.NuloOAusente(3) && op != "MAX" && op != "MIN") b.MensajeNulo(3, false);
  }
  b.Demasiados(max);
  b.Faltan(3);
  return b.Registro(nombre, op);
}

std::string BloqueCount(B& b) { return CountSelect(b, "COUNT", 5); }

// The operand field is ignored entirely: no Dividir, no checks, a bare record.
std::string BloqueDDEClose(B&) { return "DDECLOSE"; }

std::string BloqueDDEOpen(B& b) {
  b.Dividir();
  // Every path returns a record with two fields after the name, so a faulty DDEOPEN keeps the
  // record shape.
  if (b.NuloOAusente(0)) {
    b.Error(" -> El parámetro A es obligatorio");
    return "DDEOPEN,,";
  }
  const std::string& a = b.Op(0);
  if (!TEditor::StringValido(a)) {
    b.Error(" -> El parámetro A debe estar encerrado entre comillas dobles (\")");
    return "DDEOPEN," + a + ",";
  }
  std::string ruta = SinComillas(a);
  if (ruta.find(',') != std::string::npos) {
    b.Error(" -> El parámetro A no puede contener comas");
    return "DDEOPEN,@error@,";
  }
  // The error_code overload returns false when the path cannot be examined. Such a path, like a
  // missing file, gives only a warning, and the record keeps the unquoted path.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(ruta), ec))
    b.Warning("Advertencia" + FormateoNroLinea(b.n()) + " -> No se encontró el archivo \"" + ruta + "\"");
  return "DDEOPEN," + ruta + ",";
}

std::string BloqueDDESend(B& b) {
  b.Dividir();
  std::string slot, valor;
  // A goes into the slot untranslated. B goes through ConvertirSNA, where an empty result counts
  // as invalid just like the sentinel.
  if (b.NuloOAusente(0)) b.Error(" -> El parámetro A no puede ser nulo");
  else slot = b.Op(0);
  if (b.NuloOAusente(1)) {
    b.Error(" -> El parámetro B no puede ser nulo");
  } else {
    valor = b.ed().ConvertirSNA(b.Op(1));
    if (valor == kError || valor.empty()) {
      b.Invalido(1);
      valor = kError;
    }
  }
  return "DDESEND," + slot + "," + valor;
}

std::string BloqueDepart(B& b) {
  b.Dividir();
  // Queue A is required, and a count B is optional. The "Faltan" message here has no period.
  b.Operandos(1, {{K::Queue, true}, {K::Valor}}, false);
  return b.Registro("DEPART", "");
}

std::string BloqueEnter(B& b) {
  b.Dividir();
  // A null storage reports with its index, through conIndice.
  b.Operandos(1, {{K::Storage, true, {}, true}, {K::Valor}});
  return b.Registro("ENTER", "");
}

std::string BloqueExamine(B& b) {
  b.Dividir();
  // A written but empty B selects the transaction-group form of A; otherwise A is a group. Faltan
  // still demands three written operands in both forms.
  bool transaccional = b.Nulo(1);
  for (int i = 0; i < b.cantidad() && i < 3; ++i) {
    if (i == 0) {
      if (b.Op(0).empty()) {
        if (transaccional) b.MensajeNulo(0, true);
        else b.ErrorIndice(0, " -> El parámetro no debe ser nulo");
        b.Agregar("");
      } else {
        // The two null messages differ: the transaction-group form names the letter, the group
        // form only the index.
        b.Operando(0, {transaccional ? K::TransGrupo : K::Grupo});
      }
    } else {
      b.Operando(i, {i == 1 ? K::Valor : K::Bloque});
    }
  }
  b.Demasiados(3);
  b.Faltan(3, false);
  return b.Registro("EXAMINE", "");
}

std::string BloqueFavail(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Facility, true}});
  return b.Registro("FAVAIL", "");
}

std::string BloqueFunavail(B& b) {
  b.Dividir();
  // Eight positions: A facility; B, E and G take only CO or RE; C, F and H are blocks; D is a
  // required parameter. Only A must be written.
  b.Operandos(1, {{K::Facility, true, {}, true},
                  {K::Ninguno, false, {"CO", "RE"}},
                  {K::Bloque},
                  {K::Parametro, true},
                  {K::Ninguno, false, {"CO", "RE"}},
                  {K::Bloque},
                  {K::Ninguno, false, {"CO", "RE"}},
                  {K::Bloque}});
  // A removal (RE) needs the block its transactions go to.
  if (b.Dado(1) && b.Op(1) == "RE" && b.NuloOAusente(2)) b.Error(" -> El parámetro C no deber ser nulo.");
  // The same rule as for B and C: an RE in E needs F, and an RE in G needs H.
  if (b.Dado(4) && b.Op(4) == "RE" && b.NuloOAusente(5)) b.Error(" -> El parámetro F no debe ser nulo");
  if (b.Dado(6) && b.Op(6) == "RE" && b.NuloOAusente(7)) b.Error(" -> El parámetro H no debe ser nulo.");
  return b.Registro("FUNAVAIL", "");
}

std::string BloqueGate(B& b) {
  std::string op = b.TomarOperador();
  b.Dividir();
  // With an invalid operator KindOperador is not called, so A is looked up as a facility.
  if (!OperadorAdmitido(op, kEnGate)) b.Error(" -> Operador lógico inválido");
  else b.KindOperador(KindDeOperadorLogico(op));
  b.Operandos(1, {{K::PorOperador, true}, {K::Bloque}});
  return b.Registro("GATE", op);
}

std::string BloqueGather(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Valor, true}});
  return b.Registro("GATHER", "");
}

std::string BloqueGenerate(B& b) {
  b.Dividir();
  bool alguno = false;
  // Up to five operands, each a value. A null one keeps its position as an empty field.
  for (int i = 0; i < b.cantidad() && i < 5; ++i) {
    const std::string& op = b.Op(i);
    if (op.empty()) {
      b.Agregar("");
      continue;
    }
    alguno = true;
    std::string t = b.ed().GetValor(op);
    // A parameter or priority has no transaction to read it from.
    if (t == kError || t.rfind("SNA_P", 0) == 0) {
      b.Invalido(i);
      t = kError;
    }
    b.Agregar(t);
  }
  b.Demasiados(5);
  // At least one non-empty operand is needed, and then A or D must be given. "GENERATE ,,,5"
  // passes, while "GENERATE ,5" fails the second test.
  if (!alguno) b.Error(" -> Faltan parámetros.");
  else if (b.NuloOAusente(0) && b.NuloOAusente(3))
    b.Error(" -> Faltan parámetros. Generate debe tener Media ó Cantidad definido.");
  return b.Registro("GENERATE", "");
}

std::string BloqueIndex(B& b) {
  b.Dividir();
  b.Operandos(0, {{K::Parametro, true, {}, true}, {K::Valor, true}});
  // With a single operand, B is absent. It is reported as null here and Faltan reports it again,
  // giving two messages.
  if (b.cantidad() == 1) b.MensajeNulo(1, false);
  b.Faltan(2);
  return b.Registro("INDEX", "");
}

std::string BloqueJoin(B& b) {
  b.Dividir();
  // Whether B is written decides A's kind, even if B is null: a group with two operands, a
  // transaction group with one.
  b.Operandos(1, {{b.Dado(1) ? K::Grupo : K::TransGrupo, true}, {K::Valor}});
  return b.Registro("JOIN", "");
}

std::string BloqueLeave(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Storage, true}, {K::Valor}});
  return b.Registro("LEAVE", "");
}

std::string BloqueLink(B& b) {
  b.Dividir();
  // B is required: FIFO or LIFO pass through as keywords, anything else is a value.
  b.Operandos(2, {{K::UserChain, true}, {K::Valor, true, {"FIFO", "LIFO"}}, {K::Bloque}});
  return b.Registro("LINK", "");
}

std::string BloqueLogic(B& b) {
  std::string op = b.TomarOperador();
  b.Dividir();
  if (!OperadorAdmitido(op, kEnLogic)) b.Error(" -> Operador lógico de switch inválido");
  b.Operandos(1, {{K::LogicSwitch, true}});
  return b.Registro("LOGIC", op);
}

std::string BloqueLoop(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Parametro, true}, {K::Bloque}});
  return b.Registro("LOOP", "");
}

std::string BloqueMark(B& b) {
  b.Dividir();
  b.Operandos(0, {{K::Parametro, true}});
  return b.Registro("MARK", "");
}

std::string BloqueMatch(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Bloque, true}});
  return b.Registro("MATCH", "");
}

std::string BloqueMsavevalue(B& b) {
  b.Dividir();
  std::string nombre = "MSAVEVALUE";
  if (b.Dado(0)) {
    std::string a = b.Op(0);
    // The +/- suffix picks the block name. The matrix is then looked up without the suffix.
    nombre = Sufijo("MSAVEVALUE", a);
    if (a.empty()) {
      b.MensajeNulo(0, false);
      b.Agregar("");
    } else {
      std::string t = b.ed().GetNroMatrix(a);
      if (t == kError) b.Invalido(0);
      b.Agregar(t);
    }
    // B, C and D are required values. Together with Faltan(4), MSAVEVALUE needs all four operands.
    for (int i = 1; i < b.cantidad() && i < 4; ++i) b.Operando(i, {K::Valor, true});
  }
  b.Demasiados(4);
  b.Faltan(4);
  return b.Registro(nombre, "");
}

std::string BloqueMsgBox(B& b) {
  b.Dividir();
  // Quoted text goes into the first field with its quotes kept. Any other text goes through
  // ConvertirSNA into the second field: "MSGBOX,,<translation>".
  if (!b.Dado(0)) {
    b.Faltan(1);
    return "MSGBOX,";
  }
  const std::string& a = b.Op(0);
  if (a.empty()) {
    b.Error(" -> El parámetro A es obligatorio");
    return "MSGBOX,";
  }
  if (TEditor::StringValido(a)) return "MSGBOX," + a + ",";
  std::string t = b.ed().ConvertirSNA(a);
  if (t == kError || t.empty()) {
    b.Invalido(0);
    t = kError;
  }
  return "MSGBOX,," + t;
}

std::string BloqueOpen(B& b) {
  b.Dividir();
  std::string slot;
  // A null A leaves an empty slot. An unquoted A, or a quoted A with a comma, puts "@error@" in
  // the slot. A valid A is written without its quotes.
  if (b.NuloOAusente(0)) {
    b.Error(" -> El parámetro A no puede ser nulo");
  } else if (!TEditor::StringValido(b.Op(0))) {
    b.Error(" -> El parámetro A debe estar encerrado entre comillas dobles (\")");
    slot = kError;
  } else if (b.Op(0).find(',') != std::string::npos) {
    b.Error(" -> El parámetro A no puede contener comas");
    slot = kError;
  } else {
    slot = SinComillas(b.Op(0));
  }
  FlujoYBloque(b);
  return b.Registro("OPEN", slot);
}

std::string BloquePreempt(B& b) {
  b.Dividir();
  // A facility, B only PR, C a block, D a parameter, E only RE. Only A must be written.
  b.Operandos(1, {{K::Facility, true},
                  {K::Ninguno, false, {"PR"}},
                  {K::Bloque},
                  {K::Parametro},
                  {K::Ninguno, false, {"RE"}}});
  // RE needs C, the block its transactions go to, as in FUNAVAIL.
  if (b.Dado(4) && b.Op(4) == "RE" && b.NuloOAusente(2)) b.Error(" -> El parámetro C no debe ser nulo si RE");
  return b.Registro("PREEMPT", "");
}

std::string BloquePriority(B& b) {
  b.Dividir();
  for (int i = 0; i < b.cantidad() && i < 2; ++i) {
    if (i == 0) {
      b.Operando(0, {K::Valor, true});
    } else if (b.Op(1).empty() || b.Op(1) == "BU") {
      b.Agregar("SNA_BU");
    } else {
      b.Invalido(1);
      b.Agregar(kError);
    }
  }
  b.Demasiados(2);
  b.Faltan(1);
  return b.Registro("PRIORITY", "");
}

std::string BloqueQueue(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Queue, true}, {K::Valor}});
  return b.Registro("QUEUE", "");
}

std::string BloqueRead(B& b) {
  b.Dividir();
  std::string slot;
  if (b.NuloOAusente(0)) {
    b.Error(" -> El parámetro A no puede ser nulo");
  } else {
    // Same check as CLOSE, but here a null or absent A is an error.
    slot = b.Op(0);
    if (!TEditor::EsNumerico(slot) && b.ed().GetTipoSNA(slot) != kSnaP)
      b.Error(" -> El parámetro A debe corresponder a un parámetro de transacción");
  }
  FlujoYBloque(b);
  return b.Registro("READ", slot);
}

std::string BloqueRelease(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Facility, true}});
  return b.Registro("RELEASE", "");
}

std::string BloqueRemove(B& b) {
  std::string op = b.OperadorOpcional([](const std::string& w) { return OperadorAdmitido(w, kEnRelacional); });
  b.Dividir();
  // A is a group only when C is written and A is not null. Otherwise A is a transaction group.
  K a = b.Dado(2) && !b.Nulo(0) ? K::Grupo : K::TransGrupo;
  b.Operandos(1, {{a, true},
                  {K::Valor, false, {"ALL"}},
                  {K::Valor},
                  {K::ParamNoNum, false, {"PR"}},
                  {K::Valor},
                  {K::Bloque}});
  return b.Registro("REMOVE", op);
}

std::string BloqueReturn(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Facility, true}});
  return b.Registro("RETURN", "");
}

std::string BloqueSavail(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Storage, true}});
  return b.Registro("SAVAIL", "");
}

std::string BloqueSavevalue(B& b) {
  b.Dividir();
  std::string nombre = "SAVEVALUE";
  if (b.Dado(0)) {
    std::string a = b.Op(0);
    nombre = Sufijo("SAVEVALUE", a);
    if (a.empty()) {
      b.MensajeNulo(0, false);
      b.Agregar("");
    } else {
      std::string t = b.ed().GetNroSavevalues(a);
      if (t == kError) b.Invalido(0);
      b.Agregar(t);
    }
    if (b.Dado(1)) b.Operando(1, {K::Valor, true});
  }
  b.Demasiados(2);
  b.Faltan(2);
  return b.Registro(nombre, "");
}

std::string BloqueScan(B& b) {
  std::string op = b.OperadorOpcional([](const std::string& w) { return OperadorAdmitido(w, kEnRelacional); });
  b.Dividir();
  // Five operands are required. B takes PR as a keyword, or a number as written, or a parameter.
  b.Operandos(5, {{K::TransGrupo, true},
                  {K::ParamNoNum, false, {"PR"}},
                  {K::Valor},
                  {K::Parametro, false, {"PR"}},
                  {K::Parametro},
                  {K::Bloque}});
  return b.Registro("SCAN", op);
}

std::string BloqueSeize(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Facility, true}});
  return b.Registro("SEIZE", "");
}

std::string BloqueSelect(B& b) { return CountSelect(b, "SELECT", 6); }

std::string BloqueSplit(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Valor, true}, {K::Bloque}, {K::Parametro}});
  return b.Registro("SPLIT", "");
}

std::string BloqueSunavail(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Storage, true}});
  return b.Registro("SUNAVAIL", "");
}

std::string BloqueTabulate(B& b) {
  b.Dividir();
  b.Operandos(1, {{K::Table, true}, {K::Valor}});
  return b.Registro("TABULATE", "");
}

std::string BloqueTerminate(B& b) {
  b.Dividir();
  // With no operands the record is the bare name and the flag stays unset. Any written operand,
  // even an empty one, sets it.
  if (b.cantidad() == 0) return "TERMINATE";
  b.MarcarTerminateConA();
  b.Operandos(0, {{K::Valor}});
  return b.Registro("TERMINATE", "");
}

std::string BloqueTest(B& b) {
  std::string op = b.TomarOperador();
  b.Dividir();
  bool ok = OperadorAdmitido(op, kEnTest);
  if (!ok) b.Error(" -> Operador relacional inválido");
  b.Operandos(2, {{K::Valor, true}, {K::Valor, true}, {K::Bloque}});
  // A bad operator still walks the operands. The slot becomes "@error" rather than the rejected
  // word.
  return b.Registro("TEST", ok ? op : "@error");
}

// A numeric TRANSFER selection: a fraction below 1 is read in thousandths.
std::string NumeroTransfer(const std::string& op) {
  double v = 0;
  // The whole operand must parse as a double. Trailing text makes it invalid.
  auto [ptr, ec] = std::from_chars(op.data(), op.data() + op.size(), v);
  if (ec != std::errc() || ptr != op.data() + op.size()) return kError;
  // Values below 1 are scaled: 0.25 gives 250 and 0 stays 0. Values of 1 or more are kept, so 1.5
  // truncates to 1.
  if (v < 1) {
    v *= 1000;
    // 0.3 * 1000 may land a hair below 300; the source meant 300.
    double r = std::round(v);
    // The snap applies only within 1e-9 of a whole number. 0.3456 gives 345.6, which is then
    // truncated to 345.
    if (std::fabs(v - r) < 1e-9) v = r;
  }
  // The range check runs after scaling, and truncation is toward zero.
  if (!TEditor::EnRango32(v)) return kError;
  return fmt::format("{}", static_cast<long long>(std::trunc(v)));
}

std::string BloqueTransfer(B& b) {
  b.Dividir();
  // FN and P are written as SNA_FNT and SNA_PT, and the other words as "SNA_" + word. modo stays
  // empty for a numeric or SNA selection.
  static constexpr std::array<std::string_view, 7> kModos = {"BOTH", "ALL", "PICK", "FN", "P", "SBR", "SIM"};
  std::string modo;
  if (b.Dado(0)) {
    const std::string& a = b.Op(0);
    if (std::find(kModos.begin(), kModos.end(), a) != kModos.end()) {
      modo = a;
      b.Agregar(a == "FN" ? "SNA_FNT" : a == "P" ? "SNA_PT" : "SNA_" + a);
    } else {
      // An empty A adds an empty field with no message. Numbers go through NumeroTransfer, and
      // other text goes through ConvertirSNA.
      std::string t = a.empty() ? std::string() : TEditor::EsNumerico(a) ? NumeroTransfer(a) : b.ed().ConvertirSNA(a);
      if (t == kError) b.Error(" -> Párametro inválido" + TEditor::MotivoFueraDeRango(a));
      b.Agregar(t);
    }
  }
  bool fnp = modo == "FN" || modo == "P";
  for (int i = 1; i < b.cantidad() && i < 4; ++i) {
    // B is a function in FN mode, a parameter in P mode, and a block otherwise. C is plain in FN
    // and P modes and a block otherwise. D is plain only in ALL mode and otherwise copied
    // untranslated.
    if (i == 1) b.Operando(1, {modo == "FN" ? K::Funcion : modo == "P" ? K::Parametro : K::Bloque});
    else if (i == 2) b.Operando(2, {fnp ? K::Plano : K::Bloque});
    else if (modo == "ALL") b.Operando(3, {K::Plano});
    else b.Agregar(b.Op(3));
  }
  b.Demasiados(4);
  b.Faltan(1);
  return b.Registro("TRANSFER", "");
}

std::string BloqueType(B& b) {
  b.Dividir();
  // A is written untranslated. A null or absent A gives an empty first field and the error.
  if (b.NuloOAusente(0)) {
    b.Error(" -> El parámetro A es obligatorio");
    return "TYPE,,";
  }
  return "TYPE," + b.Op(0) + ",";
}

std::string BloqueUnlink(B& b) {
  // The optional operator comes from the TEST set, not the relational set used by ALTER, REMOVE
  // and SCAN.
  std::string op = b.OperadorOpcional([](const std::string& w) { return OperadorAdmitido(w, kEnTest); });
  b.Dividir();
  b.Operandos(2, {{K::UserChain, true},
                  {K::Bloque, true},
                  {K::Valor, false, {"ALL"}},
                  {K::Parametro, false, {"BACK"}},
                  {K::Valor},
                  {K::Bloque}});
  return b.Registro("UNLINK", op);
}

std::string BloqueWrite(B& b) {
  b.Dividir();
  std::string slot;
  // A quoted A goes into the slot with its quotes and adds no field. A parameter A adds a field
  // after an empty slot. So "WRITE \"x\"" gives "WRITE,\"x\",1,0,0", while a parameter gives
  // "WRITE,,<P>,1,0,0".
  if (b.NuloOAusente(0)) {
    b.Error(" -> El parámetro A no puede ser nulo");
    b.Agregar("");
  } else if (TEditor::StringValido(b.Op(0))) {
    slot = b.Op(0);
  } else if (TEditor::EsNumerico(b.Op(0))) {
    b.Invalido(0);
    b.Agregar(kError);
  } else if (b.ed().GetTipoSNA(b.Op(0)) == kSnaP && b.ed().ConvertirSNA(b.Op(0)) != kError) {
    b.Agregar(b.ed().ConvertirSNA(b.Op(0)));
  } else {
    b.Error(
        " -> El parámetro A debe corresponder a un parámetro de transacción o una cadena encerrada entre comillas "
        "dobles(\")");
    b.Agregar(kError);
  }
  // Defaults: stream "1" and block "0". CLOSE, OPEN and READ use "" for the block instead.
  if (b.NuloOAusente(1)) b.Agregar("1");
  else b.Operando(1, {K::Valor});
  if (b.NuloOAusente(2)) b.Agregar("0");
  else b.Operando(2, {K::Bloque});
  std::string d = "0";
  // An absent D and ON both write "0"; OFF writes "1".
  if (!b.NuloOAusente(3)) {
    const std::string& w = b.Op(3);
    if (std::string_view("ON|OFF").find(w) == std::string_view::npos) {
      b.Error(" -> El parámetro D no es válido, los valores posibles son ON/OFF");
      d = kError;
    } else if (w != "ON") {
      d = "1";
    }
  }
  b.Agregar(d);
  // There is no Faltan here: a missing A is already reported by the null test above.
  b.Demasiados(4);
  return b.Registro("WRITE", slot);
}

using TTraductor = std::string (*)(B&);
// ORDER MATTERS: one translator per block number, in the order of the block table.
constexpr std::array<TTraductor, kCantidadBloques> kTraductores = {
    BloqueAdvance,  BloqueAlter,    BloqueAssemble,  BloqueAssert,   BloqueAssign,    BloqueBuffer,   BloqueClose,
    BloqueCount,    BloqueDDEClose, BloqueDDEOpen,   BloqueDDESend,  BloqueDepart,    BloqueEnter,    BloqueExamine,
    BloqueFavail,   BloqueFunavail, BloqueGate,      BloqueGather,   BloqueGenerate,  BloqueIndex,    BloqueJoin,
    BloqueLeave,    BloqueLink,     BloqueLogic,     BloqueLoop,     BloqueMark,      BloqueMatch,    BloqueMsavevalue,
    BloqueMsgBox,   BloqueOpen,     BloquePreempt,   BloquePriority, BloqueQueue,     BloqueRead,     BloqueRelease,
    BloqueRemove,   BloqueReturn,   BloqueSavail,    BloqueSavevalue, BloqueScan,     BloqueSeize,    BloqueSelect,
    BloqueSplit,    BloqueSunavail, BloqueTabulate,  BloqueTerminate, BloqueTest,     BloqueTransfer, BloqueType,
    BloqueUnlink,   BloqueWrite};
// A short initializer leaves the trailing entries of the sized array as nullptr, and this
// assertion rejects that at compile time.
static_assert(std::find(kTraductores.begin(), kTraductores.end(), nullptr) == kTraductores.end(),
              "one translator for every source block number");

}  // namespace

// A fresh TEditorBloques per block, so nothing carries over between blocks except the editor's
// lists, messages and flag.
std::string TEditor::TraducirBloque(int id, int n, std::string_view campo) {
  TEditorBloques b(*this, n, campo);
  // id is the 1-based block number, so id must lie in 1..kCantidadBloques for this index.
  return kTraductores[id - 1](b);
}

}  // namespace kavrel
