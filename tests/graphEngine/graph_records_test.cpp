// The figure records' text values: pictures as readers take them.
#include <gtest/gtest.h>

#include "graphEngine/graph_records.h"

namespace kavrel {
namespace {

TEST(PictureText, ReadersTrimAcceptEitherCaseAndKeepOnlyJpegHex) {
  const struct {
    const char* text;
    const char* read;
  } cases[] = {
      {"FFD8FFE000", "FFD8FFE000"},
      {"  ffd8ffe0a1 \r\n", "FFD8FFE0A1"},  // trimmed, upper-cased
      {"FFD8FFE00", "FFD8FFE0"},           // a trailing odd digit is dropped
      {"FFD8FF E000", ""},                 // no separators inside
      {"FFD8FFZZ", ""},                    // not hex
      {"424D3A000000", ""},                // a bitmap, not a JPEG
      {"FFD8", ""},                        // too short to be one
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(readPictureHex(c.text), c.read) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kavrel
