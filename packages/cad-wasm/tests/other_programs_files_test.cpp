// Small files as other programs write them, each holding one thing those
// programs draw that this one once drew wrongly: what the display list then
// holds and what the extents reach. The files sit in tests/data/other-programs,
// so ezdxf and LibreCAD can be shown the same ones by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace other_programs {

std::string file_text(const std::string& name) {
  std::ifstream in(std::string(VANTREL_OTHER_PROGRAMS_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Loaded {
  Engine engine;
  Json records;
  Json extents;
};

std::unique_ptr<Loaded> load(const std::string& name) {
  auto loaded = std::make_unique<Loaded>();
  const Json answer = Json::parse(loaded->engine.load_dxf(file_text(name)));
  EXPECT_EQ(answer["status"], "ok") << name << ": " << answer.dump();
  loaded->records = Json::parse(loaded->engine.display_list());
  loaded->extents = Json::parse(loaded->engine.extents_json());
  return loaded;
}

std::vector<Json> of_type(const Json& records, const std::string& type) {
  std::vector<Json> out;
  for (const Json& r : records)
    if (r["type"] == type) out.push_back(r);
  return out;
}

double segment_distance(double px, double py, const Json& a, const Json& b) {
  const double ax = a["x"], ay = a["y"], bx = b["x"], by = b["y"];
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// How far the point lies from the drawn polyline.
double distance_to_path(double x, double y, const Json& path) {
  double best = INFINITY;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) best = std::min(best, segment_distance(x, y, path[i], path[i + 1]));
  return best;
}

TEST(OtherProgramsFiles, ALayerOfColourZeroShowsItsEntitiesInTheirOwnColours) {
  // PATTERN has colour 0: a line with its own 7, one with its own 1, one
  // ByLayer. HIDDEN has colour −3 (off): its line is not drawn.
  const auto f = load("layer_colour_zero.dxf");
  const auto lines = of_type(f->records, "Line");
  ASSERT_EQ(lines.size(), 3u) << f->records.dump();
  EXPECT_EQ(lines[0]["color"], "#ffffff");
  EXPECT_EQ(lines[1]["color"], "#ff0000") << "the entity's own colour wins over its layer's";
  EXPECT_EQ(lines[2]["color"], "#ffffff") << "ByLayer on a layer of colour 0 draws in the default colour";
  for (const Json& line : lines) EXPECT_EQ(line["layer"], "PATTERN");
  EXPECT_EQ(f->extents["maxY"], 10.0) << "the line on the layer that is off does not count";
  bool pattern_on = false, hidden_on = true;
  for (const Json& layer : Json::parse(f->engine.layers_json())) {
    if (layer["name"] == "PATTERN") pattern_on = layer["visible"];
    if (layer["name"] == "HIDDEN") hidden_on = layer["visible"];
  }
  EXPECT_TRUE(pattern_on);
  EXPECT_FALSE(hidden_on);
}

TEST(OtherProgramsFiles, AKnottedSplineFollowsItsKnotsAndWeights) {
  // Points of the same spline as ezdxf 0.18 evaluates it (construction_tool().approximate(20)).
  const double reference[][2] = {{0.000, 0.000},       {857.813, 1498.083},  {1515.264, 1381.956}, {1944.455, 759.320},
                                 {2242.138, 312.442},  {2487.942, 158.025},  {2719.166, 196.055},  {2957.862, 374.826},
                                 {3220.382, 662.235},  {3519.698, 1023.480}, {3862.705, 1396.532}, {4240.000, 1656.497},
                                 {4623.798, 1626.977}, {5067.683, 1422.669}, {5641.554, 1398.481}, {6277.607, 1599.277},
                                 {6874.790, 1804.071}, {7405.947, 1843.307}, {7897.888, 1617.161}, {8404.082, 1044.669},
                                 {9000.000, 0.000}};
  const auto f = load("knotted_spline.dxf");
  const auto splines = of_type(f->records, "Spline");
  ASSERT_EQ(splines.size(), 1u);
  const Json& curve = splines[0]["curve"];
  ASSERT_GE(curve.size(), 40u);
  // The drawn chords stay within a ten-thousandth of the control points'
  // spread (0.95 here) of the curve: a tenth of a pixel with the whole curve
  // on a screen of a thousand. Drawn through its control points it strayed by 50.
  for (const auto& p : reference)
    EXPECT_LT(distance_to_path(p[0], p[1], curve), 1.0) << "ezdxf's point " << p[0] << ", " << p[1];
  EXPECT_EQ(curve.front()["x"], 0.0);
  EXPECT_EQ(curve.back()["x"], 9000.0);
  // The extents are the curve's, not its control polygon's (which reaches y = 3,000).
  EXPECT_NEAR(f->extents["maxY"].get<double>(), 1850.0, 15.0);
  EXPECT_NEAR(f->extents["minY"].get<double>(), 0.0, 1e-9);
}

TEST(OtherProgramsFiles, AFitPointSplineInSurveyCoordinatesKeepsTheExtentsThere) {
  const auto f = load("fit_spline_far.dxf");
  ASSERT_EQ(of_type(f->records, "Spline").size(), 1u);
  EXPECT_GE(f->extents["minX"].get<double>(), 500100.0) << f->extents.dump();
  EXPECT_GE(f->extents["minY"].get<double>(), 4200000.0) << f->extents.dump();
  EXPECT_NEAR(f->extents["maxX"].get<double>(), 500330.0, 1.0);
  ASSERT_EQ(Json::parse(f->engine.zoom_extents())["status"], "ok");
  EXPECT_GT(f->engine.view().transform().scale, 0.5) << "zoom extents shows the site, not a dot";
}

TEST(OtherProgramsFiles, AMirroredReferenceAndItsAttributeLieWhereTheirTurnedPlanePutsThem) {
  // The reference, its attribute and an arc are written with extrusion
  // (0, 0, −1) at x = −4,900 and −5,000 of that plane: +4,900 and +5,000 seen from above.
  const auto f = load("mirrored_attribute.dxf");
  const auto lines = of_type(f->records, "Line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["x1"], 4900.0);
  EXPECT_EQ(lines[0]["x2"], 4800.0) << "the block's content is mirrored";
  const auto texts = of_type(f->records, "Text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]["isAttrib"], true);
  EXPECT_EQ(texts[0]["x"], 4900.0);
  EXPECT_EQ(texts[0]["y"], 400.0);
  const auto arcs = of_type(f->records, "Arc");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0]["cx"], 5000.0);
  EXPECT_NEAR(arcs[0]["startAngle"].get<double>(), M_PI / 2, 1e-12) << "the quarter from (5000, 150) to (4950, 100)";
  EXPECT_NEAR(arcs[0]["endAngle"].get<double>(), M_PI, 1e-12);
  EXPECT_EQ(f->extents["minX"], 4800.0) << f->extents.dump();
  EXPECT_EQ(f->extents["maxY"], 420.0) << "the attribute's text box counts where it is placed";
}

TEST(OtherProgramsFiles, A3DFaceDrawsItsVisibleEdgesAsLines) {
  // A square face whose third edge is invisible (70 = 4), and a triangle (fourth corner = third).
  const auto f = load("face_invisible_edge.dxf");
  const auto faces = of_type(f->records, "Solid");
  ASSERT_EQ(faces.size(), 2u);
  const auto edges = [](const Json& face) {
    std::vector<std::vector<double>> out;
    for (const Json& e : face["edges"]) out.push_back({e["x1"], e["y1"], e["x2"], e["y2"]});
    return out;
  };
  using Edges = std::vector<std::vector<double>>;
  EXPECT_EQ(edges(faces[0]), (Edges{{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 10, 0, 0}}))
      << "no edge from (10, 10) to (0, 10)";
  EXPECT_EQ(edges(faces[1]), (Edges{{20, 0, 30, 0}, {30, 0, 25, 8}, {25, 8, 20, 0}}));
  EXPECT_EQ(faces[0]["pt4"]["y"], 10.0) << "the fourth corner is kept";
  // Saved and read again, the hidden edge stays hidden.
  Engine again;
  ASSERT_EQ(Json::parse(again.load_dxf(f->engine.save_dxf_to_string()))["status"], "ok");
  const auto saved = of_type(Json::parse(again.display_list()), "Solid");
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(edges(saved[0]), edges(faces[0]));
  // A click on the face's inside picks nothing; one on an edge picks it.
  f->engine.view().set_canvas_size(400, 300);
  f->engine.zoom_extents();
  EXPECT_TRUE(Json::parse(f->engine.click(5, 5, false))["picked"].is_null());
  EXPECT_TRUE(Json::parse(f->engine.click(5, 10, false))["picked"].is_null()) << "the hidden edge";
  EXPECT_TRUE(Json::parse(f->engine.click(10, 5, false))["picked"].is_string());
}

}  // namespace other_programs
