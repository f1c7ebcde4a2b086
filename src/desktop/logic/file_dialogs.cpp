/*
 * Describes the desktop file dialogs for each file kind: the filters offered, which filter starts
 * selected, the default extension, and how a typed name gets that extension. The document filters
 * share one ordered table, and PreselectedFilter's indices point into it. The Model list places
 * the GPSS filter before the catch-all, so the first four positions stay the same for Model,
 * Module and Class. WithSuffix builds on DefaultSuffix and EndsWithIgnoringCase.
 */
#include "desktop/logic/file_dialogs.h"

#include <array>

#include "common/text_utils.h"

namespace kavrel {

namespace {

// ORDER DOCUMENT FILTERS: as the model, module and class dialogs list them.
constexpr std::array<TFileFilter, 5> kDocumentFilters{{
    {"Archivo XML (*.xml)", "*.xml"},
    {"Archivos de modelo (*.gmdl)", "*.gmdl"},
    {"Archivos de modulo (*.gmod)", "*.gmod"},
    {"Archivos de clase (*.gclass)", "*.gclass"},
    {"Todos los archivos (*.*)", "*"},
}};

constexpr TFileFilter kGpsFilter{"Archivo GPSS (*.GPS)", "*.gps"};

bool EndsWithIgnoringCase(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && strLike(s.substr(s.size() - end.size()), end);
}

}  // namespace

std::vector<TFileFilter> FileFilters(TFileKind kind) {
  switch (kind) {
    // Abrir opens a GPSS program too, in its editor.
    case TFileKind::Model: {
      // Copies all but the catch-all, appends the GPSS filter and then the catch-all again, so
      // Model shows six filters with "*" last.
      std::vector<TFileFilter> f(kDocumentFilters.begin(), kDocumentFilters.end() - 1);
      f.push_back(kGpsFilter);
      f.push_back(kDocumentFilters.back());
      return f;
    }
    case TFileKind::Module:
    case TFileKind::Class: return {kDocumentFilters.begin(), kDocumentFilters.end()};
    case TFileKind::Gps: return {kGpsFilter};
    // kDocumentFilters[4] is the catch-all "*" filter, offered second in each view export.
    case TFileKind::Svg: return {{"Gráfico vectorial SVG (*.svg)", "*.svg"}, kDocumentFilters[4]};
    case TFileKind::Bmp: return {{"Mapa de bits de Windows (*.bmp)", "*.bmp"}, kDocumentFilters[4]};
    case TFileKind::Png: return {{"Imagen PNG (*.png)", "*.png"}, kDocumentFilters[4]};
    case TFileKind::Pdf: return {{"Documento PDF (*.pdf)", "*.pdf"}, kDocumentFilters[4]};
    case TFileKind::Report:
      return {{"Todos los Archivos (*)", "*"},
              {"Archivos de Texto (*.TXT *.txt)", "*.txt"},
              {"Reporte JSON (*.json)", "*.json"},
              {"Reporte CSV (*.csv)", "*.csv"}};
    case TFileKind::Jpeg: return {{"JPEG (*.jpg)", "*.jpg *.jpeg"}};
    case TFileKind::Text: return {{"Texto (*.txt)", "*.txt"}};
    // A class icon may be a PNG too: it is converted the same way.
    case TFileKind::Icon: return {{"JPEG (*.jpg)", "*.jpg *.jpeg"}, {"Imagen PNG (*.png)", "*.png"}};
  }
  // Reached only for a value outside the enumerators, and it gives an empty filter list.
  return {};
}

int PreselectedFilter(TFileKind kind) {
  switch (kind) {
    // Indices into kDocumentFilters: 1 is the model filter, 2 the module one, 3 the class one;
    // every other kind starts on its first filter.
    case TFileKind::Model: return 1;  // ORDER DOCUMENT FILTERS
    case TFileKind::Module: return 2;
    case TFileKind::Class: return 3;
    default: return 0;
  }
}

std::string_view DefaultSuffix(TFileKind kind) {
  switch (kind) {
    case TFileKind::Model: return "gmdl";
    case TFileKind::Module: return "gmod";
    case TFileKind::Class: return "gclass";
    case TFileKind::Gps: return "gps";
    case TFileKind::Svg: return "svg";
    case TFileKind::Bmp: return "bmp";
    case TFileKind::Png: return "png";
    case TFileKind::Pdf: return "pdf";
    case TFileKind::Report: return "txt";
    case TFileKind::Text: return "txt";
    case TFileKind::Jpeg: return "jpg";
    case TFileKind::Icon: return "jpg";
  }
  return {};
}

std::string WithSuffix(const std::string& name, TFileKind kind) {
  const std::string suffix = "." + std::string(DefaultSuffix(kind));
  // A name that already ends in the kind's suffix is returned unchanged.
  if (EndsWithIgnoringCase(name, suffix)) return name;
  // A report keeps the export format its name asks for.
  if (kind == TFileKind::Report && (EndsWithIgnoringCase(name, ".json") || EndsWithIgnoringCase(name, ".csv")))
    return name;
  if (kind == TFileKind::Svg || kind == TFileKind::Bmp || kind == TFileKind::Png || kind == TFileKind::Pdf) {
    // For view exports, another image extension is swapped: "vista.png" saved as SVG gives
    // "vista.svg". The .wmf extension is recognised here, but DefaultSuffix gives it to no kind.
    for (std::string_view image : {".svg", ".bmp", ".png", ".pdf", ".wmf"})
      if (EndsWithIgnoringCase(name, image)) return name.substr(0, name.size() - image.size()) + suffix;
  }
  // Anything else is appended, so "vista.txt" saved as PNG becomes "vista.txt.png".
  return name + suffix;
}

}  // namespace kavrel
