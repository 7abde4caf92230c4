// HATCH records: the island style (75), the boundary path flags (92) and the
// pattern lines a file carries, read, and written back so that a save and a
// reopen keep them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/core/entity_factory.h"
#include "cad/geom/hatch_pattern.h"
#include "dxf_test_util.h"
#include "dxf_writer_test_support.h"

namespace dxf_hatch_test {

using namespace cad;
using namespace cad::dxf;
using cad::dxf::testing::pairs_text;
using cad::dxf::testing::read_ok;
using cad::dxf::testing::section_text;
using cad::dxf::testing::written;

// A wall as other programs store it: the outer and the inner outline of a
// plan, an ANSI31 pattern at 45° drawn at scale 10 (lines 31.75 apart, the
// offset from one line to the next given as a vector), style 1.
std::string wall_record(const std::string& style) {
  const double across = 3.175 * 10, s = std::sqrt(0.5);
  return pairs_text({{0, "HATCH"}, {8, "0"}, {2, "ANSI31"}, {70, "0"}, {71, "0"}, {91, "2"},
                     {92, "19"}, {72, "0"}, {73, "1"}, {93, "4"},
                     {10, "-120"}, {20, "-120"}, {10, "11520"}, {20, "-120"}, {10, "11520"}, {20, "9120"},
                     {10, "-120"}, {20, "9120"}, {97, "0"},
                     {92, "0"}, {93, "4"}, {72, "1"}, {10, "120"}, {20, "120"}, {11, "11280"}, {21, "120"},
                     {72, "1"}, {10, "11280"}, {20, "120"}, {11, "11280"}, {21, "8880"},
                     {72, "1"}, {10, "11280"}, {20, "8880"}, {11, "120"}, {21, "8880"},
                     {72, "1"}, {10, "120"}, {20, "8880"}, {11, "120"}, {21, "120"}, {97, "0"},
                     {75, style}, {76, "1"}, {52, "0"}, {41, "10"}, {77, "0"}, {78, "1"},
                     {53, "45"}, {43, "0"}, {44, "0"}, {45, std::to_string(-s * across)},
                     {46, std::to_string(s * across)}, {79, "0"}, {98, "0"}});
}

const Hatch& only_hatch(const Document& doc) {
  const auto entities = doc.ordered_entities();
  EXPECT_EQ(entities.size(), 1u);
  return entity_as<Hatch>(*entities.at(0));
}

TEST(DxfHatch, TheStyleTheFlagsAndThePatternLinesAreRead) {
  const struct {
    const char* style;
    std::int32_t expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 0}, {"-1", 0}, {"x", 0}};
  for (const auto& c : cases) {
    const auto out = read_ok(section_text("ENTITIES", wall_record(c.style)));
    const Hatch& h = only_hatch(out.document);
    EXPECT_EQ(h.hatch_style, c.expected) << "75 = " << c.style;
    EXPECT_EQ(h.boundary_flags, (std::vector<std::int32_t>{19, 0}));
    ASSERT_EQ(h.pattern_defs.size(), 1u);
    // The pattern's own spacing and angle: the file's divided by the scale,
    // less the hatch's angle.
    EXPECT_NEAR(h.pattern_defs[0].spacing, 3.175, 1e-5);
    EXPECT_NEAR(h.pattern_defs[0].angle, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(h.pattern_scale, 10.0);
  }
}

TEST(DxfHatch, ATurnedHatchKeepsThePatternsOwnAngle) {
  // The file's line angle already holds the hatch's 30°.
  const auto out = read_ok(section_text(
      "ENTITIES", pairs_text({{0, "HATCH"}, {2, "USER"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "3"},
                              {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "0"}, {20, "1"}, {75, "0"}, {76, "0"},
                              {52, "30"}, {41, "2"}, {78, "1"}, {53, "30"}, {43, "0"}, {44, "0"}, {45, "-1"},
                              {46, "1.7320508075688772"}, {79, "0"}})));
  const Hatch& h = only_hatch(out.document);
  ASSERT_EQ(h.pattern_defs.size(), 1u);
  EXPECT_NEAR(h.pattern_defs[0].angle, 0.0, 1e-12);
  EXPECT_NEAR(h.pattern_defs[0].spacing, 1.0, 1e-12);  // 2 across, at scale 2
}

TEST(DxfHatch, StyleFlagsAndPatternSurviveASaveAndReopen) {
  for (const char* style : {"0", "1", "2"}) {
    const auto first = read_ok(section_text("ENTITIES", wall_record(style)));
    const auto again = read_ok(written(first.document));
    const Hatch& before = only_hatch(first.document);
    const Hatch& after = only_hatch(again.document);
    EXPECT_EQ(after.hatch_style, before.hatch_style) << "style " << style;
    // Loops go out as polylines; the outer and outermost flags stay.
    EXPECT_EQ(after.boundary_flags, (std::vector<std::int32_t>{19, 2})) << "style " << style;
    ASSERT_EQ(after.pattern_defs.size(), 1u);
    EXPECT_NEAR(after.pattern_defs[0].spacing, before.pattern_defs[0].spacing, 1e-9);
    EXPECT_NEAR(after.pattern_defs[0].angle, before.pattern_defs[0].angle, 1e-12);
    EXPECT_EQ(after.boundaries.size(), 2u);
    // And it draws the same: the pattern stays in the wall, out of the rooms
    // (or over them, where the style ignores islands).
    const geom::PatternLines lines = geom::hatch_pattern_lines(after);
    ASSERT_EQ(lines.outcome, geom::PatternLines::Outcome::Complete);
    std::size_t in_rooms = 0;
    for (const geom::PatternSegment& s : lines.segments) {
      const double mx = (s.x1 + s.x2) / 2, my = (s.y1 + s.y2) / 2;
      if (mx > 121 && mx < 11279 && my > 121 && my < 8879) ++in_rooms;
    }
    if (after.hatch_style == 2) EXPECT_GT(in_rooms, 100u);
    else EXPECT_EQ(in_rooms, 0u) << "style " << style;
  }
}

TEST(DxfHatch, AHatchMadeHereIsWrittenWithTheNormalStyle) {
  Document doc;
  Hatch h = make::hatch("SOLID", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}});
  doc.add_entity(h);
  const auto again = read_ok(written(doc));
  const Hatch& after = only_hatch(again.document);
  EXPECT_EQ(after.hatch_style, 0);
  EXPECT_EQ(after.boundary_flags, (std::vector<std::int32_t>{6}));
  EXPECT_TRUE(after.pattern_defs.empty());
}

