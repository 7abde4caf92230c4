/*
 * Tests plot_primitives by comparing what it gives against a short text form of each primitive.
 * Coordinates in that form are rounded to 1e-9. The cases cover each entity kind, bulged polyline
 * segments as arcs, hatch pattern lines with outlines, islands and the segment bound, a hatch
 * value that is not a number, and the parts of an angular dimension.
 */
#include "cad/render/plot_conversion.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/geom/hatch_pattern.h"

namespace cad::render {
namespace {

using std::numbers::pi;

// Each primitive in a short form, coordinates rounded to 1e-9.
std::string describe(const PlotPrimitive& primitive) {
  // Rounding to nine places and turning −0 into 0 keep float noise out of the expected strings;
  // e.g. 1/6 prints as 0.166666667.
  const auto n = [](double v) {
    const double r = std::round(v * 1e9) / 1e9;
    return fmt::format("{}", r == 0 ? 0.0 : r);
  };
  const auto p = [&](Point2D q) { return n(q.x) + "," + n(q.y); };
  return std::visit(
      [&](const auto& e) -> std::string {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, PlotLine>) return "line " + p(e.start) + " " + p(e.end);
        else if constexpr (std::is_same_v<T, PlotCircle>) return "circle " + p(e.center) + " " + n(e.radius);
        else if constexpr (std::is_same_v<T, PlotArc>)
          return "arc " + p(e.center) + " " + n(e.radius) + " " + n(e.start_angle) + " " + n(e.end_angle);
        else if constexpr (std::is_same_v<T, PlotPath>) {
          std::string s = e.closed ? "closed path" : "path";
          for (Point2D q : e.points) s += " " + p(q);
          return s;
        } else if constexpr (std::is_same_v<T, PlotEllipse>) {
          return "ellipse " + p(e.center) + " " + p(e.major) + " " + n(e.ratio) + " " + n(e.start_param) + " " +
                 n(e.end_param);
        } else if constexpr (std::is_same_v<T, PlotCurve>) {
          std::string s = "curve " + p(e.start);
          for (const PlotCubic& c : e.segments) s += " C " + p(c.control1) + " " + p(c.control2) + " " + p(c.end);
          return s;
        } else {
          // Content is shown as the primitive holds it; the text case expects "A%%dB" unchanged
          // there.
          return "text " + p(e.position) + " " + n(e.height) + " " + std::string(e.content);
        }
      },
      primitive);
}

std::vector<std::string> plotted(const EntityRecord& entity) {
  std::vector<PlotPrimitive> out;
  // A failed conversion marks the test as failed, but its partial output is still described and
  // compared.
  EXPECT_TRUE(plot_primitives(entity, out));
  std::vector<std::string> described;
  for (const PlotPrimitive& p : out) described.push_back(describe(p));
  return described;
}

using Lines = std::vector<std::string>;

Polyline square_polyline(std::vector<double> bulges) {
  // A closed 10 by 10 square; each case chooses its own bulge list.
  Polyline p = make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  p.bulges = std::move(bulges);
  return p;
}

// Text position defaults to the origin, which is where the linear and radial cases expect their
// value text.
DimensionEntity dimension_of(DimensionType type, Point3D definition, Point3D text = {}) {
  DimensionEntity d = make::dimension(type);
  d.definition_point = definition;
  d.text_position = text;
  return d;
}

// One table of entities and the described primitives each must give, in order. Kinds expected to
// plot nothing (block references, wipeouts, xlines, viewports, leaders, tables and others) list no
// lines. The dimension cases expect text height 2.5 and arrowhead strokes 2.5 back and 1.25 to
// each side.
TEST(PlotConversion, EachKind) {
  Ray ray;
  // From (1,2) along +x, the ray is expected to become a line ending 100,000 away, at (100001,2).
  ray.origin = {1, 2, 0};
  ray.direction = {1, 0, 0};
  MlineEntity mline;
  mline.vertices = {{0, 0, 0}, {10, 0, 0}};
  mline.scale = 2;
  PolyFaceMesh face;
  face.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // Vertex numbers are 1-based; face {1,0,9} holds a 0 and a number past the three vertices, so
  // only {1,2,3} gives edges.
  face.faces = {{1, 2, 3}, {1, 0, 9}};
  PolyMesh mesh;
  // A 2 by 2 mesh gives two row lines, then two column lines.
  mesh.m_count = 2;
  mesh.n_count = 2;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  SolidEntity three_corners = make::solid({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {});
  // Without pt4 the solid has three corners, and the expected edges include a zero-length one at
  // (1,1).
  three_corners.pt4.reset();
  Spline spline;
  // Fit points only, no control points: the expected curve passes through all three.
  spline.fit_points = {{0, 0, 0}, {1, 2, 0}, {3, 0, 0}};
  struct Case {
    const char* what;
    EntityRecord entity;
    Lines expected;
  } cases[] = {
      {"line", make::line({0, 0, 5}, {3, 4, 7}), {"line 0,0 3,4"}},
      {"circle", make::circle({1, 2, 0}, 3), {"circle 1,2 3"}},
      {"arc", make::arc({0, 0, 0}, 2, 0.5, 1.5), {"arc 0,0 2 0.5 1.5"}},
      {"ray, 100,000 along its direction", ray, {"line 1,2 100001,2"}},
      {"point, as a line of no length", make::point({4, 5, 0}), {"line 4,5 4,5"}},
      {"polyline without bulges, one path", square_polyline({}), {"closed path 0,0 10,0 10,10 0,10"}},
      {"polyline with four zero bulges, four lines",
       square_polyline({0, 0, 0, 0}),
       {"line 0,0 10,0", "line 10,0 10,10", "line 10,10 0,10", "line 0,10 0,0"}},
      {"polyline with a bulge list shorter than its segments",
       square_polyline({1e-10}),
       {"line 0,0 10,0", "line 10,0 10,10", "line 10,10 0,10", "line 0,10 0,0"}},
      // The curve the screen draws through the points: handles a sixth of
      // the neighbours' difference along, the ends repeated.
      {"spline through its fit points", spline,
       {"curve 0,0 C 0.166666667,0.333333333 0.5,2 1,2 C 1.5,2 2.666666667,0.333333333 3,0"}},
      // Control points shape the curve, which the plot draws as the screen
      // does; one of degree 1 is straight between them.
      {"spline of degree 1", make::spline({{0, 0, 0}, {1, 2, 0}, {3, 0, 0}}, 1), {"path 0,0 1,2 3,0"}},
      {"spline of two control points, a line", make::spline({{0, 0, 0}, {4, 1, 0}}, 3), {"path 0,0 4,1"}},
      {"spline of one control point", make::spline({{0, 0, 0}}, 3), {}},
      {"text", make::text({1, 1, 0}, "A%%dB", 2.5), {"text 1,1 2.5 A%%dB"}},
      {"multiline, two offset lines per segment", mline, {"line 0,1 10,1", "line 0,-1 10,-1"}},
      {"region outer loop", make::region({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}),
       {"line 0,0 2,0", "line 2,0 2,2", "line 2,2 0,0"}},
      {"region of two points", make::region({{0, 0, 0}, {2, 0, 0}}), {}},
      {"polyface, bad vertex numbers skipped", face,
       {"line 0,0 1,0", "line 1,0 1,1", "line 1,1 0,0"}},
      {"polymesh rows then columns", mesh,
       {"line 0,0 1,0", "line 0,1 1,1", "line 0,0 0,1", "line 1,0 1,1"}},
      {"solid with pt4 unset", three_corners,
       {"line 0,0 1,0", "line 1,0 1,1", "line 1,1 1,1", "line 1,1 0,0"}},
      {"linear dimension",
       dimension_of(dimension::Linear{{0, 0, 0}, {10, 0, 0}}, {5, 5, 0}),
       {"line 0,0 5,5", "line 10,0 5,5", "line 0,0 10,0", "text 0,0 2.5 10.00", "line 0,0 2.5,1.25", "line 0,0 2.5,-1.25",
        "line 10,0 7.5,-1.25", "line 10,0 7.5,1.25"}},
      {"radial dimension: centre to definition point",
       dimension_of(dimension::Radial{{0, 0, 0}, 5}, {0, 5, 0}),
       {"line 0,0 0,5", "line 0,0 0,5", "line 0,0 0,5", "text 0,0 2.5 R5.00", "line 0,0 -1.25,2.5", "line 0,0 1.25,2.5",
        "line 0,5 1.25,2.5", "line 0,5 -1.25,2.5"}},
      {"ordinate dimension from its text position, no arrows when the points meet",
       dimension_of(dimension::Ordinate{}, {3, 3, 0}, {3, 3, 0}),
       {"line 3,3 3,3", "line 3,3 3,3", "line 3,3 3,3", "text 3,3 2.5 0.00"}},
      {"block reference", make::block_reference("B", {}, {}), {}},
      {"ellipse", make::ellipse({1, 1, 0}, {2, 0, 0}, 0.5), {"ellipse 1,1 2,0 0.5 0 6.283185307"}},
      {"wipeout", make::wipeout({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), {}},
      {"xline", XLine{}, {}},
      {"attribute definition", AttDefEntity{}, {}},
      {"tolerance", ToleranceEntity{}, {}},
      {"underlay", UnderlayEntity{}, {}},
      {"viewport", ViewportEntity{}, {}},
      {"leader", MLeader{}, {}},
      {"table", TableEntity{}, {}},
  };
  // Each failure names its case, and EXPECT_EQ carries on, so one broken kind does not hide the
  // rest.
  for (const Case& c : cases) EXPECT_EQ(plotted(c.entity), c.expected) << c.what;
}

TEST(PlotConversion, ABulgedSegmentIsItsArc) {
  // Half circles on the chord (0,0)→(0,10): to its right, turning
  // counter-clockwise (bulge 1), and to its left, clockwise (bulge −1),
  // which is the counter-clockwise arc from the segment's end.
  struct Case {
    // Bulge is tan(θ/4) of the included angle: 1 is a half circle and tan(π/8) a quarter turn,
    // where chord 10 gives radius 5/sin(π/4) = 7.071067812 and centre (−5,5).
    double bulge;
    const char* expected;
  } cases[] = {
      {1, "arc 0,5 5 -1.570796327 1.570796327"},
      {-1, "arc 0,5 5 1.570796327 -1.570796327"},
      {std::tan(pi / 8), "arc -5,5 7.071067812 -0.785398163 0.785398163"},
  };
  for (const Case& c : cases) {
    // The second segment's bulge 0 keeps it a line next to the arc.
    Polyline p = make::polyline({{0, 0, 0}, {0, 10, 0}, {5, 10, 0}}, false);
    p.bulges = {c.bulge, 0};
    EXPECT_EQ(plotted(p), (Lines{c.expected, "line 0,10 5,10"})) << c.bulge;
  }
}

// Unit square by default; size grows it for the island and too-fine cases.
Hatch square_hatch(std::string name, double size = 1) {
  return make::hatch(std::move(name), {{{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}}});
}

// Counts by variant index; these tests treat 0 as lines and 3 as outline paths.
std::size_t count_of(const std::vector<PlotPrimitive>& out, std::size_t index) {
  return static_cast<std::size_t>(
      std::count_if(out.begin(), out.end(), [&](const PlotPrimitive& p) { return p.index() == index; }));
}

// The directions (whole degrees in [0, 180)) of the lines that have a length.
std::set<int> directions(const std::vector<PlotPrimitive>& out) {
  std::set<int> found;
  for (const PlotPrimitive& p : out) {
    const auto* line = std::get_if<PlotLine>(&p);
    // Zero-length lines have no direction and are skipped.
    if (!line || std::hypot(line->end.x - line->start.x, line->end.y - line->start.y) < 1e-9) continue;
    const double degrees = std::atan2(line->end.y - line->start.y, line->end.x - line->start.x) * 180 / pi;
    // Adding 360 makes the angle positive before % 180, so −135° and 45° both give 45.
    found.insert(static_cast<int>(std::lround(degrees + 360)) % 180);
  }
  return found;
}

TEST(PlotConversion, HatchesDrawPatternLinesAndOutlines) {
  struct Case {
    const char* what;
    Hatch hatch;
    std::set<int> directions;
    std::size_t paths;
  } cases[] = {
      {"ANSI31 named in lower case", square_hatch("ansi31"), {45}, 1},
      {"ANSI32", square_hatch("ANSI32"), {45}, 1},
      {"ANSI37 crosses its lines", square_hatch("ANSI37"), {45, 135}, 1},
      {"ANSI38: horizontal and vertical", square_hatch("ANSI38"), {0, 90}, 1},
      {"a name without built-in lines", square_hatch("BRICK"), {}, 1},
      {"ANSI35 is not built in", square_hatch("ANSI35"), {}, 1},
      {"SOLID", square_hatch("SOLID"), {}, 0},
      {"solid in lower case", square_hatch("solid"), {}, 0},
  };
  // Names match whatever their case. SOLID gives no outline at all, while names without built-in
  // lines still give the boundary path.
  for (const Case& c : cases) {
    std::vector<PlotPrimitive> out;
    ASSERT_TRUE(plot_primitives(c.hatch, out)) << c.what;
    EXPECT_EQ(directions(out), c.directions) << c.what;
    EXPECT_EQ(count_of(out, 3), c.paths) << c.what;
  }

  // 45° lines 0.125 apart over a unit square: 11 inside stretches, then
  // the outline, which repeats its first point and is not closed.
  std::vector<PlotPrimitive> out;
  ASSERT_TRUE(plot_primitives(square_hatch("ANSI31"), out));
  EXPECT_EQ(count_of(out, 0), 11u);
  EXPECT_EQ(describe(out.back()), "path 0,0 1,0 1,1 0,1 0,0");
}

TEST(PlotConversion, AHatchUsesItsOwnLinesAndLeavesItsIslandOpen) {
  Hatch hatch = square_hatch("ANSI31", 10);
  hatch.boundaries.push_back({{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}});
  PatternLineDef horizontal;
  horizontal.spacing = 1;
  // Its own single horizontal line at spacing 1 replaces ANSI31's built-in lines.
  hatch.pattern_defs = {horizontal};
  for (const std::int32_t style : {0, 1, 2}) {
    // Styles 0 and 1 leave the island open; style 2 hatches over it.
    hatch.hatch_style = style;
    std::vector<PlotPrimitive> out;
    ASSERT_TRUE(plot_primitives(hatch, out));
    // Lines at y = 2, 3 and 4 meet the island: two stretches each, unless
    // the style hatches over islands.
    EXPECT_EQ(count_of(out, 0), style == 2 ? 11u : 8u + 3u * 2u) << "style " << style;
    // Counts horizontal lines crossing x = 3 strictly between y 2 and 4, i.e. the y = 3 line over
    // the island.
    std::size_t inside_island = 0;
    for (const PlotPrimitive& p : out)
      if (const auto* line = std::get_if<PlotLine>(&p)) {
        // A horizontal line across the island's middle (x = 3, 2 < y < 4).
        const double lo = std::min(line->start.x, line->end.x), hi = std::max(line->start.x, line->end.x);
        if (line->start.y > 2 && line->start.y < 4 && lo < 3 && hi > 3) ++inside_island;
      }
    EXPECT_EQ(inside_island, style == 2 ? 1u : 0u) << "style " << style;
    // The island's outline comes last because it is the last boundary.
    EXPECT_EQ(count_of(out, 3), 2u);
    EXPECT_EQ(describe(out.back()), "path 2,2 4,2 4,4 2,4 2,2");
  }
}

TEST(PlotConversion, AHatchTooFineForItsBoundaryPlotsItsOutlinesOnly) {
  // ANSI32 at this size asks for far more lines than a plot can hold.
  Hatch huge = square_hatch("ANSI32", 1e7);
  std::vector<PlotPrimitive> out;
  ASSERT_TRUE(plot_primitives(huge, out));
  // Only the outline remains: the pattern lines are dropped for the whole hatch.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(describe(out[0]), "path 0,0 10000000,0 10000000,10000000 0,10000000 0,0");

  // Loops each within the bound but together past it.
  const std::size_t per_loop = 40'000;  // lines of one loop at this spacing
  Hatch many = make::hatch("STRIPES", {});
  PatternLineDef horizontal;
  horizontal.spacing = 1;
  many.pattern_defs = {horizontal};
  // One loop more than kMaxPatternSegments allows at 40,000 lines each, so no loop passes the
  // bound alone, but together they do.
  const std::size_t loops = geom::kMaxPatternSegments / per_loop + 1;
  for (std::size_t i = 0; i < loops; ++i) {
    const double x = static_cast<double>(i) * 10;
    // Loops 10 apart, 5 wide and 39,999 tall: spacing 1 gives lines at y = 0 … 39,999, which is
    // 40,000 per loop.
    many.boundaries.push_back({{x, 0, 0}, {x + 5, 0, 0}, {x + 5, per_loop - 1.0, 0}, {x, per_loop - 1.0, 0}});
  }
  out.clear();
  ASSERT_TRUE(plot_primitives(many, out));
  // One outline per loop and nothing else, so the bound is applied to the hatch as a whole.
  EXPECT_EQ(out.size(), loops);
  EXPECT_EQ(count_of(out, 3), loops);
}

TEST(PlotConversion, AHatchWithAValueThatIsNotANumberIsLeftOut) {
  Hatch hatch = square_hatch("ANSI31");
  // A NaN pattern scale makes the pattern not finite, and conversion must report failure.
  hatch.pattern_scale = std::nan("");
  std::vector<PlotPrimitive> out;
  EXPECT_FALSE(plot_primitives(hatch, out));
}

TEST(PlotConversion, AnAngularDimensionPlotsItsArcLinesAndArrowheads) {
  // A right angle at the origin, its arc through (10,0).
  const DimensionEntity d = dimension_of(dimension::Angular{{0, 0, 0}, 0, pi / 2}, {10, 0, 0}, {8, 8, 0});
  const Lines out = plotted(d);
  // Two extension lines, 24 chords on the arc, two arrowheads and one text: 29 primitives.
  ASSERT_EQ(out.size(), 2u + 24u + 2u + 1u);
  EXPECT_EQ(out[0], "line 0,0 10,0");
  EXPECT_EQ(out[1], "line 0,0 0,10");
  std::size_t on_arc = 0, arrows = 0;
  std::vector<PlotPrimitive> primitives;
  ASSERT_TRUE(plot_primitives(d, primitives));
  for (const PlotPrimitive& p : primitives) {
    // A line counts as a chord when both of its ends lie at distance 10 from the origin.
    if (const auto* l = std::get_if<PlotLine>(&p))
      on_arc += std::abs(std::hypot(l->end.x, l->end.y) - 10) < 1e-9 && std::abs(std::hypot(l->start.x, l->start.y) - 10) < 1e-9;
    // Arrowheads are closed three-point paths.
    if (const auto* path = std::get_if<PlotPath>(&p)) arrows += path->closed && path->points.size() == 3;
  }
  EXPECT_EQ(on_arc, 24u);
  EXPECT_EQ(arrows, 2u);
  // The angle text is two decimals followed by a degree sign.
  EXPECT_EQ(out.back(), "text 8,8 2.5 90.00°");
}

}  // namespace
}  // namespace cad::render
