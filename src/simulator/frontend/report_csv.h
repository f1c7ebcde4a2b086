#pragma once

#include <string>

#include "simulator/frontend/report.h"

namespace kavrel {

// A snapshot's records as CSV for a spreadsheet, one value a row:
// "tipo,nombre,campo,valor". The clock and the count left come first (tipo
// "REPORT"), then every entity record field by field in the order of the JSON
// document; a table's classes are named "CLASE n" after the table's name.
std::string ReportToCsv(const TReport& r);

}  // namespace kavrel