// The pairs of the first HATCH record of a written file.
std::string hatch_record(const std::string& file) {
  const std::size_t at = file.find("  0\nHATCH\n");
  return file.substr(at, file.find("  0\n", at + 1) - at);
}

TEST(DxfHatch, APatternMadeHereIsWrittenAsDrawnAndReadBackByItsName) {
  // ANSI37 (two families, 0.25 apart) turned 90° and drawn 4 times larger:
  // other programs get the lines the page draws, not a pattern of that
  // name from their own tables.
  Document doc;
  Hatch h = make::hatch("ANSI37", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
  h.pattern_scale = 4;
  h.pattern_angle = std::numbers::pi / 2;
  doc.add_entity(h);
  const std::string file = written(doc);
  const std::string record = hatch_record(file);
  EXPECT_NE(record.find(" 76\n1\n 52\n90\n 41\n4\n 78\n2\n 53\n"), std::string::npos) << record;
  std::size_t families = 0;
  for (std::size_t at = record.find(" 53\n"); at != std::string::npos; at = record.find(" 53\n", at + 1)) ++families;
  EXPECT_EQ(families, 2u) << record;

  const auto reopened = read_ok(file);
  const Hatch& back = only_hatch(reopened.document);
  EXPECT_TRUE(back.pattern_defs.empty()) << "the built-in lines of its name, not lines of its own";
  EXPECT_EQ(geom::hatch_pattern_lines(back).segments, geom::hatch_pattern_lines(h).segments);

  // Lines of its own that differ from the name's (another program's
  // metric ANSI31) stay its own.
  const auto wall = read_ok(section_text("ENTITIES", wall_record("0")));
  EXPECT_EQ(only_hatch(wall.document).pattern_defs.size(), 1u);
}

TEST(DxfHatch, SolidAndUnknownPatternsCarryNoLines) {
  for (const char* name : {"SOLID", "Solid", "NOSUCH"}) {
    Document doc;
    doc.add_entity(make::hatch(name, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}));
    EXPECT_EQ(hatch_record(written(doc)).find(" 78\n"), std::string::npos) << name;
  }
}

TEST(DxfHatch, LoopsWrittenBeforeWithTheirCountIn97AreStillRead) {
  // Files this program wrote before gave each loop 92 = 6, its point count
  // in 97 and the points, without 72, 73 and 93.
  const auto out = read_ok(section_text(
      "ENTITIES", pairs_text({{0, "HATCH"}, {2, "SOLID"}, {70, "1"}, {91, "1"}, {92, "6"}, {97, "3"}, {10, "0"},
                              {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"}, {20, "3"}, {75, "0"}, {76, "1"}})));
  EXPECT_EQ(only_hatch(out.document).boundaries,
            (std::vector<std::vector<Point3D>>{{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}}));
}

}  // namespace dxf_hatch_test
