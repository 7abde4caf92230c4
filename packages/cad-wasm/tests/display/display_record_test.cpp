/*
 * Builds small drawings with DisplayDrawing, adds entities under fixed ids, and checks the display
 * record that entity_json returns for each entity kind. record_of parses that text so each test
 * can read single keys, while a few tests compare the exact JSON text instead. The checks cover
 * how colour, layer, lineweight, linetype and scale resolve, the keys each kind carries, and how
 * the `geometry` object repeats them. One test also checks that display_list_json agrees with the
 * single-entity record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>

#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"
#include "display_fixture.h"

using namespace cad;
using namespace cad::display;
using namespace cad::display::testing;

namespace {

Json record_of(const Drawing& drawing, const EntityId& id) {
  return Json::parse(entity_json(drawing, id.to_string()));
}

}  // namespace

// The expected text lists keys in sorted order and writes every number with a decimal point, so
// the encoder must produce that form exactly. The first entity added gets handle 1.
TEST(DisplayRecord, LineRecordIsExact) {
  DisplayDrawing d;
  const EntityId id = d.add(make::line({0, 0, 0}, {3, 4, 0}), 1);
  EXPECT_EQ(entity_json(d.drawing, id.to_string()),
            R"({"color":"#ffffff","geometry":{"linetype_scale":1.0,"x1":0.0,"x2":3.0,"y1":0.0,"y2":4.0},)"
            R"("handle":1,"id":"00000000-0000-4000-8000-000000000001","layer":"0","linetype":"continuous",)"
            R"("linetype_scale":1.0,"lineweight":null,"type":"Line","visible":true,)"
            R"("x1":0.0,"x2":3.0,"y1":0.0,"y2":4.0})");
}

// fixed_id(2) was never added and "not-an-id" does not parse, so both give "{}". The braced form
// resolves entity 1, so the id parser accepts that form too.
TEST(DisplayRecord, EntityJsonOfAnUnknownOrMalformedIdIsEmpty) {
  DisplayDrawing d;
  d.add(make::point({1, 2, 0}), 1);
  EXPECT_EQ(entity_json(d.drawing, fixed_id(2).to_string()), "{}");
  EXPECT_EQ(entity_json(d.drawing, "not-an-id"), "{}");
  // Any standard UUID form names the entity.
  EXPECT_NE(entity_json(d.drawing, "{00000000-0000-4000-8000-000000000001}"), "{}");
}

// ByLayer takes the layer's colour. ACI 0 and ByBlock, whether on the layer or on the entity, show
// white. Other ACI numbers go through the palette, and RGB passes through as lower-case hex.
TEST(DisplayRecord, ColourResolvesThroughLayerAndPalette) {
  struct Case {
    Color layer, own;
    const char* expected;
  };
  const Case cases[] = {
      {Color::aci(1), Color::by_layer(), "#ff0000"},
      {Color::rgb(1, 2, 3), Color::by_layer(), "#010203"},
      {Color::aci(0), Color::by_layer(), "#ffffff"},
      {Color::by_block(), Color::by_layer(), "#ffffff"},
      {Color::aci(1), Color::by_block(), "#ffffff"},
      {Color::aci(1), Color::aci(0), "#ffffff"},
      {Color::aci(1), Color::aci(5), "#0000ff"},
      {Color::aci(1), Color::aci(11), "#ffaaaa"},
      {Color::aci(1), Color::aci(250), "#333333"},
      {Color::aci(1), Color::rgb(0xAB, 0xCD, 0xEF), "#abcdef"},
  };
  for (const Case& c : cases) {
    DisplayDrawing d;
    // Each case builds a fresh drawing whose layer L carries the case's layer colour; the circle
    // is added on L.
    d.add_layer("L", c.layer);
    Circle circle = make::circle({0, 0, 0}, 1);
    circle.props.color = c.own;
    const EntityId id = d.add(circle, 1, "L");
    EXPECT_EQ(record_of(d.drawing, id)["color"], c.expected) << "expected " << c.expected;
  }
}

// add() gives the entity a random layer id when the name is not found, so the record finds no
// layer: the name is empty, the colour white and the lineweight null.
TEST(DisplayRecord, MissingLayerShowsWithEmptyNameAndWhite) {
  DisplayDrawing d;
  const EntityId id = d.add(make::point({0, 0, 0}), 1, "no such layer");
  const Json r = record_of(d.drawing, id);
  EXPECT_EQ(r["layer"], "");
  EXPECT_EQ(r["color"], "#ffffff");
  EXPECT_TRUE(r["lineweight"].is_null());
  // The first entry of the full list must equal the single record key for key, so the entity is
  // not dropped from the list.
  EXPECT_EQ(json_text(Json::parse(display_list_json(d.drawing))[0]), json_text(r)) << "a missing layer hides nothing";
}

// Layer W25 was created with lineweight 25, which shows as 0.25. An unset or 0.0 own lineweight
// falls back to the layer's, and on layer "0" with nothing set the lineweight is null.
TEST(DisplayRecord, LineweightLinetypeAndScaleResolve) {
  DisplayDrawing d;
  d.add_layer("W25", Color::aci(7), 25);
  struct Case {
    std::optional<double> own;
    const char* layer;
    Json expected;
  };
  const Case cases[] = {{std::nullopt, "W25", 0.25}, {0.35, "W25", 0.35}, {0.0, "W25", 0.25},
                        {std::nullopt, "0", nullptr}, {0.5, "0", 0.5}};
  int n = 1;
  for (const Case& c : cases) {
    Line line = make::line({0, 0, 0}, {1, 0, 0});
    line.props.lineweight = Lineweight::from(c.own);
    // Every case goes into one drawing, so n gives each line its own fixed id.
    const EntityId id = d.add(line, n++, c.layer);
    EXPECT_EQ(record_of(d.drawing, id)["lineweight"], c.expected) << "case " << n - 1;
  }

  // ByLayer on layer "0" shows as "continuous". Each line also gets a scale of 0, which must read
  // back as 1 at the top level and inside geometry.
  const std::pair<Linetype, const char*> linetypes[] = {
      {Linetype::Dashed, "dashed"}, {Linetype::Dotted, "dotted"}, {Linetype::ByLayer, "continuous"},
      {Linetype::Center, "center"}};
  for (const auto& [linetype, name] : linetypes) {
    Line line = make::line({0, 0, 0}, {1, 0, 0});
    line.props.linetype = linetype;
    line.props.linetype_scale = 0.0;
    const Json r = record_of(d.drawing, d.add(line, n++));
    EXPECT_EQ(r["linetype"], name);
    EXPECT_EQ(r["linetype_scale"], 1.0) << "a scale of 0 shows as 1";
    EXPECT_EQ(r["geometry"]["linetype_scale"], 1.0);
  }
}

// A polyline made without bulges gets a 0 bulge on every vertex. The geometry copy of the vertices
// must match the top-level list.
TEST(DisplayRecord, PolylineWithoutBulgesGivesZeroBulges) {
  DisplayDrawing d;
  const Json r = record_of(d.drawing, d.add(make::polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true), 1));
  ASSERT_EQ(r["vertices"].size(), 3u);
  for (const Json& v : r["vertices"]) EXPECT_EQ(v["bulge"], 0.0);
  EXPECT_EQ(r["closed"], true);
  EXPECT_EQ(r["geometry"]["vertices"], r["vertices"]);
  EXPECT_FALSE(r["vertices"][0].contains("z")) << "z is never shown";
}

// A negative width factor is kept as it is and also sets mirrorX. The default style yields
// fontFile "txt.shx". A style name with no table entry drops fontFile, and a style whose font_file
// is empty falls back to its font name.
TEST(DisplayRecord, TextKeys) {
  DisplayDrawing d;
  TextEntity text = make::text({1, 2, 0}, "Hi", 2.5);
  text.set_width_factor(-0.8);
  text.alignment_h = 2;
  const Json mirrored = record_of(d.drawing, d.add(text, 1));
  EXPECT_EQ(mirrored["widthFactor"], -0.8);
  EXPECT_EQ(mirrored["mirrorX"], true);
  EXPECT_EQ(json_text(mirrored["alignmentH"]), "2") << "alignments are integers";
  EXPECT_FALSE(mirrored.contains("referenceWidth"));
  EXPECT_EQ(mirrored["fontFile"], "txt.shx");

  text.set_style_name("Missing");
  text.reference_width = 40;
  const Json unstyled = record_of(d.drawing, d.add(text, 2));
  EXPECT_FALSE(unstyled.contains("fontFile"));
  EXPECT_EQ(unstyled["referenceWidth"], 40.0);

  TextStyle style;
  style.name = "NoFile";
  style.font = "romans";
  style.font_file = "";
  d.doc().change_text_styles().put(style);
  text.set_style_name("NoFile");
  EXPECT_EQ(record_of(d.drawing, d.add(text, 3))["fontFile"], "romans");
}

// Only alignments 3 and 5 carry firstX/firstY, taken from the first point. For those, x holds the
// insertion point 40. Ids 10 to 15 keep each alignment's entity separate.
TEST(DisplayRecord, AlignedAndFitTextCarryTheirFirstPoint) {
  DisplayDrawing d;
  TextEntity text = make::text({40, 30, 0}, "Run", 2);
  text.set_first_point(Point3D{10, 0, 0});
  for (int alignment : {0, 1, 3, 5}) {
    text.alignment_h = alignment;
    const Json r = record_of(d.drawing, d.add(text, 10 + alignment));
    const bool stretched = alignment == 3 || alignment == 5;
    EXPECT_EQ(r.contains("firstX"), stretched) << alignment;
    if (stretched) {
      EXPECT_EQ(r["firstX"], 10.0);
      EXPECT_EQ(r["firstY"], 0.0);
      EXPECT_EQ(r["x"], 40.0) << "the second point";
    }
  }
}

// A table shows its type in upper case, and its geometry holds nothing but linetype_scale.
TEST(DisplayRecord, TableIsUpperCaseWithNoKindKeys) {
  DisplayDrawing d;
  const Json r = record_of(d.drawing, d.add(TableEntity{}, 1));
  EXPECT_EQ(r["type"], "TABLE");
  EXPECT_EQ(json_text(r["geometry"]), R"({"linetype_scale":1.0})");
}

// Faces give vertex numbers counted from 1. Here 0 and 9 name no vertex and -3 marks an invisible
// edge. Edges join each number to the next, wrapping back to the first.
TEST(DisplayRecord, PolyFaceEdgesSkipInvisibleAndMissingVertices) {
  DisplayDrawing d;
  PolyFaceMesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh.faces = {{1, 2, 3, 0}, {1, -3, 4, 9}};
  const Json edges = record_of(d.drawing, d.add(mesh, 1))["edges"];
  // Face 1: 1-2, 2-3 (3-0 and 0-1 dropped). Face 2: 4-9, 9-1 dropped; 1-(-3), (-3)-4 dropped.
  ASSERT_EQ(edges.size(), 2u);
  // The first edge is vertices 1 to 2, (0,0) to (1,0); the second is 2 to 3, (1,0) to (1,1).
  EXPECT_EQ(json_text(edges[0]), R"({"x1":0.0,"x2":1.0,"y1":0.0,"y2":0.0})");
  EXPECT_EQ(json_text(edges[1]), R"({"x1":1.0,"x2":1.0,"y1":0.0,"y2":1.0})");
}

// Vertex i sits at (i % 3, i / 3): 2 rows of 3. Open, each row gives 2 edges and each column 1, so
// 2·2 + 3·1 = 7. Closing both ways gives 2·3 + 3·2 = 12. Five vertices cannot fill the 2×3 grid,
// so no edges are made.
TEST(DisplayRecord, PolyMeshEdgesFollowTheGrid) {
  DisplayDrawing d;
  PolyMesh mesh;
  mesh.m_count = 2;
  mesh.n_count = 3;
  for (int i = 0; i < 6; ++i) mesh.vertices.push_back({double(i % 3), double(i / 3), 0});
  const Json open = record_of(d.drawing, d.add(mesh, 1));
  EXPECT_EQ(open["edges"].size(), 2u * 2 + 3u * 1);
  EXPECT_EQ(json_text(open["mCount"]), "2");
  mesh.n_closed = true;
  mesh.m_closed = true;
  EXPECT_EQ(record_of(d.drawing, d.add(mesh, 2))["edges"].size(), 2u * 3 + 3u * 2);
  mesh.vertices.pop_back();
  EXPECT_TRUE(record_of(d.drawing, d.add(mesh, 3))["edges"].empty()) << "too few vertices for the grid";
}

// A pattern angle of π/2 radians reads back as 90 degrees. A solid without pt4 gives three
// vertices and no pt4 key. A reference shows both block-name spellings and has clip_boundary only
// once one is set.
TEST(DisplayRecord, HatchSolidAndBlockKeys) {
  DisplayDrawing d;
  Hatch hatch = make::hatch("ANSI31", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  hatch.pattern_angle = std::numbers::pi / 2;
  const Json h = record_of(d.drawing, d.add(hatch, 1));
  EXPECT_DOUBLE_EQ(h["patternAngleDeg"].get<double>(), 90.0);
  EXPECT_EQ(h["pattern"], "ANSI31");
  EXPECT_EQ(h["boundaries"][0].size(), 3u);

  SolidEntity solid = make::solid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
  solid.pt4.reset();
  const Json s = record_of(d.drawing, d.add(solid, 2));
  EXPECT_EQ(s["vertices"].size(), 3u);
  EXPECT_FALSE(s.contains("pt4"));

  BlockEntity ref = make::block_reference("B", {5, 6, 0}, {});
  const Json plain = record_of(d.drawing, d.add(ref, 3));
  EXPECT_EQ(plain["block_name"], "B");
  EXPECT_EQ(plain["blockName"], "B");
  EXPECT_FALSE(plain.contains("clip_boundary"));
  // This four-point boundary reads back as a rectangular clip that is not inverted.
  ref.clip_boundary = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Json clipped = record_of(d.drawing, d.add(ref, 4));
  EXPECT_EQ(json_text(clipped["clip_boundary"]),
            R"({"inverted":false,"type":"rectangular","vertices":[{"x":0.0,"y":0.0},{"x":1.0,"y":0.0},)"
            R"({"x":1.0,"y":1.0},{"x":0.0,"y":1.0}]})");
}

// The outer square runs 0 to 10 with a hole from 4 to 6, hatched with horizontal lines of spacing
// 1. areaLoops lists the boundary indexes that make up the area: {0, 1} keeps the hole and {0}
// ignores it. The 11 + 3 segments are 11 from the outer square plus 3 extra pieces where lines
// split around the hole. in_hole counts segment midpoints strictly inside the hole. A SOLID
// pattern, in either letter case, gives a fill with no segments.
TEST(DisplayRecord, AHatchCarriesItsAreaAndItsPatternClippedToIt) {
  DisplayDrawing d;
  const std::vector<Point3D> outer = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::vector<Point3D> hole = {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}};
  PatternLineDef horizontal;
  horizontal.spacing = 1;
  struct Case {
    const char* what;
    std::string pattern;
    std::int32_t style;
    double scale;
    std::vector<std::size_t> area;
    bool solid;
    std::size_t segments, in_hole;
  } cases[] = {
      {"a pattern leaves the hole open", "USER", 0, 1, {0, 1}, false, 11 + 3, 0},
      {"so does the outer style", "USER", 1, 1, {0, 1}, false, 11 + 3, 0},
      {"the ignore style hatches over it", "USER", 2, 1, {0}, false, 11, 1},
      {"a solid hatch is filled even-odd", "SOLID", 0, 1, {0, 1}, true, 0, 0},
      {"a solid hatch ignoring islands fills the outer loop", "solid", 2, 1, {0}, true, 0, 0},
  };
  int n = 1;
  for (const Case& c : cases) {
    Hatch hatch = make::hatch(c.pattern, {outer, hole});
    hatch.hatch_style = c.style;
    hatch.pattern_defs = {horizontal};
    hatch.pattern_scale = c.scale;
    const Json h = record_of(d.drawing, d.add(hatch, n++));
    EXPECT_EQ(h["hatchStyle"], c.style) << c.what;
    EXPECT_EQ(h["areaLoops"].get<std::vector<std::size_t>>(), c.area) << c.what;
    EXPECT_EQ(h["solidFill"], c.solid) << c.what;
    const auto flat = h["patternSegments"].get<std::vector<double>>();
    ASSERT_EQ(flat.size(), 4 * c.segments) << c.what;
    std::size_t in_hole = 0;
    for (std::size_t i = 0; i < flat.size(); i += 4) {
      const double mx = (flat[i] + flat[i + 2]) / 2, my = (flat[i + 1] + flat[i + 3]) / 2;
      if (mx > 4 && mx < 6 && my > 4 && my < 6) ++in_hole;
    }
    EXPECT_EQ(in_hole, c.in_hole) << c.what;
    // The geometry object must carry the same segments as the top level.
    EXPECT_EQ(h["geometry"]["patternSegments"], h["patternSegments"]) << c.what;
  }

  // Lines 0.001 apart: over 60 units more than a record holds, over 1000
  // more than a pattern may make. Both read as a fill.
  for (const double side : {60.0, 1000.0}) {
    // Scale 1e-3 shrinks spacing 1 to 0.001, so a side of 60 asks for about 60000 lines and a side
    // of 1000 about a million.
    Hatch dense = make::hatch("USER", {{{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}}});
    dense.pattern_defs = {horizontal};
    dense.pattern_scale = 1e-3;
    const Json h = record_of(d.drawing, d.add(dense, n++));
    EXPECT_EQ(h["solidFill"], true) << side;
    EXPECT_TRUE(h["patternSegments"].empty()) << side;
  }
}

// Colour 1 shows red. Text height 2 and arrow size 3, times overall scale 2, give 4 and 6. With no
// override the shown value equals the stored measurement, with empty prefix and suffix.
TEST(DisplayRecord, DimensionKeysAndStyle) {
  DisplayDrawing d;
  DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
  dim.definition_point = {0, 5, 0};
  dim.text_position = {5, 5, 0};
  dim.actual_measurement = 10;
  // The Standard style is edited in place before the dimension is added, so the record reads these
  // values.
  DimStyle& style = *d.doc().change_dim_styles().find("Standard");
  style.dimension_line_color = 1;
  style.extension_line_color = 257;  // wraps to 1
  style.text_color = 256;            // wraps to 0: white
  style.text_height = 2;
  style.arrow_size = 3;
  style.overall_scale = 2;
  const Json r = record_of(d.drawing, d.add(dim, 1));
  EXPECT_EQ(r["dimType"].get<std::string>().rfind("Linear", 0), 0u);
  EXPECT_EQ(json_text(r["p1"]), R"({"x":0.0,"y":0.0})");
  EXPECT_EQ(json_text(r["p2"]), R"({"x":10.0,"y":0.0})");
  EXPECT_EQ(r["measurement"], 10.0);
  EXPECT_EQ(r["shownValue"], 10.0);
  EXPECT_EQ(r["valuePrefix"], "");
  EXPECT_EQ(r["valueSuffix"], "");
  EXPECT_EQ(r["dimclrd"], "#ff0000");
  EXPECT_EQ(r["dimclre"], "#ff0000");
  EXPECT_EQ(r["dimclrt"], "#ffffff");
  EXPECT_EQ(r["textHeight"], 4.0);
  EXPECT_EQ(r["arrowSize"], 6.0);
  EXPECT_FALSE(r.contains("textOverride"));

  // The tallest text of the dimension's own block wins.
  const EntityId small = d.add(make::text({0, 0, 0}, "10", 1.5), 2);
  const EntityId tall = d.add(make::text({0, 0, 0}, "10", 3.5), 3);
  // The block *D1 holds texts of height 1.5 and 3.5. The style "Nowhere" has no table entry, so
  // the height comes from the block's tallest text and no arrowSize appears. The jogged radius of
  // 4 brings the "R" prefix, and the "<>" override is kept as given.
  d.define("*D1", {small, tall});
  dim.block_name = "*D1";
  dim.style_name = "Nowhere";
  dim.dimension_type = dimension::Jogged{{1, 1, 0}, 4, 0.5, 2};
  dim.text_override = "<>";
  const Json jogged = record_of(d.drawing, d.add(dim, 4));
  EXPECT_EQ(jogged["textHeight"], 3.5);
  EXPECT_FALSE(jogged.contains("arrowSize")) << "no style, no arrow size";
  EXPECT_EQ(jogged["jogged"], true);
  EXPECT_EQ(jogged["radius"], 4.0);
  EXPECT_EQ(jogged["shownValue"], 10.0) << "the stored measurement stands";
  EXPECT_EQ(jogged["valuePrefix"], "R");
  EXPECT_EQ(jogged["textOverride"], "<>");
}

// The first leader's arrow is its first point, (0,0). Text content gives text and textX from the
// text's insertion point, and no blockName.
TEST(DisplayRecord, MLeaderWithTextContent) {
  DisplayDrawing d;
  MLeader ml;
  ml.style.arrow_size = 2.5;
  ml.style.dogleg_length = 5;
  ml.leaders.push_back({{0, 0, 0}, {{0, 0, 0}, {3, 3, 0}}, true, {1, 0}});
  ml.content = MLeaderMText{make::text({4, 3, 0}, "Note", 2.5)};
  const Json r = record_of(d.drawing, d.add(ml, 1));
  EXPECT_EQ(json_text(r["leaders"][0]["arrow"]), R"({"x":0.0,"y":0.0})");
  EXPECT_EQ(r["leaders"][0]["vertices"].size(), 2u);
  EXPECT_EQ(r["text"], "Note");
  EXPECT_EQ(r["textX"], 4.0);
  EXPECT_EQ(r["doglegLength"], 5.0);
  EXPECT_FALSE(r.contains("blockName"));
}

// Turning the arrowhead off still writes arrowhead false. arrowSize comes from the Standard style,
// arrow_size times overall_scale.
TEST(DisplayRecord, APlainLeaderTakesItsArrowFromItsDimensionStyleAndMayHaveNone) {
  DisplayDrawing d;
  MLeader leader;
  leader.props = EntityProperties::fresh();
  leader.leaders.push_back({{0, 0, 0}, {{0, 0, 0}, {10, 5, 0}}});
  PlainLeader& plain = leader.plain.emplace();
  plain.arrowhead = false;
  const EntityId id = d.add(leader, 1);
  const Json record = Json::parse(entity_json(d.drawing, id.to_string()));
  EXPECT_EQ(record["type"], "MLeader");
  EXPECT_EQ(record["arrowhead"], false);
  const DimStyle* standard = d.doc().tables().dim_styles.find("Standard");
  ASSERT_TRUE(standard);
  EXPECT_DOUBLE_EQ(record["arrowSize"].get<double>(), standard->arrow_size * standard->overall_scale);
}

// With path_type 1 the leader is sampled as a curve; with path_type 0 the same vertices stay a
// three-point path.
TEST(DisplayRecord, APlainLeaderWhosePathIsASplineIsDrawnAsTheCurveThroughItsVertices) {
  DisplayDrawing d;
  MLeader leader;
  leader.props = EntityProperties::fresh();
  const std::vector<Point3D> vertices = {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}};
  leader.leaders.push_back({{0, 0, 0}, vertices});
  leader.plain.emplace().path_type = 1;
  const EntityId curved = d.add(leader, 1);
  leader.plain->path_type = 0;
  const EntityId straight = d.add(leader, 2);
  const auto path = [&](const EntityId& id) {
    return Json::parse(entity_json(d.drawing, id.to_string()))["leaders"][0]["vertices"];
  };
  EXPECT_EQ(path(straight).size(), 3u);
  const Json curve = path(curved);
  ASSERT_GT(curve.size(), 3u) << "sampled between the vertices";
  // near checks each vertex with a 1e-9 tolerance. The later check looks for a point with x
  // between 3 and 7 lying above y = x + 0.5, that is, off the chord from (0,0) to (10,10).
  const auto near = [&](double x, double y) {
    return std::any_of(curve.begin(), curve.end(), [&](const Json& p) {
      return std::abs(p["x"].get<double>() - x) < 1e-9 && std::abs(p["y"].get<double>() - y) < 1e-9;
    });
  };
  EXPECT_TRUE(near(0, 0) && near(10, 10) && near(20, 0)) << "through each vertex";
  EXPECT_TRUE(std::any_of(curve.begin(), curve.end(), [](const Json& p) {
    const double x = p["x"].get<double>();
    return x > 3 && x < 7 && p["y"].get<double>() > x + 0.5;
  })) << "bowed out beyond the chord";
}
