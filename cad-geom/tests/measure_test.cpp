// Areas and lengths the measuring commands report, bulged segments included.
#include "cad/geom/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {

// A closed square of the given side from (0,0); the bulges list is set as given, one value for
// each segment.
Polyline square(double side, std::vector<double> bulges = {}) {
  Polyline p = make::polyline({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}}, true);
  p.bulges = std::move(bulges);
  return p;
}

// entity_area answers nothing for an open polyline or a line. The ellipse's major axis (3,4) has
// length 5, and the ratio's size 0.5 gives 2.5, so its area is π·5·2.5. For the hatch only the
// first loop counts (2·3 = 6), and the triangle is not taken off. The wipeout triangle gives 4·4/2
// = 8, and a clockwise square still gives +4.
TEST(EntityArea, Kinds) {
  const double pi = std::numbers::pi;
  Ellipse ellipse;
  ellipse.major_axis = {3, 4, 0};
  ellipse.radius_ratio = -0.5;
  Hatch hatch;
  hatch.boundaries = {{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
  WipeoutEntity wipeout;
  wipeout.boundary = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
  struct Case {
    const char* label;
    EntityRecord entity;
    std::optional<double> area;
  };
  const Case cases[] = {
      {"circle", make::circle({5, 5, 0}, 2), pi * 4},
      {"ellipse", ellipse, pi * 5 * 2.5},
      {"closed square", square(2), 4.0},
      {"clockwise square", make::polyline({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, true), 4.0},
      {"open polyline", make::polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false), std::nullopt},
      // A half-circle bulge on the bottom edge: counter-clockwise from (0,0)
      // to (2,0) runs below it, outside the square (plus half a circle of
      // radius 1); clockwise runs inside (minus it).
      {"square with an outward arc", square(2, {1, 0, 0, 0}), 4 + pi / 2},
      {"square with an inward arc", square(2, {-1, 0, 0, 0}), 4 - pi / 2},
      {"circle as two bulges", [] {
         // Two vertices with bulge 1 on each closing segment make two half circles of radius 1, so
         // the area is π.
         Polyline p = make::polyline({{-1, 0, 0}, {1, 0, 0}}, true);
         p.bulges = {1, 1};
         return EntityRecord(p);
       }(), pi},
      {"hatch, first loop", hatch, 6.0},
      {"wipeout", wipeout, 8.0},
      {"line", make::line({0, 0, 0}, {1, 1, 0}), std::nullopt},
  };
  // A wrong yes-or-no for area stops the test before the value is read.
  for (const Case& c : cases) {
    const auto area = geom::entity_area(c.entity);
    ASSERT_EQ(area.has_value(), c.area.has_value()) << c.label;
    if (area) EXPECT_NEAR(*area, *c.area, 1e-9) << c.label;
  }
}

// The outward bulge replaces the bottom side of length 2 with a half circle of length π, which
// gives 6 + π.
TEST(PolylineLength, ArcsCountByTheirLength) {
  EXPECT_NEAR(geom::polyline_length(square(2)), 8.0, 1e-12);
  EXPECT_NEAR(geom::polyline_length(square(2, {1, 0, 0, 0})), 6 + std::numbers::pi, 1e-9);
  EXPECT_NEAR(geom::polyline_length(make::polyline({{0, 0, 0}, {3, 4, 0}}, false)), 5.0, 1e-12);
}

}  // namespace
