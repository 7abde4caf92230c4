// The dash pattern a display record carries for its linetype, linetype
// scale and LTSCALE, in both list forms; and the records of an array
// reference, one set per copy.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cad/core/linetype_names.h"
#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"
#include "display_fixture.h"

using namespace cad;
using namespace cad::display;
using namespace cad::display::testing;

namespace {

// Puts a named dash pattern into the drawing's linetype table. Names given a record here take
// their dashes from the table, while names left out fall back to a standard pattern.
void add_linetype(Document& doc, const std::string& name, std::vector<double> dashes) {
  LinetypeDef def;
  def.name = name;
  def.dashes = std::move(dashes);
  doc.change_linetypes().add(std::move(def));
}

// A record without "dashes" gives an empty list, so a missing key and an empty list compare equal.
std::vector<double> dashes_of(const Json& record) {
  if (!record.contains("dashes")) return {};
  return record["dashes"].get<std::vector<double>>();
}

}  // namespace

// Expected dashes are the pattern times the entity scale times LTSCALE. For example, DASHED {0.5,
// -0.25} × 2 × 10 gives {10, -5}, and DOT {0, -0.25} × 4 gives {0, -1}.
TEST(DisplayLinetypes, RecordCarriesTheScaledPattern) {
  struct Case {
    std::string linetype;  // as a file names it; "" for ByLayer
    double scale;
    double ltscale;
    std::string layer;     // the layer the line is on
    std::string name;      // the record's linetype
    std::vector<double> dashes;
  };
  const std::vector<Case> cases = {
      // From the table's record, scaled by both scales.
      {"DASHED", 2, 10, "0", "dashed", {10, -5}},
      {"dashed", 1, 1, "0", "dashed", {0.5, -0.25}},
      {"CENTER2", 0.5, 2, "0", "center2", {0.75, -0.125, 0.125, -0.125}},
      {"DOT", 4, 1, "0", "dot", {0, -1}},
      // A standard pattern stands in for a record the table lacks.
      {"CENTER", 1, 1, "0", "center", {1.25, -0.25, 0.25, -0.25}},
      {"Phantom", 2, 1, "0", "phantom", {2.5, -0.5, 0.5, -0.5, 0.5, -0.5}},
      {"DASHDOT", 1, 0.5, "0", "dashdot", {0.25, -0.125, 0, -0.125}},
      // ByLayer follows the layer's linetype.
      {"", 3, 1, "Hidden", "hidden", {0.75, -0.375}},
      {"BYLAYER", 1, 2, "Axis", "center2", {1.5, -0.25, 0.25, -0.25}},
      // Drawn whole, or with the page's own screen pattern.
      {"DOTTED", 1, 1, "0", "dotted", {}},
      {"Continuous", 1, 1, "0", "continuous", {}},
      {"BYBLOCK", 1, 1, "0", "continuous", {}},
      {"NOSUCH", 1, 1, "0", "continuous", {}},
      {"SOLIDISH", 1, 1, "0", "continuous", {}},
  };
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linetype + " on " + c.layer);
    // A fresh drawing per case keeps one case's LTSCALE and layers out of the next. The table
    // holds DASHED, CENTER2, DOT and SOLIDISH, but not HIDDEN or CENTER.
    DisplayDrawing d;
    add_linetype(d.doc(), "DASHED", {0.5, -0.25});
    add_linetype(d.doc(), "CENTER2", {0.75, -0.125, 0.125, -0.125});
    add_linetype(d.doc(), "DOT", {0, -0.25});
    add_linetype(d.doc(), "SOLIDISH", {1.0});
    d.add_layer("Hidden");
    // HIDDEN has no table record, so it takes the standard pattern {0.25, -0.125}. The ByLayer
    // line's scale of 3 turns that into {0.75, -0.375}.
    d.layer("Hidden").linetype = "HIDDEN";
    d.add_layer("Axis");
    // Axis names "center2" in lower case, yet the expected dashes are the table's CENTER2 times
    // LTSCALE 2 (0.75 → 1.5), so the lookup ignores case.
    d.layer("Axis").linetype = "center2";
    d.doc().change_sysvars().set_real("LTSCALE", c.ltscale);
    Line line = make::line({0, 0, 0}, {10, 0, 0});
    set_linetype_by_name(line.props, c.linetype);
    line.props.linetype_scale = c.scale;
    const EntityId id = d.add(line, n++, c.layer);

    const Json json = Json::parse(entity_json(d.drawing, id.to_string()));
    EXPECT_EQ(json["linetype"], c.name);
    const std::vector<double> got = dashes_of(json);
    ASSERT_EQ(got.size(), c.dashes.size());
    // The products of the two scales are floating point, so each dash is compared within 1e-12.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.dashes[i], 1e-12);

    // The binary list carries the same, in both of its forms.
    for (const auto& bytes : {display_list_binary(d.drawing), display_list_binary_fast(d.drawing)}) {
      // The drawing holds a single line, so each stream must decode to exactly one record.
      const DecodedList list = decode_cdb1(bytes);
      ASSERT_EQ(list.records.size(), 1u);
      EXPECT_EQ(list.records[0]["linetype"], c.name);
      // The binary dashes are compared with the JSON record's rather than the case's, so all three
      // forms must agree exactly.
      EXPECT_EQ(dashes_of(list.records[0]), dashes_of(json));
    }
  }
}

