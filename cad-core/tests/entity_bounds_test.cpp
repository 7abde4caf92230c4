/*
 * Tests entity_bounds, which turns one entity record into a Box3. The text cases derive the box
 * from the string's byte count, the height, the two alignments, the oblique angle and the
 * rotation. Some kinds get a coarse box: a block reference gets its insertion point, xlines and
 * rays get fixed large extents, and dimensions, tolerances, tables and underlays get boxes from a
 * few fields. Empty point lists give the zero box, and NaN coordinates are skipped one by one.
 * Curved kinds are checked against the box of the curve they draw, not the box of their defining
 * points.
 */
#include "cad/core/entity_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {
// Compares only the x and y of both corners, with exact double equality; z is checked directly in
// the tests where it matters.
void expect_box(const Box3& box, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(box.min.x, x0);
  EXPECT_DOUBLE_EQ(box.min.y, y0);
  EXPECT_DOUBLE_EQ(box.max.x, x1);
  EXPECT_DOUBLE_EQ(box.max.y, y1);
}
}  // namespace

// The width comes out as 0.6 × height per UTF-8 byte: "AB" is 2 bytes × 10 × 0.6 = 12, and "中文" is
// 6 bytes, so 36. Horizontal alignment 1 centres the box on the insertion point (−6..6), and 2
// puts its right edge there (−12..0). Vertical alignment 3 hangs the box below the point (y
// −10..0).
TEST(EntityBounds, TextWidthCountsUtf8BytesAndFollowsAlignment) {
  auto text = make::text({0, 0, 0}, "AB", 10);
  expect_box(entity_bounds(text), 0, 0, 12, 10);
  text.alignment_h = 1;
  expect_box(entity_bounds(text), -6, 0, 6, 10);
  text.alignment_h = 2;
  expect_box(entity_bounds(text), -12, 0, 0, 10);
  text.alignment_h = 0;
  text.alignment_v = 3;
  expect_box(entity_bounds(text), 0, -10, 12, 0);

  auto chinese = make::text({0, 0, 0}, "中文", 10);
  const Box3 box = entity_bounds(chinese);
  EXPECT_DOUBLE_EQ(box.max.x - box.min.x, 36.0);
}

TEST(EntityBounds, ObliqueTextWidensOnTheShearedSide) {
  auto text = make::text({0, 0, 0}, "AB", 10);
  // An oblique angle of atan(0.5) shears the top edge sideways by height × 0.5 = 5. A positive
  // angle moves max x from 12 to 17; a negative one moves min x to −5 and leaves max x at 12.
  text.set_oblique_angle(std::atan(0.5));
  expect_box(entity_bounds(text), 0, 0, 17, 10);
  text.set_oblique_angle(-std::atan(0.5));
  expect_box(entity_bounds(text), -5, 0, 12, 10);
}

TEST(EntityBounds, CoarseKinds) {
  // A block reference on its own counts as its insertion point (the store
  // boxes it by what its definition draws).
  expect_box(entity_bounds(make::block_reference("BIG", {3, 4, 0}, {})), 3, 4, 3, 4);
  // An xline is boxed ±1e10 around its base point on both axes, even though its direction here is
  // along x only.
  XLine xline{EntityProperties::fresh(), {1, 2, 0}, {1, 0, 0}};
  expect_box(entity_bounds(xline), 1 - 1e10, 2 - 1e10, 1 + 1e10, 2 + 1e10);
  Ray ray{EntityProperties::fresh(), {0, 0, 0}, {1, 0, 0}};
  // A ray's box reaches 1e6 out; only the z extent is checked here.
  EXPECT_DOUBLE_EQ(entity_bounds(ray).max.z, 1e6);
  // A default linear dimension boxes to the unit square around the origin.
  expect_box(entity_bounds(make::dimension(dimension::Linear{})), -1, -1, 1, 1);
  ToleranceEntity tolerance;
  tolerance.insertion = {1, 1, 0};
  // A tolerance with only its insertion set gets a 20 × 10 box running up and right from that
  // point.
  expect_box(entity_bounds(tolerance), 1, 1, 21, 11);
}

