#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// What a file dialog chooses; it decides the filter shown first and the
// extension added to a name typed without one.
enum class TFileKind { Model, Module, Class, Gps, Svg, Bmp, Png, Pdf, Report, Jpeg, Text, Icon };

struct TFileFilter {
  std::string_view caption;  // "Archivos de modelo (*.gmdl)"
  std::string_view pattern;  // "*.gmdl"
};

// The filters offered for a kind, and the index of the one chosen first.
std::vector<TFileFilter> FileFilters(TFileKind kind);
int PreselectedFilter(TFileKind kind);
// The extension, without the dot, given to a name typed without one.
std::string_view DefaultSuffix(TFileKind kind);

// A name chosen in a save dialog, with the kind's extension: kept when the
// name already ends in it (any case), else appended; a name ending in
// another image extension gets it replaced (for the view exports only).
std::string WithSuffix(const std::string& name, TFileKind kind);

// The file dialogs of the desktop. The program shows real ones; tests answer
// from a script. std::nullopt stands for a cancelled dialog.
class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  virtual std::optional<std::string> openFile(TFileKind kind) = 0;
  // `proposed` is the name the dialog starts with. The dialog asks before
  // replacing an existing file.
  virtual std::optional<std::string> saveFile(TFileKind kind, const std::string& proposed) = 0;
};

}  // namespace kavrel