// The block member has linetype ByBlock and takes HIDDEN from the reference, unscaled: {0.25,
// -0.125}. The member gives no record of its own, so only the expanded copy shows.
TEST(DisplayLinetypes, ByBlockContentTakesTheReferenceLinetype) {
  DisplayDrawing d;
  Line line = make::line({0, 0, 0}, {1, 0, 0});
  line.props.linetype = Linetype::ByBlock;
  d.define("B", {d.add(line, 1)});
  BlockEntity ref = make::block_reference("B", {0, 0, 0}, {});
  set_linetype_by_name(ref.props, "HIDDEN");
  d.add(ref, 2);
  const auto records = shown_records(DisplayContext(d.doc()));
  ASSERT_EQ(records.size(), 1u);
  const Json r = Json::parse(record_json(records[0]));
  EXPECT_EQ(r["linetype"], "hidden");
  EXPECT_EQ(dashes_of(r), (std::vector<double>{0.25, -0.125}));
}

// The invisible line is skipped, and only the second line gives a record.
TEST(DisplayLinetypes, InvisibleEntitiesGiveNoRecord) {
  DisplayDrawing d;
  Line hidden = make::line({0, 0, 0}, {1, 0, 0});
  hidden.props.visible = false;
  d.add(hidden, 1);
  d.add(make::line({0, 1, 0}, {1, 1, 0}), 2);
  EXPECT_EQ(shown_records(DisplayContext(d.doc())).size(), 1u);
}

// Three columns 10 apart and two rows 5 apart from (100, 50) give 6 copies, one per grid cell.
TEST(DisplayLinetypes, ArrayReferenceShowsEveryCopy) {
  DisplayDrawing d;
  d.define("B", {d.add(make::line({0, 0, 0}, {1, 0, 0}), 1)});
  BlockEntity ref = make::block_reference("B", {100, 50, 0}, {});
  ref.columns = 3;
  ref.rows = 2;
  ref.column_spacing = 10;
  ref.row_spacing = 5;
  d.add(ref, 2);
  const auto records = shown_records(DisplayContext(d.doc()));
  ASSERT_EQ(records.size(), 6u);
  std::vector<std::pair<double, double>> starts;
  for (const DisplayRecord& record : records) {
    const Json r = Json::parse(record_json(record));
    starts.emplace_back(r["x1"].get<double>(), r["y1"].get<double>());
  }
  // Copies come column by column, the row changing fastest within each column.
  const std::vector<std::pair<double, double>> expected = {{100, 50}, {100, 55}, {110, 50},
                                                           {110, 55}, {120, 50}, {120, 55}};
  EXPECT_EQ(starts, expected);
}
