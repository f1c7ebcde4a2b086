/*
 * Writes a model's program as a numbered Latin-1 file into a fresh private temporary folder and
 * hands its path to a session callback, repeating the session while the callback answers true.
 * Every failure is shown as an error dialog and returns false. The folder and its file are removed
 * when SimulateOnTessaro returns, by any path.
 */
#include "simulator/frontend/tessaro_handover.h"

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/message_catalogue.h"
#include "common/text_utils.h"

namespace kavrel {

namespace {

namespace fs = std::filesystem;

// UTF-8 to Latin-1. A byte that does not begin a valid UTF-8 sequence is
// taken as Latin-1 already and kept.
std::string ToLatin1(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Lead bytes C2–DF start two-byte sequences, E0–EF three-byte and F0–F4 four-byte ones. C0,
    // C1, F5 and above and stray continuation bytes give 0 and are copied as they are.
    const size_t n = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
    // i + n < size ensures all n continuation bytes exist. For C3 A9 at i = 0 with size 2, 1 < 2
    // holds.
    bool valid = n > 0 && i + n < s.size();
    for (size_t k = 1; valid && k <= n; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      r.push_back(s[i++]);
      continue;
    }
    // Only two-byte sequences can reach 0xFF or less; longer ones get 0x100 and become '?'. C3 A9
    // gives 0xC0 | 0x29 = 0xE9, é; C4 80 gives 0x100, '?'.
    const uint32_t cp = n == 1 ? ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) : 0x100;
    r.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
    i += n + 1;
  }
  return r;
}

// Removes the private folder and what it holds when the hand-over ends.
struct TCarpetaPrivada {
  fs::path dir;
  ~TCarpetaPrivada() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing. An empty dir means no folder was
    // made yet.
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

void Error(IMessageDialog& dialog, const std::string& text) {
  dialog.showGDlg(getMSG("DLG_ERROR"), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

}  // namespace

std::string NumberedProgram(const std::vector<std::string>& lines) {
  std::vector<std::string> latin1;
  latin1.reserve(lines.size());
  for (const std::string& l : lines) latin1.push_back(ToLatin1(l));
  // The text handed to NumberedLines is already Latin-1.
  return NumberedLines(latin1, " ", "\r\n");
}

bool SimulateOnTessaro(IModelForSimulations* model, IMessageDialog& dialog,
                       const std::function<bool(const std::string& path)>& runSession) {
  if (!model) {
    Error(dialog, "No se pudo generar el código completamente.");
    return false;
  }
  TCarpetaPrivada carpeta;
  try {
    const std::vector<std::string> lines = model->getCodeLines();
    if (lines.empty()) {
      Error(dialog, "El sistema esta vacío, no es posible simular.");
      return false;
    }
    std::string plantilla = (fs::temp_directory_path() / "kavrel-tessaro-XXXXXX").string();
    // mkdtemp replaces XXXXXX in place and creates the folder with mode 0700.
    if (!::mkdtemp(plantilla.data())) throw std::runtime_error("no se pudo crear la carpeta temporal");
    carpeta.dir = plantilla;
    const fs::path file = carpeta.dir / ("~Tessaro2-" + model->getGPSSModelName() + ".gps");
    // A model name with a '/' would place the file elsewhere: "a/b" gives the parent
    // ".../~Tessaro2-a" and is refused.
    if (file.parent_path() != carpeta.dir) throw std::runtime_error("nombre de modelo no válido");
    {
      // Binary mode keeps the "\r\n" ends unchanged.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << NumberedProgram(lines);
      out.close();
      if (!out) throw std::runtime_error("no se pudo escribir " + file.string());
    }
    // Each session gets the same file path, until the callback answers false.
    while (runSession(file.string())) {
    }
    return true;
  } catch (const std::exception& e) {
    // The reason follows the standard text, so that a headless user sees it.
    Error(dialog, std::string("No es posible simular.") + (*e.what() ? std::string("\r\n") + e.what() : ""));
    return false;
  }
}

}  // namespace kavrel
