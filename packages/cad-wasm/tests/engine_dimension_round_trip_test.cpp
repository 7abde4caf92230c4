// Dimensions as a drafter makes them: each command's value as the display
// record and the plot show it, kept through a DXF save and reopen field by
// field, with a geometry block per dimension whose text is that value, and
// no blocks piling up from one save to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "cad/geom/dimension_value.h"

using namespace cad;

namespace dimension_round_trip_test {

struct Pick {
  double x, y;
};

struct CommandCase {
  const char* command;
  std::vector<Pick> picks;
  const char* typed_after;  // text typed after the picks, or null
  std::size_t kind;         // index in DimensionType
  std::string shown;
};

// The nine kinds through the commands that make them.
const std::vector<CommandCase>& command_cases() {
  static const std::vector<CommandCase> cases = {
      {"DIMLINEAR", {{0, 0}, {120, 0}, {60, 10}}, nullptr, 0, "120.00"},
      {"DIMALIGNED", {{60, 80}, {30, 40}, {30, 70}}, nullptr, 1, "50.00"},
      {"DIMANGULAR", {{0, 0}, {30, 0}, {0, 30}, {15, 15}}, nullptr, 2, "90.00°"},
      {"DIMRADIUS", {{200, 0}, {210, 0}, {215, 5}}, nullptr, 3, "R10.00"},
      {"DIMDIAMETER", {{300, 0}, {305, 0}, {310, 5}}, nullptr, 4, "⌀10.00"},
      {"DIMORDINATE", {{40, 25}, {40, 60}}, nullptr, 5, "25.00"},
      {"DIMARC", {{0, 100}, {10, 100}, {20, 100}, {0, 110}, {12, 112}}, nullptr, 6, "⌒15.71"},
      {"DIMJOGGED", {{100, 100}, {107.5, 100}, {120, 110}, {110, 100}, {115, 105}}, nullptr, 7, "R7.50"},
      {"DIMCONTINUE", {{0, -20}, {0, -50}}, nullptr, 1, "30.00"},
  };
  return cases;
}

void expect_near_point(const Point3D& a, const Point3D& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
  EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// The fields of one kind, compared within the rounding of a trip through
// points on the circle or the legs of the angle.
void expect_same_kind(const DimensionType& a, const DimensionType& b, const std::string& what) {
  ASSERT_EQ(a.index(), b.index()) << what;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        namespace k = dimension;
        if constexpr (std::is_same_v<T, k::Linear> || std::is_same_v<T, k::Aligned>) {
          expect_near_point(x.start, y.start, what + " start");
          expect_near_point(x.end, y.end, what + " end");
        } else if constexpr (std::is_same_v<T, k::Angular>) {
          expect_near_point(x.center, y.center, what + " centre");
          EXPECT_NEAR(x.start_angle, y.start_angle, 1e-9) << what;
          EXPECT_NEAR(x.end_angle, y.end_angle, 1e-9) << what;
        } else if constexpr (std::is_same_v<T, k::Radial> || std::is_same_v<T, k::Diametric>) {
          expect_near_point(x.center, y.center, what + " centre");
          EXPECT_NEAR(x.radius, y.radius, 1e-9) << what;
        } else if constexpr (std::is_same_v<T, k::Ordinate>) {
          expect_near_point(x.feature, y.feature, what + " feature");
          expect_near_point(x.leader_end, y.leader_end, what + " leader end");
          EXPECT_EQ(x.axis, y.axis) << what;
        } else if constexpr (std::is_same_v<T, k::ArcLength>) {
          expect_near_point(x.center, y.center, what + " centre");
          EXPECT_NEAR(x.start_angle, y.start_angle, 1e-9) << what;
          EXPECT_NEAR(x.end_angle, y.end_angle, 1e-9) << what;
          EXPECT_NEAR(x.radius, y.radius, 1e-9) << what;
        } else {
          expect_near_point(x.center, y.center, what + " centre");
          EXPECT_NEAR(x.radius, y.radius, 1e-9) << what;
          EXPECT_NEAR(x.jog_angle, y.jog_angle, 1e-9) << what;
          EXPECT_NEAR(x.jog_distance, y.jog_distance, 1e-9) << what;
        }
      },
      a);
}

