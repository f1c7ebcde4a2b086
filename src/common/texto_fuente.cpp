/*
 * Normalises the raw bytes of a source file. A leading UTF-8 byte-order mark is dropped and a lone
 * CR becomes LF. The text is then kept if it passes the UTF-8 check; otherwise each byte is
 * re-encoded as its Latin-1 character. LeerTextoFuente reads the file under the size bound and
 * passes the bytes through this conversion.
 */
#include "common/texto_fuente.h"

#include <string_view>

#include "common/atomic_file.h"

namespace kavrel {

namespace {

bool EsUtf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c >= 0xE0 && c <= 0xEF) n = 2;
    else if (c >= 0xF0 && c <= 0xF4) n = 3;
    else return false;
    // A lead byte whose continuation bytes would run past the end makes the text invalid.
    if (i + n >= s.size() && n > 0) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// A CR not followed by LF ends a line as LF does.
void CrSueltoAFinDeLinea(std::string& s) {
  for (size_t i = s.find('\r'); i != std::string::npos; i = s.find('\r', i + 1))
    if (i + 1 == s.size() || s[i + 1] != '\n') s[i] = '\n';
}

}  // namespace

std::string TextoFuente(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  CrSueltoAFinDeLinea(bytes);
  if (EsUtf8Valido(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // Each byte from 0x80 up becomes two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool LeerTextoFuente(const std::string& archivo, std::string& texto, std::string& error) {
  const std::string prefijo = "no se pudo leer el archivo \"" + archivo + "\": ";
  std::string bytes, motivo;
  if (!LeerArchivo(archivo, bytes, motivo, kMaxBytesFuente)) {
    error = prefijo + motivo;
    return false;
  }
  if (bytes.size() > kMaxBytesFuente) {
    error = prefijo + "supera el tamaño máximo de un programa (" + std::to_string(kMaxBytesFuente >> 20) + " MiB)";
    return false;
  }
  texto = TextoFuente(std::move(bytes));
  return true;
}

}  // namespace kavrel
