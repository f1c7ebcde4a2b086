#pragma once

#include <string>
#include <vector>

namespace kavrel {

// The font sizes of the generated-code panel: larger by 2 while the size is
// at most 50, smaller by 2 while it is above 5.
inline int LargerCodeFont(int size) { return size <= 50 ? size + 2 : size; }
inline int SmallerCodeFont(int size) { return size > 5 ? size - 2 : size; }

// The program as "Guardar GPSS" writes it: line i as 10 × i, ": " and the
// line; or, for our own compiler to read back, the lines alone.
std::string CodePanelText(const std::vector<std::string>& lines, bool numbered);

}  // namespace kavrel