TEST(EntityBounds, TableFromColumnWidthsAndRowHeights) {
  TableEntity table;
  table.rows = 3;
  table.cols = 2;
  table.style.column_widths = {30};
  table.style.header_row_height = 10;
  table.style.data_row_height = 8;
  // Only the first of the two columns has a width (30), yet the box is 50 wide, so the second
  // column adds 20. The header row (10) and two data rows (8 each) make 26, hung below the
  // position. With zero rows the box shrinks to the position (4,5) alone.
  expect_box(entity_bounds(table), 0, -26, 50, 0);
  table.rows = 0;
  table.position = {4, 5};
  expect_box(entity_bounds(table), 4, 5, 4, 5);
}

TEST(EntityBounds, EmptyPointListsGiveTheZeroBox) {
  // An empty polyline, a hatch with no boundary and a default MLeader all compare equal to a
  // value-initialised Box3.
  EXPECT_EQ(entity_bounds(make::polyline({}, false)), Box3{});
  EXPECT_EQ(entity_bounds(make::hatch("SOLID", {})), Box3{});
  EXPECT_EQ(entity_bounds(MLeader{}), Box3{});
}

TEST(EntityBounds, FlatListsTakeZFromTheFirstPoint) {
  // The wipeout's points lie at z 5, 1 and 9, yet its box is 5 at both ends, so the flat outline
  // sits at the first point's elevation. An underlay with only its insertion set boxes to that
  // point.
  auto wipeout = make::wipeout({{0, 0, 5}, {10, 0, 1}, {10, 10, 9}});
  const Box3 box = entity_bounds(wipeout);
  EXPECT_DOUBLE_EQ(box.min.z, 5);
  EXPECT_DOUBLE_EQ(box.max.z, 5);
  UnderlayEntity underlay;
  underlay.insertion = {7, 8, 0};
  expect_box(entity_bounds(underlay), 7, 8, 7, 8);
}

TEST(EntityBounds, UndefinedCoordinatesAreIgnored) {
  // Only the NaN x of the start is dropped, not the whole point: x comes from the end alone
  // (4..4), while y still spans both ends (0..3).
  auto line = make::line({NAN, 0, 0}, {4, 3, 0});
  expect_box(entity_bounds(line), 4, 0, 4, 3);
}

// Each curved kind's box against the exact box of what it draws, measured by
// walking the curve finely.
namespace {

// One curve case: a name for the trace, the record to box, and the expected corners of the drawn
// curve.
struct DrawnBoxCase {
  const char* name;
  EntityRecord entity;
  double x0, y0, x1, y1;
};

// Builds a spline from fit points alone, leaving its degree, knots and control points at their
// defaults.
Spline spline_through(std::vector<Point3D> points) {
  Spline s;
  s.fit_points = std::move(points);
  return s;
}

}  // namespace

