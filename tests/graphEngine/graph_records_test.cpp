// The figure records' text values: pictures as readers take them.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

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

// Records made together take the places that making them one by one gives:
// after the figures already in each diagram, on its grid, in the order asked.
TEST(GraphRecordStore, RecordsMadeTogetherArePlacedAsOneByOne) {
  const auto existing = [] {
    std::vector<TPersistentGraphModule> records(4);
    const int parents[] = {-1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
      records[i].id = i;
      records[i].parentID = parents[i];
      records[i].x = 1000 + i;  // kept: not placed again
    }
    return records;
  };
  std::vector<TGraphRecordStore::TWantedRecord> wanted;
  for (int id = 0; id < 30; ++id) wanted.push_back({id, id < 4 ? 0 : id % 3, kGraphAtomic, 80, 40});
  wanted.push_back({30, 29, kGraphComposed, 100, 50});  // the first of a diagram with none yet

  TGraphRecordStore together, oneByOne;
  together.loadModel(existing());
  oneByOne.loadModel(existing());
  together.ensureRecords(wanted);
  for (const auto& w : wanted) oneByOne.ensureRecord(w.id, w.parentID, w.kind, w.width, w.height);

  ASSERT_EQ(together.ids(), oneByOne.ids());
  for (int id : oneByOne.ids()) {
    const TPersistentGraphModule& a = *together.find(id);
    const TPersistentGraphModule& b = *oneByOne.find(id);
    EXPECT_EQ(std::make_tuple(a.parentID, a.kind, a.width, a.height, a.x, a.y),
              std::make_tuple(b.parentID, b.kind, b.width, b.height, b.x, b.y))
        << id;
  }
  EXPECT_EQ(together.find(3)->x, 1003);
  // Diagram 1 held one figure: 4 is its second, 19 its seventh, below it on a five-column grid.
  EXPECT_EQ(together.find(4)->x, together.find(19)->x);
  EXPECT_LT(together.find(4)->y, together.find(19)->y);
}

}  // namespace
}  // namespace kavrel