std::vector<const DimensionEntity*> dimensions_of(const Engine& engine) {
  std::vector<const DimensionEntity*> found;
  engine.drawing().doc().store().for_each_ordered([&](const EntityRecord& e) {
    if (const auto* d = entity_if<DimensionEntity>(e)) found.push_back(d);
  });
  return found;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The texts of the MTEXT records of the file, in order.
std::vector<std::string> mtext_values(const std::string& dxf) {
  std::vector<std::string> values;
  for (std::size_t at = dxf.find("  0\nMTEXT\n"); at != std::string::npos; at = dxf.find("  0\nMTEXT\n", at + 1)) {
    const std::size_t end = dxf.find("  0\n", at + 1);
    const std::size_t text = dxf.find("\n  1\n", at);
    if (text == std::string::npos || text > end) continue;
    const std::size_t from = text + 5;
    values.push_back(dxf.substr(from, dxf.find('\n', from) - from));
  }
  return values;
}

class DimensionRoundTrip : public ::testing::Test {
 protected:
  void draw_every_kind() {
    for (const CommandCase& c : command_cases()) {
      engine.begin_command(c.command);
      for (const Pick& p : c.picks) engine.click(p.x, p.y, false);
      if (c.typed_after) engine.enter_text(c.typed_after);
    }
  }
  Engine engine;
};

TEST_F(DimensionRoundTrip, EachCommandShowsTheValueOfItsGeometry) {
  draw_every_kind();
  const auto dims = dimensions_of(engine);
  ASSERT_EQ(dims.size(), command_cases().size());
  const Json records = Json::parse(engine.display_list());
  std::vector<std::string> from_records;
  for (const Json& r : records)
    if (r.value("type", "") == "Dimension")
      from_records.push_back(r.at("valuePrefix").get<std::string>() + fmt::format("{:.2f}", r.at("shownValue").get<double>()) +
                             r.at("valueSuffix").get<std::string>());
  for (std::size_t i = 0; i < dims.size(); ++i) {
    const CommandCase& c = command_cases()[i];
    EXPECT_EQ(dims[i]->dimension_type.index(), c.kind) << c.command;
    EXPECT_EQ(geom::dimension_text(*dims[i], 2), c.shown) << c.command;
    ASSERT_LT(i, from_records.size());
    EXPECT_EQ(from_records[i], c.shown) << c.command << ": the display record's value";
  }
}

TEST_F(DimensionRoundTrip, SaveAndReopenKeepsEveryDimensionFieldByField) {
  draw_every_kind();
  engine.drawing().doc().change_sysvars().set_int("DIMDEC", 3);
  const std::string saved = engine.save_dxf_to_string();
  // One geometry block per dimension, named in the record and listed twice:
  // among the block records and in BLOCKS.
  const std::size_t count = command_cases().size();
  EXPECT_EQ(occurrences(saved, "  0\nDIMENSION\n"), count);
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string name = fmt::format("\n  2\n*D{}\n", i);
    EXPECT_EQ(occurrences(saved, name), 3u) << name << " in the dimension, BLOCK_RECORD and BLOCK";
  }
  std::vector<std::string> shown;
  for (const DimensionEntity* d : dimensions_of(engine)) shown.push_back(geom::dimension_text(*d, 3));
  EXPECT_EQ(mtext_values(saved), shown) << "each block's text is the value shown, with DIMDEC's decimals";
  // Readers that write a dimension's value themselves take the decimals from its style, angles too.
  const std::string standard = saved.substr(saved.find("\n  2\nStandard\n", saved.find("  0\nDIMSTYLE\n")));
  const std::string style = standard.substr(0, standard.find("  0\n"));
  EXPECT_EQ(occurrences(style, "\n271\n3\n"), 1u) << style;
  EXPECT_EQ(occurrences(style, "\n179\n3\n"), 1u) << style;

  Engine reopened;
  ASSERT_EQ(Json::parse(reopened.load_dxf(saved)).value("status", ""), "ok");
  const auto before = dimensions_of(engine);
  const auto after = dimensions_of(reopened);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::string what = command_cases()[i].command;
    const DimensionEntity& a = *before[i];
    const DimensionEntity& b = *after[i];
    expect_same_kind(a.dimension_type, b.dimension_type, what);
    expect_near_point(a.definition_point, b.definition_point, what + " definition point");
    expect_near_point(a.text_position, b.text_position, what + " text position");
    EXPECT_EQ(a.style_name, b.style_name) << what;
    EXPECT_EQ(a.text_override, b.text_override) << what;
    EXPECT_DOUBLE_EQ(a.actual_measurement, b.actual_measurement) << what;
    EXPECT_NEAR(a.rotation, b.rotation, 1e-12) << what;
    EXPECT_EQ(geom::dimension_text(b, 2), command_cases()[i].shown) << what;
  }
  EXPECT_EQ(geom::dimension_decimals(reopened.drawing().doc().sysvars()), 3) << "the decimals come back with the drawing";
  // The geometry blocks come back as the dimensions' own, one each, not as
  // the user's blocks, and do not pile up.
  std::vector<std::string> geometry_blocks, named;
  for (const BlockDefinition& block : reopened.drawing().doc().blocks().definitions.records())
    if (block.kind == BlockDefinition::Kind::Dimension) geometry_blocks.push_back(block.name);
  for (const DimensionEntity* d : after) named.push_back(d->block_name);
  std::sort(geometry_blocks.begin(), geometry_blocks.end());
  std::sort(named.begin(), named.end());
  EXPECT_EQ(geometry_blocks, named);
  const std::string again = reopened.save_dxf_to_string();
  EXPECT_EQ(occurrences(again, "  0\nBLOCK\n"), occurrences(saved, "  0\nBLOCK\n"));
  EXPECT_EQ(occurrences(again, "  0\nBLOCK_RECORD\n"), occurrences(saved, "  0\nBLOCK_RECORD\n"));
}

