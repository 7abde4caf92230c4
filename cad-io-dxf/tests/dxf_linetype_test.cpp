// An entity's linetype, linetype scale and visibility, the linetype table
// and array references, through a read, a save and a second read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cad/core/linetype_names.h"
#include "dxf_test_util.h"
#include "dxf_writer_test_support.h"

namespace cad::dxf {
namespace {

using testing::pairs_text;
using testing::read_ok;
using testing::section_text;
using testing::written;

// Two LTYPE records: CENTER2 with four dashes whose lengths sum to its 40 of 1.0 (0.625 + 0.125 +
// 0.125 + 0.125), and MyOwn with two summing to its 40 of 3; only the 49 values come back as
// dashes.
std::string ltype_table() {
  return "0\nTABLE\n2\nLTYPE\n70\n2\n" +
         pairs_text({{0, "LTYPE"}, {2, "CENTER2"}, {3, "Center (.5x)"}, {72, "65"}, {73, "4"}, {40, "1.0"},
                     {49, "0.625"}, {74, "0"}, {49, "-0.125"}, {74, "0"}, {49, "0.125"}, {74, "0"}, {49, "-0.125"},
                     {74, "0"},
                     {0, "LTYPE"}, {2, "MyOwn"}, {3, "Own"}, {72, "65"}, {73, "2"}, {40, "3"}, {49, "2"}, {49, "-1"}}) +
         "0\nENDTAB\n";
}

std::string line_with(const std::vector<std::pair<int, std::string>>& extra) {
  std::string out = pairs_text({{0, "LINE"}, {8, "0"}});
  // The extra pairs go between the layer and the coordinates, in the order given.
  for (const auto& [code, value] : extra) out += std::to_string(code) + "\n" + value + "\n";
  return out + pairs_text({{10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}});
}

struct Case {
  std::string name;        // as the file spells it
  Linetype value;          // what it reads as
  std::string written_as;  // what a save writes
};

// Names are written back in the spelling the file used, so DOT and dot both read as Dotted yet
// stay DOT and dot; a by-layer name is left out, which first_value reports as empty. Names outside
// the standard set read as Named.
const std::vector<Case> kCases = {
    {"BYLAYER", Linetype::ByLayer, ""},          {"ByLayer", Linetype::ByLayer, ""},
    {"BYBLOCK", Linetype::ByBlock, "BYBLOCK"},   {"byblock", Linetype::ByBlock, "byblock"},
    {"CONTINUOUS", Linetype::Continuous, "CONTINUOUS"}, {"Continuous", Linetype::Continuous, "Continuous"},
    {"DASHED", Linetype::Dashed, "DASHED"},      {"dashed", Linetype::Dashed, "dashed"},
    {"DOTTED", Linetype::Dotted, "DOTTED"},      {"Dotted", Linetype::Dotted, "Dotted"},
    {"DOT", Linetype::Dotted, "DOT"},            {"dot", Linetype::Dotted, "dot"},
    {"CENTER", Linetype::Center, "CENTER"},      {"Center", Linetype::Center, "Center"},
    {"HIDDEN", Linetype::Hidden, "HIDDEN"},      {"hidden", Linetype::Hidden, "hidden"},
    {"DASHDOT", Linetype::Dashdot, "DASHDOT"},   {"DashDot", Linetype::Dashdot, "DashDot"},
    {"PHANTOM", Linetype::Phantom, "PHANTOM"},   {"phantom", Linetype::Phantom, "phantom"},
    {"CENTER2", Linetype::Named, "CENTER2"},     {"ACAD_ISO02W100", Linetype::Named, "ACAD_ISO02W100"},
    {"MyOwn", Linetype::Named, "MyOwn"},
};

// Checks there is exactly one entity and hands back the first; the check does not stop the test on
// failure.
const EntityRecord& only_entity(const Document& doc) {
  const auto all = doc.ordered_entities();
  EXPECT_EQ(all.size(), 1u);
  return *all.front();
}

// The text of the first pair with this code in the first entity record.
std::string first_value(const std::string& dxf, const std::string& code) {
  // Reads the ENTITIES body two lines at a time as code and value, trimming leading spaces from
  // the code so " 6" matches "6"; an absent code gives an empty string, the same as an empty
  // value.
  std::istringstream body(testing::section_body(dxf, "ENTITIES"));
  std::string c, value;
  while (std::getline(body, c) && std::getline(body, value)) {
    c.erase(0, c.find_first_not_of(' '));
    if (c == code) return value;
  }
  return {};
}

TEST(DxfLinetypes, EachNameSurvivesReadSaveRead) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case also sets linetype scale 2.5 (48) and 60 = 1, which reads as not visible, so the
    // name is checked alongside both other properties.
    const auto first = read_ok(section_text("TABLES", ltype_table()) +
                               section_text("ENTITIES", line_with({{6, c.name}, {48, "2.5"}, {60, "1"}})));
    const EntityProperties& read = props(only_entity(first.document));
    EXPECT_EQ(read.linetype, c.value);
    EXPECT_DOUBLE_EQ(read.linetype_scale, 2.5);
    EXPECT_FALSE(read.visible);

