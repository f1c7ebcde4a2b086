/*
 * Converts grid cells to and from property text: braced lists split at ";", matrices as braced
 * lists of lists, and tables as lists of "x|y" pairs, the matrix and table forms being built on
 * the list ones.
 */
#include "desktop/logic/value_grids.h"

#include <algorithm>
#include <string_view>

#include "common/text_utils.h"

namespace kavrel {

namespace {

// The text between a value's outer braces; the whole value when it has none.
std::string_view Inner(std::string_view value, bool& braced) {
  // At least two characters with both braces are needed: "{" or "{a" count as unbraced and stay
  // whole.
  braced = value.size() >= 2 && value.front() == '{' && value.back() == '}';
  return braced ? value.substr(1, value.size() - 2) : value;
}

std::string Braced(const std::vector<std::string>& items) {
  // No items give the empty string, not "{}"; otherwise the items are joined by ";" inside one
  // pair of braces.
  if (items.empty()) return {};
  std::string out = "{";
  for (size_t i = 0; i < items.size(); ++i) out += (i == 0 ? "" : ";") + items[i];
  return out + "}";
}

bool Blank(const std::string& s) { return trim(s).empty(); }

}  // namespace

TGridRow ListCells(const std::string& value) {
  const std::string text = trim(value);
  bool braced = false;
  const std::string_view inner = Inner(text, braced);
  // Unbraced text is a one-cell list: "5" gives one cell "5", and blank text gives no cells.
  if (!braced) return text.empty() ? TGridRow{} : TGridRow{text};
  TGridRow cells;
  for (const std::string& item : explodeEx(';', inner)) cells.push_back(trim(item));
  return cells;
}

std::string ListText(const TGridRow& cells) {
  std::vector<std::string> items;
  for (const std::string& c : cells)
    if (!Blank(c)) items.push_back(trim(c));
  return Braced(items);
}

std::vector<TGridRow> MatrixCells(const std::string& value) {
  const std::string text = trim(value);
  bool braced = false;
  const std::string_view inner = Inner(text, braced);
  if (!braced) return text.empty() ? std::vector<TGridRow>{} : std::vector<TGridRow>{{text}};
  std::vector<TGridRow> rows;
  size_t width = 0;
  for (const std::string& row : splitOutsideBraces(';', inner)) {
    rows.push_back(ListCells(row));
    width = std::max(width, rows.back().size());
  }
  // Short rows are padded with empty cells: "{{a;b};{c}}" gives width 2 and rows a,b and c,"".
  for (TGridRow& row : rows) row.resize(width);
  return rows;
}

std::string MatrixText(const std::vector<TGridRow>& rows) {
  std::vector<std::string> lists;
  for (const TGridRow& row : rows)
    if (std::string list = ListText(row); !list.empty()) lists.push_back(std::move(list));
  return Braced(lists);
}

TPairCells PairCells(const std::string& value) {
  const size_t bar = value.find('|');
  // Only the first "|" splits, so "1|2|3" gives x "1" and y "2|3".
  if (bar == std::string::npos) return {"", trim(value)};
  return {trim(value.substr(0, bar)), trim(value.substr(bar + 1))};
}

std::string PairText(const TPairCells& pair) {
  const std::string x = trim(pair.first);
  const std::string y = trim(pair.second);
  // An empty x writes y alone, which PairCells reads back as the same pair; two blanks give empty
  // text, which ListText then leaves out.
  return x.empty() ? y : x + "|" + y;
}

std::vector<TPairCells> TableCells(const std::string& value) {
  std::vector<TPairCells> pairs;
  for (const std::string& item : ListCells(value)) pairs.push_back(PairCells(item));
  return pairs;
}

std::string TableText(const std::vector<TPairCells>& pairs) {
  TGridRow items;
  for (const TPairCells& p : pairs) items.push_back(PairText(p));
  return ListText(items);
}

}  // namespace kavrel
