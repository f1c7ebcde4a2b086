#pragma once

#include <string>
#include <utility>
#include <vector>

// The property values that the editor dialogs show as grids, taken apart into
// cells and put back together. Reading never loses text: a value that is not
// a list shows whole in the first cell. Writing leaves blank cells out, as a
// property refuses empty items, and gives the empty value for a grid with
// nothing in it ("{}" is no value).
namespace kavrel {

using TGridRow = std::vector<std::string>;
using TPairCells = std::pair<std::string, std::string>;

// "{a;b;c}": items split at ";" outside single quotes, trimmed.
TGridRow ListCells(const std::string& value);
std::string ListText(const TGridRow& cells);

// "{{a;b};{c}}": rows split at ";" outside nested braces, each a list; the
// rows are padded with blank cells to the widest.
std::vector<TGridRow> MatrixCells(const std::string& value);
std::string MatrixText(const std::vector<TGridRow>& rows);

// "x|y": x before the first "|", y after it; without "|" the whole text is y.
TPairCells PairCells(const std::string& value);
std::string PairText(const TPairCells& pair);

// "{x1|y1;x2|y2}": a list of ordered pairs (the line breaks a long table
// holds are not part of its items).
std::vector<TPairCells> TableCells(const std::string& value);
std::string TableText(const std::vector<TPairCells>& pairs);

}  // namespace kavrel
