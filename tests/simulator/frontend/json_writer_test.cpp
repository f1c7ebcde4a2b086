/*
 * Exercises TJsonWriter in two ways: the static Escape on single strings, and a writer driven by
 * begin/end, key, member and value calls whose str() output is compared whole. The expected text
 * shows two-space indentation per level, commas only between siblings, empty containers as [] or
 * {}, and non-finite doubles as null.
 */
#include "simulator/frontend/json_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kavrel {
namespace {

TEST(TJsonWriter, EscapesWhatJsonRequiresAndRepairsLatin1) {
  const struct {
    std::string entrada;
    const char* json;
  } casos[] = {
      {"simple", R"("simple")"},
      {"comillas \" y \\ barra", R"("comillas \" y \\ barra")"},
      {"linea\r\nnueva\ttab", R"("linea\r\nnueva\ttab")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {"Peluquería ñ €", "\"Peluquería ñ €\""},  // valid UTF-8 kept as is
      {"Peluquer\xED" "a", R"("Peluquer\u00eda")"},  // a Latin-1 byte
      {"\xC3", R"("\u00c3")"},                     // a cut sequence
      {"\xC0\xAF", R"("\u00c0\u00af")"},           // an overlong form
      {"\xED\xA0\x80", R"("\u00ed\u00a0\u0080")"}, // a surrogate
      {"/", R"("/")"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    EXPECT_EQ(TJsonWriter::Escape(c.entrada), c.json);
  }
}

TEST(TJsonWriter, NestingCommasAndNumbers) {
  TJsonWriter w;
  w.beginObject();
  w.member("a", 1);
  // A key followed by beginArray makes the array that member's value, so "vacio" prints as [] on
  // the key's own line.
  w.key("vacio");
  w.beginArray();
  w.endArray();
  w.key("lista");
  w.beginArray();
  w.value(0.5);
  w.value(std::numeric_limits<double>::infinity());
  w.value(std::numeric_limits<double>::quiet_NaN());
  w.value(true);
  w.null();
  w.beginObject();
  w.endObject();
  w.endArray();
  w.member("x", 1e300);
  w.endObject();
  EXPECT_EQ(w.str(),
            "{\n"
            "  \"a\": 1,\n"
            "  \"vacio\": [],\n"
            "  \"lista\": [\n"
            "    0.5,\n"
            "    null,\n"
            "    null,\n"
            "    true,\n"
            "    null,\n"
            "    {}\n"
            "  ],\n"
            "  \"x\": 1e+300\n"
            "}");
}

}  // namespace
}  // namespace kavrel
