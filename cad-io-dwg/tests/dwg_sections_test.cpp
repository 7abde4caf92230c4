/*
 * Tests the layout steps below the reader. They read up to six section records from a start
 * offset, check that each sized record lies inside the file, take the object map from the last
 * sized record, and decode the map into running handle and offset pairs.
 */
#include "cad/io_dwg/dwg_sections.h"
#include "cad/io_dwg/dwg_object_map.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cad::dwg;

namespace {
std::vector<std::uint8_t> zeros(std::size_t n) { return std::vector<std::uint8_t>(n, 0); }
}  // namespace

TEST(DwgSectionRecords, AtMostSixWholeRecordsAreRead) {
  struct Case {
    std::size_t bytes_after_start, records;
  };
  // Records are nine bytes and only whole ones count, at most six: 54 bytes hold six, 53 hold
  // five, 19 hold two and 8 hold none.
  for (const Case c : {Case{100, 6}, Case{54, 6}, Case{53, 5}, Case{8, 0}, Case{19, 2}}) {
    const auto file = zeros(13 + c.bytes_after_start);
    EXPECT_EQ(read_section_records(file, 13).size(), c.records) << c.bytes_after_start << " bytes after the start";
  }
}

TEST(DwgSectionRecords, OffsetAndSizeFollowTheRecordNumber) {
  auto file = zeros(40);
  // A record is a leading byte, here 7, then a four-byte offset and a four-byte size, low byte
  // first.
  const std::vector<std::uint8_t> record{7, 0x10, 0, 0, 0, 0x05, 0, 0, 0};
  std::copy(record.begin(), record.end(), file.begin() + 11);
  const auto records = read_section_records(file, 11);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].offset, 0x10u);
  EXPECT_EQ(records[0].size, 5u);
}

TEST(DwgSectionRecords, EveryRecordWithASizeMustLieInsideTheFile) {
  // A record fits when offset plus size is at most the file length: 90 + 10 = 100 fits, 91 + 10
  // does not.
  EXPECT_TRUE(records_fit({{90, 10}}, 100));
  EXPECT_FALSE(records_fit({{91, 10}}, 100)) << "one byte past the end";
  EXPECT_TRUE(records_fit({{500, 0}}, 100)) << "a record without size is not checked";
  EXPECT_FALSE(records_fit({{0xFFFFFFFF, 0xFFFFFFFF}}, 100)) << "no wrap-around";
  EXPECT_FALSE(records_fit({{0, 10}, {95, 6}}, 100)) << "any record, not only the map's";
}

TEST(DwgSectionRecords, TheMapIsTheLastRecordWithASize) {
  const auto file = zeros(100);
  // Records of size 0 aren't the map, so {30, 0} is passed over and {20, 7} is chosen; the span
  // points into the file itself.
  EXPECT_FALSE(object_map_bytes(file, {{10, 0}, {20, 0}}).has_value());
  const auto map = object_map_bytes(file, {{10, 5}, {20, 7}, {30, 0}});
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->data(), file.data() + 20);
  EXPECT_EQ(map->size(), 7u);
}

TEST(DwgObjectMap, SectionsPairsAndRunningSums) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> map;
    std::vector<MapEntry> entries;
  };
  // Each section is a length byte followed by steps of seven bits per byte, low bits first, where
  // a set high bit means another byte follows. Steps are summed across sections, so 0x81 0x01 is 1
  // + 128 = 129. A number stops after four bytes, so four 0xFF bytes give 0x0FFFFFFF and 0x03 is
  // the offset.
  const std::vector<Case> cases{
      {"a two-byte handle step", {3, 0x81, 0x01, 0x02}, {{129, 2}}},
      {"sums carry across sections", {3, 0x81, 0x01, 0x02, 2, 0x01, 0x03}, {{129, 2}, {130, 5}}},
      {"a length byte 0 ends the map", {2, 1, 1, 0, 2, 1, 1}, {{1, 1}}},
      {"a section running past the end ends the map", {2, 1, 1, 5, 1, 1}, {{1, 1}}},
      {"a section shorter than 2 is passed over", {1, 9, 2, 1, 1}, {{1, 1}}},
      {"a pair without room for its offset is dropped", {3, 1, 1, 5, 2, 1, 1}, {{1, 1}, {2, 2}}},
      {"a number ends after four bytes", {5, 0xFF, 0xFF, 0xFF, 0xFF, 0x03}, {{0x0FFFFFFF, 3}}},
      {"a number cut short keeps its bytes", {3, 0x05, 0x81, 0x81}, {{5, 129}}},
      {"an offset may be the section's last byte", {3, 0x82, 0x01, 0x07}, {{130, 7}}},
      {"a handle that fills the section drops its pair", {3, 0x82, 0x81, 0x01}, {}},
      {"an empty map", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_object_map(c.map), c.entries) << c.what;
}
