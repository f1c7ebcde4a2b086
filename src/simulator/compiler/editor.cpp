// TEditor: the compile driver (three passes over the source) and messages.
#include "simulator/compiler/editor.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "common/text_utils.h"
#include "simulator/compiler/compiler_tables.h"
#include "simulator/compiler/line_spans.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

namespace {

// The first word (up to the first blank) and the rest after that blank.
std::pair<std::string_view, std::string_view> PrimeraPalabra(std::string_view s) {
  size_t b = s.find(' ');
  if (b == std::string_view::npos) return {s, std::string_view()};
  return {s.substr(0, b), s.substr(b + 1)};
}

// Cuts a line at its first ";" (the comment) and trims it.
// A ";" inside a quoted text belongs to the text.
std::string_view SinComentario(std::string_view linea) { return Recortar(linea.substr(0, InicioComentario(linea))); }

bool EsComentario(std::string_view linea) {
  std::string_view t = Recortar(linea);
  return t.empty() || t[0] == ';' || t[0] == '*';
}

// Where a line lies in the source and whether pass 3 translates it as a
// block: eight bytes a line, half a view.
struct TLinea {
  uint32_t inicio;
  uint32_t largo : 31;
  uint32_t bloque : 1;
};
// Sources up to 2 GiB: every line's place and length fit.
inline constexpr size_t kFuenteMaxima = (size_t{1} << 31) - 1;

// The lines of a text (CR LF, LF or CR ends), as DividirLineas cuts them.
std::vector<TLinea> UbicarLineas(std::string_view texto) {
  if (texto.size() > kFuenteMaxima) throw std::length_error("fuente demasiado grande");
  std::vector<TLinea> out;
  out.reserve(static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n')) + 1);
  size_t pos = 0;
  while (pos < texto.size()) {
    size_t fin = pos;
    while (fin < texto.size() && texto[fin] != '\r' && texto[fin] != '\n') ++fin;
    out.push_back({static_cast<uint32_t>(pos), static_cast<uint32_t>(fin - pos), 0});
    if (fin == texto.size()) break;
    pos = fin + (texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

bool EsNombreConocido(std::string_view palabra) { return GetBloqueID(palabra) > 0 || GetSentenciaID(palabra) > 0; }

}  // namespace

TEditor::TEditor() = default;

void TEditor::Error(int n, std::string_view sufijo) {
  detalle_errores_.push_back("Error en linea " + FormateoNroLinea(n) + std::string(sufijo));
}

void TEditor::ErrorIndice(int n, std::string_view infijo, int indice, std::string_view sufijo) {
  detalle_errores_.push_back("Error en linea " + FormateoNroLinea(n) + std::string(infijo) + std::to_string(indice) +
                             std::string(sufijo));
}

bool TEditor::EsFuncion(std::string_view linea) {
  auto [primera, resto] = PrimeraPalabra(linea);
  if (strLike(primera, "FUNCTION")) return true;
  return strLike(PrimeraPalabra(Recortar(resto)).first, "FUNCTION");
}

bool TEditor::EsBloque(std::string_view linea) {
  auto [primera, resto] = PrimeraPalabra(SinComentario(linea));
  if (EsNombreConocido(primera)) return true;
  std::string_view segunda = PrimeraPalabra(Recortar(resto)).first;
  return !segunda.empty() && EsNombreConocido(segunda);
}

TEditor::TSentencia TEditor::AnalizarSentencia(int n, int contadorBloques, std::string_view linea,
                                               std::string_view siguiente) {
  lineaMensajes_ = n;
  TSentencia r;
  auto [a, restoCrudo] = PrimeraPalabra(SinComentario(linea));
  std::string_view resto = Recortar(restoCrudo);

  if (int id = GetSentenciaID(a); id > 0) {
    // Run control writes no record: a valid statement joins the program's
    // run-control list, a faulty one has reported its fault.
    const auto control = [&r](bool valido) { r.tipo = valido ? TSentencia::Control : TSentencia::SinRegistro; };
    switch (id) {
      case kInitial:
        r.tipo = TSentencia::Registro;
        r.texto = std::string(NombreSentencia(kInitial)) + "," + SentenciaInitial(n, resto);
        break;
      case kStart: control(SentenciaStart(n, resto, r.control)); break;
      case kRmult: control(SentenciaRmult(n, resto, r.control)); break;
      case kReset:
      case kClear:
        r.control = {id == kReset ? TControl::Reset : TControl::Clear, 0, true, n};
        control(SinOperandos(n, resto));
        break;
      case kSimulate: r.tipo = TSentencia::SinRegistro; break;
      case kEnd: r.tipo = TSentencia::Fin; break;
      default:
        r.tipo = TSentencia::Registro;
        Error(n, " -> Falta etiqueta o etiqueta no válida");
        r.texto = "@error@";
        break;
    }
    return r;
  }

  auto [b, campoCrudo] = PrimeraPalabra(resto);
  std::string_view campo = Recortar(campoCrudo);
  int id = GetSentenciaID(b);
  if (id > 0) {
    std::string etiqueta = upperCase(a);
    if (Lista(TSeccion::Equs).GetIdEntidad(etiqueta) > 0)
      etiqueta = std::to_string(Lista(TSeccion::Equs).GetValorEntidad(etiqueta));
    r.tipo = TSentencia::Registro;
    // The record starts with the statement's name.
    const std::string registro = std::string(NombreSentencia(static_cast<TSentenciaId>(id))) + ",";
    switch (id) {
      case kBVariable: r.texto = registro + SentenciaBVariable(n, etiqueta, campo); break;
      case kEqu: r.texto = registro + SentenciaEqu(n, etiqueta, campo); break;
      case kFunction: r.texto = registro + SentenciaFunction(n, etiqueta, campo, siguiente); break;
      case kFVariable: r.texto = registro + SentenciaVariable(n, etiqueta, campo, false); break;
      case kVariable: r.texto = registro + SentenciaVariable(n, etiqueta, campo, true); break;
      case kMatrix: r.texto = registro + SentenciaMatrix(n, etiqueta, campo); break;
      case kQTable: r.texto = registro + SentenciaQTable(n, etiqueta, campo); break;
      case kStorage: r.texto = registro + SentenciaStorage(n, etiqueta, campo); break;
      case kTable: r.texto = registro + SentenciaTable(n, etiqueta, campo); break;
      case kInitial:
        Error(n, " -> No debe tener etiqueta.");
        r.texto = "@error@";
        break;
      default:
        // START, SIMULATE, CLEAR, END, RESET, RMULT with a label: taken for a
        // block line, which pass 3 reports as an invalid block.
        r.tipo = TSentencia::Bloque;
        break;
    }
    return r;
  }

  if (GetBloqueID(a) <= 0) {
    if (etiquetas_.Existe(a))
      Warning(fmt::format("Advertencia{} -> Etiqueta repetida {}; se usa la primera definición", FormateoNroLinea(n),
                          upperCase(a)));
    if (etiquetas_.Insertar(a, contadorBloques) == 0) Error(n, " -> Demasiadas etiquetas" + TEntidades::TextoLimite());
  }
  r.tipo = TSentencia::Bloque;
  return r;
}

TResultadoCompilacion TEditor::Compilar(std::string_view fuente) {
  *this = TEditor();  // every list, message and flag starts empty
  TResultadoCompilacion res;
  try {
    // Tabs separate fields like blanks; the source is copied only to turn them.
    std::string conBlancos;
    if (fuente.find('\t') != std::string_view::npos) {
      conBlancos.assign(fuente);
      std::replace(conBlancos.begin(), conBlancos.end(), '\t', ' ');
      fuente = conBlancos;
    }
    std::vector<TLinea> ubicaciones = UbicarLineas(fuente);
    auto linea = [&](size_t i) { return fuente.substr(ubicaciones[i].inicio, ubicaciones[i].largo); };

    TCompiledProgram programa;
    // Block records run to about one and a half times their source lines; the
    // rest of the program text goes in front of them in this room. Pages that
    // are never written take no memory.
    programa.ReservarBloques(2 * fuente.size() + 4096);
    struct TPendiente {
      int n;  // 1-based: the line is linea(n - 1)
      std::string datos;
    };
    std::vector<TPendiente> funciones;
    int contadorBloques = 1;

    // Pass 1: control statements; labels; block lines and FUNCTIONs wait.
    // END ends the source: nothing after it is read.
    bool fin = false;
    for (size_t i = 0; i < ubicaciones.size() && !fin; ++i) {
      lineaActual_ = static_cast<int32_t>(i);
      int n = static_cast<int>(i) + 1;
      const std::string_view texto = linea(i);
      if (EsComentario(texto)) continue;
      if (EsFuncion(texto)) {
        std::string datos;
        size_t j = i + 1;
        while (j < ubicaciones.size() && !EsBloque(linea(j)) && !EsComentario(linea(j))) {
          if (!datos.empty() && datos.back() != '/') datos += '/';
          datos += SinComentario(linea(j));
          ++j;
        }
        funciones.push_back({n, std::move(datos)});
        i = j - 1;
        continue;
      }
      TSentencia s = AnalizarSentencia(n, contadorBloques, texto, std::string_view());
      switch (s.tipo) {
        case TSentencia::Bloque:
          ubicaciones[i].bloque = 1;
          ++contadorBloques;
          break;
        case TSentencia::Control:
          if (s.control.tipo == TControl::Start) res.start = s.control.valor;
          res.control.push_back(s.control);
          break;
        case TSentencia::Fin:
          fin = true;
          break;
        case TSentencia::Registro:
          programa.AgregarSentencia(std::to_string(n) + "," + s.texto);
          break;
        case TSentencia::SinRegistro:
          break;
      }
    }

    // Pass 2: FUNCTION statements, written after every other statement.
    for (const auto& f : funciones) {
      lineaActual_ = f.n - 1;
      TSentencia s = AnalizarSentencia(f.n, contadorBloques, linea(f.n - 1), f.datos);
      programa.AgregarSentencia(std::to_string(f.n) + "," + (s.texto.empty() ? std::string("@error@") : s.texto));
      if (s.tipo != TSentencia::Registro) Error(f.n, " -> Bloque inválido");
    }

    RevisarDefinicionesRecursivas(programa.sentencias());

    // Pass 3: blocks, numbered in source order; every label is known by now.
    for (size_t i = 0, k = 0; i < ubicaciones.size(); ++i) {
      if (!ubicaciones[i].bloque) continue;
      const int n = static_cast<int>(i) + 1;
      lineaActual_ = n - 1;
      programa.AgregarBloque(std::to_string(n) + "," + AnalizarBloque(n, static_cast<int>(++k), linea(i)));
    }

    if (!terminateConParametroA_) Warning("Advertencia -> No hay bloques TERMINATE con parámetro A");

    for (int s = 0; s < kCantidadSecciones; ++s) {
      const TEntidades& lista = listas_[s];
      for (int k = 1; k <= lista.posicion(); ++k)
        programa.AgregarNombre(static_cast<TSeccion>(s), lista.GetNombreEntidad(k));
    }
    // The line places are done with; the program text is the last allocation.
    ubicaciones = {};
    res.programa = std::move(programa).Texto();
  } catch (const std::exception&) {
    res.falloInesperado = true;
    res.programa.clear();
    res.mensajeFallo = "Error en linea " + std::to_string(lineaActual_ + 1) + " -> ERROR inesperado en compilación.";
  }
  if (res.falloInesperado) detalle_errores_ = {res.mensajeFallo};
  for (const auto& e : detalle_errores_) res.errores += e + "\r\n";
  for (const auto& w : detalle_warnings_) res.warnings += w + "\r\n";
  res.lineaActual = lineaActual_;
  return res;
}

std::string TEditor::AnalizarBloque(int n, int k, std::string_view linea) {
  lineaMensajes_ = n;
  auto [nombre, resto] = PrimeraPalabra(SinComentario(linea));
  std::string_view campo = Recortar(resto);
  if (GetBloqueID(nombre) <= 0) {
    auto [segunda, despues] = PrimeraPalabra(campo);
    nombre = segunda;
    campo = Recortar(despues);
  }
  int id = GetBloqueID(nombre);
  if (id <= 0) {
    Error(n, " -> Bloque inválido");
    return "Error en la linea";
  }
  return std::to_string(k) + "," + TraducirBloque(id, n, campo);
}

}  // namespace kavrel