    const std::string saved = written(first.document);
    EXPECT_EQ(first_value(saved, "6"), c.written_as);
    const auto second = read_ok(saved);
    const EntityProperties& again = props(only_entity(second.document));
    EXPECT_EQ(again.linetype, read.linetype);
    // All Named linetypes share one value, so the names are compared as well.
    EXPECT_EQ(linetype_name_of(again), linetype_name_of(read));
    EXPECT_DOUBLE_EQ(again.linetype_scale, read.linetype_scale);
    EXPECT_EQ(again.visible, read.visible);
  }
}

TEST(DxfLinetypes, DefaultsAreLeftOutAndReadBack) {
  // 60 = 0 is the visible default; with no 6 or 48 the line is by layer at scale 1, and the save
  // writes none of the three pairs.
  const auto first = read_ok(section_text("ENTITIES", line_with({{60, "0"}})));
  const std::string saved = written(first.document);
  EXPECT_EQ(first_value(saved, "6"), "");
  EXPECT_EQ(first_value(saved, "48"), "");
  EXPECT_EQ(first_value(saved, "60"), "");
  const EntityProperties& again = props(only_entity(read_ok(saved).document));
  EXPECT_EQ(again.linetype, Linetype::ByLayer);
  EXPECT_DOUBLE_EQ(again.linetype_scale, 1.0);
  EXPECT_TRUE(again.visible);
}

TEST(DxfLinetypes, BadScalesKeepTheDefault) {
  // Zero, negative, not-a-number and unparsable scales all fall back to 1.
  for (const std::string bad : {"0", "-2", "nan", "x"}) {
    SCOPED_TRACE(bad);
    const auto read = read_ok(section_text("ENTITIES", line_with({{48, bad}})));
    EXPECT_DOUBLE_EQ(props(only_entity(read.document)).linetype_scale, 1.0);
  }
}

TEST(DxfLinetypes, TableRecordsAreWrittenBackWithTheirDashes) {
  const auto first = read_ok(section_text("TABLES", ltype_table()) + section_text("ENTITIES", line_with({{6, "CENTER2"}})));
  const auto second = read_ok(written(first.document));
  const LinetypeDef* center2 = second.document.tables().linetypes.find("CENTER2");
  ASSERT_NE(center2, nullptr);
  EXPECT_EQ(center2->description, "Center (.5x)");
  // The dashes come back from the 49 pairs in file order with their signs.
  EXPECT_EQ(center2->dashes, (std::vector<double>{0.625, -0.125, 0.125, -0.125}));
  const LinetypeDef* own = second.document.tables().linetypes.find("MyOwn");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->dashes, (std::vector<double>{2, -1}));
}

// A standard linetype an entity or a layer names without a record of the
// table gets one, so the saved file defines every name it uses.
TEST(DxfLinetypes, StandardNamesWithoutRecordsGetOne) {
  Document doc;
  Line line;
  line.props = EntityProperties::fresh();
  // A default LayerId and a Hidden linetype with no LTYPE record in the document, so the save has
  // to add a HIDDEN record itself.
  line.props.layer = LayerId{};
  line.props.linetype = Linetype::Hidden;
  line.end = {10, 0, 0};
  doc.add_entity(line);
  const auto back = read_ok(written(doc));
  const LinetypeDef* hidden = back.document.tables().linetypes.find("HIDDEN");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->dashes, (std::vector<double>{0.25, -0.125}));
  EXPECT_EQ(props(only_entity(back.document)).linetype, Linetype::Hidden);
}

TEST(DxfLinetypes, ArrayReferenceKeepsItsCountsAndSpacings) {
  const std::string blocks = pairs_text({{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"},
                                         {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDBLK"}});
  // 70 and 71 are the column and row counts, 44 and 45 the column and row spacings: here 3 by 2 at
  // 10 and 4.
  const std::string insert = pairs_text({{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "5"}, {20, "6"}, {70, "3"},
                                         {71, "2"}, {44, "10"}, {45, "4"}});
  const auto first = read_ok(section_text("BLOCKS", blocks) + section_text("ENTITIES", insert));
  const BlockEntity* ref = nullptr;
  // Keeps the last block reference in drawing order; the INSERT is the only one here.
  for (const EntityRecord* e : first.document.ordered_entities())
    if (const auto* b = entity_if<BlockEntity>(*e)) ref = b;
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->columns, 3u);
  EXPECT_EQ(ref->rows, 2u);
  EXPECT_DOUBLE_EQ(ref->column_spacing, 10.0);
  EXPECT_DOUBLE_EQ(ref->row_spacing, 4.0);

  const auto second = read_ok(written(first.document));
  const BlockEntity* again = nullptr;
  for (const EntityRecord* e : second.document.ordered_entities())
    if (const auto* b = entity_if<BlockEntity>(*e)) again = b;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->columns, ref->columns);
  EXPECT_EQ(again->rows, ref->rows);
  EXPECT_DOUBLE_EQ(again->column_spacing, ref->column_spacing);
  EXPECT_DOUBLE_EQ(again->row_spacing, ref->row_spacing);
}

}  // namespace
}  // namespace cad::dxf