TEST(EntityBounds, CurvesAreBoxedAsTheyAreDrawn) {
  const double pi = std::numbers::pi;
  Ellipse quarter;
  quarter.center = {0, 0, 0};
  quarter.major_axis = {10, 0, 0};
  quarter.radius_ratio = 0.5;
  quarter.start_param = 0;
  quarter.end_param = pi / 2;
  Ellipse turned = quarter;  // the whole ellipse, its major axis at 45°
  turned.major_axis = {std::sqrt(50.0), std::sqrt(50.0), 0};
  turned.end_param = 2 * pi;
  // The turned ellipse has semi-axes 10 and 5 at 45°. Its half-width on either axis is √(10²·½ +
  // 5²·½) = √62.5.
  const double turned_half = std::sqrt(50.0 + 12.5);
  Polyline bowed;  // a half circle bulging below the chord from (0,0) to (10,0)
  bowed.vertices = {{0, 0, 0}, {10, 0, 0}};
  bowed.bulges = {1.0, 0.0};
  Polyline closed_bow;  // the closing segment from (0,10) down to (0,0) bulges out to the left
  closed_bow.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  closed_bow.bulges = {0, 0, 0, 1.0};
  closed_bow.closed = true;
  // In "arc across 0" neither endpoint reaches x = 2; the box reaches it at the angle 0 inside the
  // sweep, and "arc over the top" reaches y = 1 at 90° the same way. A bulge of 1 is a half circle
  // on the chord, so the 10-long chord swings 5 to one side: below it for (0,0)→(10,0), and left
  // of x = 0 for the closing segment.
  const std::vector<DrawnBoxCase> cases = {
      {"quarter arc", EntityRecord{make::arc({0, 0, 0}, 5, 0, pi / 2)}, 0, 0, 5, 5},
      {"door swing", EntityRecord{make::arc({4860, 1200, 0}, 900, 0, pi / 2)}, 4860, 1200, 5760, 2100},
      {"arc across 0", EntityRecord{make::arc({0, 0, 0}, 2, -pi / 4, pi / 4)}, std::sqrt(2.0), -std::sqrt(2.0), 2,
       std::sqrt(2.0)},
      {"arc over the top", EntityRecord{make::arc({0, 0, 0}, 1, pi / 4, 3 * pi / 4)}, -std::sqrt(0.5), std::sqrt(0.5),
       std::sqrt(0.5), 1},
      {"full ellipse", EntityRecord{make::ellipse({0, 0, 0}, {10, 0, 0}, 0.5)}, -10, -5, 10, 5},
      {"elliptic quarter", EntityRecord{quarter}, 0, 0, 10, 5},
      {"turned ellipse", EntityRecord{turned}, -turned_half, -turned_half, turned_half, turned_half},
      {"bulged segment", EntityRecord{bowed}, 0, -5, 10, 0},
      {"bulged closing segment", EntityRecord{closed_bow}, -5, 0, 10, 10},
      // The curve drawn through fit points swings past its middle points.
      {"zig-zag spline", EntityRecord{spline_through({{0, 0, 0}, {10, 10, 0}, {20, -10, 0}, {30, 0, 0}})}, 0,
       -10.1806640625, 30, 10.1806640625},
  };
  // Each corner must match within 1e-9, and SCOPED_TRACE names the case that fails.
  for (const DrawnBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Box3 box = entity_bounds(c.entity);
    EXPECT_NEAR(box.min.x, c.x0, 1e-9);
    EXPECT_NEAR(box.min.y, c.y0, 1e-9);
    EXPECT_NEAR(box.max.x, c.x1, 1e-9);
    EXPECT_NEAR(box.max.y, c.y1, 1e-9);
  }
}

TEST(EntityBounds, AControlPointSplineIsBoxedByItsCurveNotItsControlPoints) {
  // Without knots a cubic of four control points is one Bézier span: y(t) =
  // 30 t (1 − t)(1 − 2t), whose extremes are ±5/√3 at t = (3 ∓ √3) / 6.
  Spline s;
  s.degree = 3;
  s.control_points = {{0, 0, 0}, {10, 10, 0}, {20, -10, 0}, {30, 0, 0}};
  const Box3 box = entity_bounds(s);
  const double peak = 5 / std::sqrt(3.0);
  // The y extremes, about ±2.887, lie far inside the control points' ±10 and are checked to 0.01.
  // The x ends are the first and last control points and must match exactly.
  EXPECT_NEAR(box.max.y, peak, 0.01);
  EXPECT_NEAR(box.min.y, -peak, 0.01);
  EXPECT_EQ(box.min.x, 0.0);
  EXPECT_EQ(box.max.x, 30.0);
}

// A quarter turn carries the 12 × 10 box counter-clockwise about the insertion point: the width
// runs up y (0..12) and the height runs out to −x (−10..0).
TEST(EntityBounds, TurnedTextBoxesItsTurnedGlyphs) {
  auto text = make::text({0, 0, 0}, "AB", 10);  // 12 wide, 10 high
  text.rotation = std::numbers::pi / 2;
  const Box3 box = entity_bounds(text);
  EXPECT_NEAR(box.min.x, -10, 1e-9);
  EXPECT_NEAR(box.min.y, 0, 1e-9);
  EXPECT_NEAR(box.max.x, 0, 1e-9);
  EXPECT_NEAR(box.max.y, 12, 1e-9);
}
