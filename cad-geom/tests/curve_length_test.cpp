/*
 * Checks that CurvePath, built from an entity, reports the length of lines, circles, arcs, bulged
 * and closed polylines and splines. It also checks that point_at maps a distance along the path to
 * a 3-D point. Distances past either end land on that end. It checks which entities get no path,
 * that a one-vertex polyline has zero length and no points, and that bulge_segment_length agrees
 * with the arc a bulge describes.
 */
#include "cad/geom/curve_length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"

using namespace cad;
using namespace cad::geom;

namespace {

using cad::geom::kPi;

// Builds through the factory, then overwrites the bulges. The factory is given no bulges, so each
// case states one bulge per segment start.
Polyline polyline_with(std::vector<Point3D> vertices, std::vector<double> bulges, bool closed) {
  Polyline p = make::polyline(std::move(vertices), closed);
  p.bulges = std::move(bulges);
  return p;
}

// A distance s along the path and the point expected there.
struct Sample {
  double s;
  Point3D point;
};

}  // namespace

TEST(CurvePath, LengthsAndPointsByKind) {
  struct Case {
    std::string name;
    EntityRecord entity;
    double length;
    std::vector<Sample> samples;
  };
  // Worked values: the 3-D line has length sqrt(9+16+144) = 13, so s 6.5 is its middle, s 20
  // clamps to the end and s -1 to the start. On the circle of radius 2, s π is a quarter turn from
  // angle 0, giving (1,3,2). The closed polyline is 4+3+5 = 12, and s 9.5 lies 2.5 along the
  // closing segment (4,3)-(0,0). A bulge of tan(π/8) bends its √2 chord into a quarter circle of
  // radius 1, of length π/2. The spline length 6 is its control polygon 2+2+2.
  const Case cases[] = {
      {"line in 3-D", make::line({0, 0, 0}, {3, 4, 12}), 13, {{6.5, {1.5, 2, 6}}, {20, {3, 4, 12}}, {-1, {0, 0, 0}}}},
      {"circle from angle 0", make::circle({1, 1, 2}, 2), 4 * kPi, {{kPi, {1, 3, 2}}, {4 * kPi, {3, 1, 2}}}},
      {"arc across angle 0", make::arc({0, 0, 0}, 1, 3 * kPi / 2, kPi / 2), kPi, {{kPi / 2, {1, 0, 0}}}},
      {"arc with equal angles is whole", make::arc({0, 0, 0}, 1, 1, 1), 2 * kPi, {}},
      {"open polyline", make::polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false), 7, {{5, {4, 1, 0}}}},
      {"closed polyline adds its closing segment", make::polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, true), 12,
       {{9.5, {2, 1.5, 0}}}},
      // A positive bulge of 1 is a counter-clockwise half circle: below the chord.
      {"bulged half circle", polyline_with({{0, 0, 0}, {2, 0, 0}}, {1}, false), kPi, {{kPi / 2, {1, -1, 0}}}},
      {"negative bulge runs clockwise", polyline_with({{0, 0, 0}, {2, 0, 0}}, {-1}, false), kPi,
       {{kPi / 2, {1, 1, 0}}}},
      {"quarter arc then straight", polyline_with({{0, 0, 0}, {1, 1, 0}, {3, 1, 0}}, {std::tan(kPi / 8), 0}, false),
       kPi / 2 + 2, {{kPi / 4, {std::sqrt(0.5), 1 - std::sqrt(0.5), 0}}, {kPi / 2 + 1, {2, 1, 0}}}},
      {"bulge below the limit is straight", polyline_with({{0, 0, 0}, {2, 0, 0}}, {1e-11}, false), 2,
       {{1, {1, 0, 0}}}},
      {"spline by its control polygon", make::spline({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 3), 6,
       {{3, {1, 2, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = CurvePath::of(c.entity);
    ASSERT_TRUE(path);
    // An absolute tolerance, so every length and point above must come out almost exactly.
    EXPECT_NEAR(path->length(), c.length, 1e-12);
    for (const Sample& sample : c.samples) {
      const auto p = path->point_at(sample.s);
      ASSERT_TRUE(p) << sample.s;
      EXPECT_NEAR(p->x, sample.point.x, 1e-12) << sample.s;
      EXPECT_NEAR(p->y, sample.point.y, 1e-12) << sample.s;
      EXPECT_NEAR(p->z, sample.point.z, 1e-12) << sample.s;
    }
  }
}

TEST(CurvePath, OnlyCurvesHaveAPath) {
  // A point and an ellipse both give no path.
  EXPECT_FALSE(CurvePath::of(make::point({1, 1, 0})));
  EXPECT_FALSE(CurvePath::of(make::ellipse({0, 0, 0}, {2, 0, 0}, 0.5)));
  const auto single = CurvePath::of(make::polyline({{1, 1, 0}}, false));
  ASSERT_TRUE(single);
  EXPECT_EQ(single->length(), 0);
  // A path of zero length yields no point, even at distance 0.
  EXPECT_FALSE(single->point_at(0));
  const auto line = CurvePath::of(make::line({0, 0, 0}, {1, 0, 0}));
  // A NaN distance yields no point rather than a NaN point.
  EXPECT_FALSE(line->point_at(std::nan("")));
}

TEST(BulgeSegmentLength, MatchesTheArc) {
  // A chord of 2 with bulge ±1 is a half circle of radius 1, so π either way; bulge 0 gives the
  // 3-4-5 chord length.
  EXPECT_NEAR(bulge_segment_length({0, 0}, {2, 0}, 1), kPi, 1e-12);
  EXPECT_NEAR(bulge_segment_length({0, 0}, {2, 0}, -1), kPi, 1e-12);
  EXPECT_NEAR(bulge_segment_length({0, 0}, {3, 4}, 0), 5, 1e-12);
  // A bulge near a full circle: the sine is held away from zero.
  EXPECT_TRUE(std::isfinite(bulge_segment_length({0, 0}, {0, 0}, 1e12)));
}