TEST_F(DimensionRoundTrip, TextOverrideAndStyleSurvive) {
  engine.begin_command("DIMRADIUS");
  for (const Pick& p : {Pick{0, 0}, Pick{4, 3}, Pick{8, 6}}) engine.click(p.x, p.y, false);
  DimensionEntity dim = *dimensions_of(engine).front();
  dim.text_override = "TYP. <>";
  dim.style_name = "ISO-25";
  engine.drawing().doc().replace_entity(dim.props.id, dim);
  const std::string saved = engine.save_dxf_to_string();
  EXPECT_NE(saved.find("\n  1\nTYP. <>\n"), std::string::npos);
  Engine reopened;
  ASSERT_EQ(Json::parse(reopened.load_dxf(saved)).value("status", ""), "ok");
  const auto after = dimensions_of(reopened);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]->text_override, "TYP. <>");
  EXPECT_EQ(after[0]->style_name, "ISO-25");
  EXPECT_EQ(geom::dimension_text(*after[0], 2), "TYP. <>");
}

// The layout whose paper holds a dimension, by name, or "Model".
std::string space_of(const Engine& engine, const DimensionEntity& dim) {
  const auto layout = dim.props.space.paper_layout();
  if (!layout) return "Model";
  const Layout* found = engine.drawing().doc().layouts().find(*layout);
  return found ? found->name : "no layout";
}

// Each dimension under its space and the value it shows, which tell the dimensions of these drawings apart.
std::map<std::string, const DimensionEntity*> by_space_and_value(const Engine& engine) {
  std::map<std::string, const DimensionEntity*> found;
  for (const DimensionEntity* d : dimensions_of(engine))
    found.emplace(space_of(engine, *d) + " " + geom::dimension_text(*d, 2), d);
  return found;
}

TEST_F(DimensionRoundTrip, DimensionsOnPaperKeepTheirLayoutThroughSaveAndReopen) {
  const auto id_of = [](const std::string& answer) { return Json::parse(answer).at("id").get<std::uint64_t>(); };
  const std::uint64_t sheet_a = id_of(engine.layout_create("Sheet A"));
  const std::uint64_t sheet_b = id_of(engine.layout_create("Sheet B"));
  const auto draw_linear = [&] {
    engine.begin_command("DIMLINEAR");
    for (const Pick& p : {Pick{0, 0}, Pick{120, 0}, Pick{60, 10}}) engine.click(p.x, p.y, false);
  };
  // One on model space and one on the first sheet's paper, then every kind on the second sheet's,
  // whose paper the file holds in a space block of its own; each drawn while its space is current.
  draw_linear();
  engine.enter_paper_space(sheet_a);
  draw_linear();
  engine.enter_paper_space(sheet_b);
  draw_every_kind();
  engine.enter_model_space();
  ASSERT_EQ(dimensions_of(engine).size(), command_cases().size() + 2);

  std::vector<std::string> expected = {"Model 120.00", "Sheet A 120.00"};
  for (const CommandCase& c : command_cases()) expected.push_back("Sheet B " + c.shown);
  std::sort(expected.begin(), expected.end());
  const auto keys = [](const std::map<std::string, const DimensionEntity*>& found) {
    std::vector<std::string> out;
    for (const auto& [key, dim] : found) out.push_back(key);
    return out;
  };
  const auto before = by_space_and_value(engine);
  ASSERT_EQ(keys(before), expected);

  const std::string saved = engine.save_dxf_to_string();
  EXPECT_EQ(occurrences(saved, "  0\nDIMENSION\n"), expected.size());
  Engine reopened;
  ASSERT_EQ(Json::parse(reopened.load_dxf(saved)).value("status", ""), "ok");
  const auto after = by_space_and_value(reopened);
  ASSERT_EQ(keys(after), expected);
  for (const auto& [key, a] : before) {
    const DimensionEntity& b = *after.at(key);
    expect_same_kind(a->dimension_type, b.dimension_type, key);
    expect_near_point(a->definition_point, b.definition_point, key + " definition point");
    expect_near_point(a->text_position, b.text_position, key + " text position");
    EXPECT_EQ(a->style_name, b.style_name) << key;
    EXPECT_NEAR(a->rotation, b.rotation, 1e-12) << key;
  }
  // The geometry blocks come back as the dimensions' own, one each.
  std::size_t geometry_blocks = 0;
  for (const BlockDefinition& block : reopened.drawing().doc().blocks().definitions.records())
    if (block.kind == BlockDefinition::Kind::Dimension) ++geometry_blocks;
  EXPECT_EQ(geometry_blocks, after.size());
  // Saved again, the paper spaces hold the same dimensions and the blocks do not pile up.
  const std::string again = reopened.save_dxf_to_string();
  Engine third;
  ASSERT_EQ(Json::parse(third.load_dxf(again)).value("status", ""), "ok");
  EXPECT_EQ(keys(by_space_and_value(third)), expected);
  EXPECT_EQ(occurrences(again, "  0\nBLOCK\n"), occurrences(saved, "  0\nBLOCK\n"));
}

}  // namespace dimension_round_trip_test
