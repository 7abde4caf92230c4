/*
 * Tests for generating and ranking snap candidates: which kinds each entity type yields, that only
 * enabled kinds appear, the reach limit, scores and tie order, crossings of curve pairs, and a
 * pointer that is not finite.
 */
#include "cad/snap/snap_candidates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"
#include "snap_test_drawing.h"

using namespace cad;
using snap_test::describe;

namespace {

using cad::geom::kRadiansPerDegree;
// Every OSMODE bit that enables a kind.
constexpr std::int64_t kEveryKind = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 4096;

// Keeps the candidates of one kind in their ranked order.
std::vector<SnapCandidate> of_kind(const std::vector<SnapCandidate>& all, SnapKind kind) {
  std::vector<SnapCandidate> out;
  for (const SnapCandidate& c : all)
    if (c.kind == kind) out.push_back(c);
  return out;
}

// Compares a candidate's point within 1e-9.
void expect_point(const SnapCandidate& c, double x, double y, const std::string& what) {
  EXPECT_NEAR(c.point.x, x, 1e-9) << what;
  EXPECT_NEAR(c.point.y, y, 1e-9) << what;
}

}  // namespace

TEST(SnapCandidates, LineEndpointBeatsNearestPoint) {
  const Line line = make::line({0, 0, 0}, {100, 0, 0});
  // Among the running kinds only the endpoint is in reach, sqrt(2² + 3²) = sqrt(13) from (98, 3).
  const auto running = snap_candidates({line}, {98, 3}, SnapKindSet::running());
  ASSERT_FALSE(running.empty());
  EXPECT_EQ(running[0].kind, SnapKind::Endpoint);
  expect_point(running[0], 100, 0, "endpoint");
  EXPECT_NEAR(running[0].distance, std::sqrt(13.0), 1e-12);

  // OSMODE 513 is 1 | 512, endpoint and nearest. The nearest foot (98, 0) is only 3 away, but its
  // score is 3 × weight 4 = 12, so the endpoint, with weight 1 and score sqrt(13) ≈ 3.61, ranks
  // first.
  const auto listed = snap_candidates({line}, {98, 3}, SnapKindSet::from_osmode(513));
  ASSERT_EQ(listed.size(), 2u) << describe(listed);
  EXPECT_EQ(listed[0].kind, SnapKind::Endpoint);
  EXPECT_NEAR(listed[0].score, std::sqrt(13.0), 1e-12);
  EXPECT_EQ(listed[1].kind, SnapKind::Nearest);
  expect_point(listed[1], 98, 0, "nearest");
  EXPECT_DOUBLE_EQ(listed[1].score, 12.0);
}

TEST(SnapCandidates, QuadrantWinsAndTheCentreIsOutOfReach) {
  // The quadrant (0, 50) is 5 away and scores 5 × 2.5 = 12.5; the centre is 45 away, beyond the
  // 12-unit reach.
  const auto found = snap_candidates({make::circle({0, 0, 0}, 50)}, {0, 45}, SnapKindSet::running());
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].kind, SnapKind::Quadrant);
  expect_point(found[0], 0, 50, "quadrant");
  EXPECT_DOUBLE_EQ(found[0].score, 12.5);
  EXPECT_TRUE(of_kind(found, SnapKind::Center).empty()) << describe(found);
}

TEST(SnapCandidates, IntersectionNamesTheFirstEntityOfThePair) {
  const Line horizontal = make::line({-10, 0, 0}, {10, 0, 0});
  const Line vertical = make::line({0, -10, 0}, {0, 10, 0});
  // Both orders are tried, so the named entity must follow scene order rather than depend on the
  // line's direction.
  for (bool horizontal_first : {true, false}) {
    std::vector<EntityRecord> scene{horizontal, vertical};
    if (!horizontal_first) std::swap(scene[0], scene[1]);
    const auto found = snap_candidates(scene, {1, 0}, SnapKindSet::running());
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].kind, SnapKind::Intersection) << describe(found);
    expect_point(found[0], 0, 0, "crossing");
    EXPECT_EQ(found[0].entity, id_of(scene[0]));
  }
}

TEST(SnapCandidates, OnlyEnabledKindsAreGenerated) {
  // OSMODE 512 enables nearest alone; an empty set yields no candidates at all.
  const auto found = snap_candidates({make::line({0, 0, 0}, {10, 0, 0})}, {9, 1}, SnapKindSet::from_osmode(512));
  ASSERT_EQ(found.size(), 1u) << describe(found);
  EXPECT_EQ(found[0].kind, SnapKind::Nearest);
  EXPECT_TRUE(snap_candidates({make::line({0, 0, 0}, {10, 0, 0})}, {9, 1}, SnapKindSet{}).empty());
}

TEST(SnapCandidates, PerpendicularAndExtension) {
  const Line line = make::line({0, 0, 0}, {10, 0, 0});
  const SnapKindSet kinds = SnapKindSet::from_osmode(128 | 4096);
  // The extension test measures distance to the extended line: 4.9 passes, 6 fails, and a pointer
  // over the segment itself gets none.
  struct Case {
    Point2D at;
    std::size_t extensions;
    const char* why;
  } cases[] = {
      {{13, 1}, 1, "beyond the end, 1 from the extended line"},
      {{-4, 4.9}, 1, "before the start, within the extension reach"},
      {{14, 6}, 0, "6 from the extended line: beyond the extension reach"},
      {{5, 1}, 0, "over the segment: no extension"},
  };
  for (const Case& c : cases) {
    const auto found = snap_candidates({line}, c.at, kinds);
    EXPECT_EQ(of_kind(found, SnapKind::Extension).size(), c.extensions) << c.why << ": " << describe(found);
  }
  // At (13, 1) the extension foot is (13, 0) on the extended line, while the perpendicular foot
  // stops at the end (10, 0).
  const auto beyond = of_kind(snap_candidates({line}, {13, 1}, kinds), SnapKind::Extension);
  ASSERT_EQ(beyond.size(), 1u);
  expect_point(beyond[0], 13, 0, "extension");
  const auto perpendicular = of_kind(snap_candidates({line}, {13, 1}, kinds), SnapKind::Perpendicular);
  ASSERT_EQ(perpendicular.size(), 1u);
  expect_point(perpendicular[0], 10, 0, "perpendicular foot, clamped to the segment");
}

TEST(SnapCandidates, ZeroLengthLineGivesNoFootPoints) {
  // OSMODE 1 | 128 | 512 | 4096 asks for endpoint, perpendicular, nearest and extension; a
  // degenerate line at (5, 5) yields only its two coincident endpoints.
  const auto found = snap_candidates({make::line({5, 5, 0}, {5, 5, 0})}, {6, 6}, SnapKindSet::from_osmode(1 | 128 | 512 | 4096));
  for (const SnapCandidate& c : found) EXPECT_EQ(c.kind, SnapKind::Endpoint) << describe(found);
  EXPECT_EQ(found.size(), 2u);
}

TEST(SnapCandidates, TangentsToCircleAndArc) {
  const SnapKindSet tangent = SnapKindSet::from_osmode(256);
  // From (10, 0) to a circle of radius 5, the touching points lie where cos θ = 5 / 10, at ±60°:
  // (2.5, ±5 sin 60°).
  const auto circle = snap_candidates({make::circle({0, 0, 0}, 5)}, {10, 0}, tangent);
  ASSERT_EQ(circle.size(), 2u) << describe(circle);
  // Equal scores: the counter-clockwise touching point comes first.
  expect_point(circle[0], 2.5, 5 * std::sin(60 * kRadiansPerDegree), "first tangent");
  expect_point(circle[1], 2.5, -5 * std::sin(60 * kRadiansPerDegree), "second tangent");

  // The upper half arc from 0° to 180° keeps only the tangent point with positive y.
  const auto upper_arc = snap_candidates({make::arc({0, 0, 0}, 5, 0, 180 * kRadiansPerDegree)}, {10, 0}, tangent);
  ASSERT_EQ(upper_arc.size(), 1u) << describe(upper_arc);
  EXPECT_GT(upper_arc[0].point.y, 0);

  EXPECT_TRUE(snap_candidates({make::circle({0, 0, 0}, 5)}, {3, 0}, tangent).empty()) << "inside: no tangent";
}

TEST(SnapCandidates, ArcPointsAndItsMidpointAcrossAngleZero) {
  // From 350° to 10°: the midpoint is at 0°, on the arc, not at 180°.
  const Arc arc = make::arc({0, 0, 0}, 10, 350 * kRadiansPerDegree, 10 * kRadiansPerDegree);
  // The midpoint scores 0.5 × 2 = 1.0, just under the nearer endpoint at 10°, which is about 1.25
  // away with weight 1.
  const auto near_zero = snap_candidates({arc}, {10, 0.5}, SnapKindSet::running());
  ASSERT_FALSE(near_zero.empty());
  EXPECT_EQ(near_zero[0].kind, SnapKind::Midpoint) << describe(near_zero);
  expect_point(near_zero[0], 10, 0, "midpoint");
  EXPECT_EQ(of_kind(near_zero, SnapKind::Endpoint).size(), 2u);

  // With only midpoint enabled, a pointer at 180° finds nothing, because the midpoint lies on the
  // arc at 0°, 20 units away.
  EXPECT_TRUE(snap_candidates({arc}, {-10, 0}, SnapKindSet::from_osmode(2)).empty());
  // Arcs give neither quadrant nor nearest points.
  EXPECT_TRUE(snap_candidates({make::arc({0, 0, 0}, 10, 0, 180 * kRadiansPerDegree)}, {0, 9}, SnapKindSet::from_osmode(512 | 16)).empty());
}

TEST(SnapCandidates, PolylineUsesItsOpenChainOfStraightSegments) {
  // OSMODE 1 | 2 | 512 | 8 enables endpoint, midpoint, nearest and node; the bulges set on the
  // open polyline do not bend its segments.
  const SnapKindSet kinds = SnapKindSet::from_osmode(1 | 2 | 512 | 8);
  Polyline open = make::polyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false);
  open.bulges = {1.0, 1.0, 0.0};  // ignored
  const auto found = snap_candidates({open}, {3, 1}, kinds);
  // Three vertices give three endpoints and three nodes; two segments give two midpoints and two
  // nearest points.
  EXPECT_EQ(of_kind(found, SnapKind::Endpoint).size(), 3u) << describe(found);
  EXPECT_EQ(of_kind(found, SnapKind::Midpoint).size(), 2u) << describe(found);
  EXPECT_EQ(of_kind(found, SnapKind::Nearest).size(), 2u) << describe(found);
  EXPECT_EQ(of_kind(found, SnapKind::Node).size(), 3u) << describe(found);

  Polyline closed = open;
  closed.closed = true;
  // (2, 1.5) is the midpoint of the closing segment from (4, 3) to (0, 0), so no candidate may lie
  // there.
  for (const SnapCandidate& c : snap_candidates({closed}, {2, 1.5}, kinds))
    EXPECT_FALSE(std::fabs(c.point.x - 2) < 1e-9 && std::fabs(c.point.y - 1.5) < 1e-9)
        << "the closing segment gives no " << snap_kind_name(c.kind);
}

TEST(SnapCandidates, ReachIsTwelveUnitsInclusive) {
  // A point entity gives a node candidate; one 12 away is found, and one 12.001 away is not.
  EXPECT_EQ(snap_candidates({make::point({12, 0, 0})}, {0, 0}, SnapKindSet::running()).size(), 1u);
  EXPECT_TRUE(snap_candidates({make::point({12.001, 0, 0})}, {0, 0}, SnapKindSet::running()).empty());
}

TEST(SnapCandidates, KindsWithASinglePointAndKindsWithNone) {
  const SnapKindSet all = SnapKindSet::from_osmode(kEveryKind);
  // With every kind enabled, a block reference gives only its insertion point and a point entity
  // only its node, while text and ellipses give nothing.
  const auto insert = snap_candidates({make::block_reference("B", {1, 1, 0}, {})}, {0, 0}, all);
  ASSERT_EQ(insert.size(), 1u);
  EXPECT_EQ(insert[0].kind, SnapKind::Insertion);
  const auto node = snap_candidates({make::point({1, 1, 0})}, {0, 0}, all);
  ASSERT_EQ(node.size(), 1u);
  EXPECT_EQ(node[0].kind, SnapKind::Node);
  EXPECT_TRUE(snap_candidates({make::text({1, 1, 0}, "AB", 2.5)}, {0, 0}, all).empty());
  EXPECT_TRUE(snap_candidates({make::ellipse({0, 0, 0}, {3, 0, 0}, 0.5)}, {0, 0}, all).empty());
}

TEST(SnapCandidates, CrossingsOfCirclesAndArcs) {
  const SnapKindSet kinds = SnapKindSet::from_osmode(32);
  // Circles of radius 5 with centres 8 apart cross at (4, ±3); from (4, 2) the upper crossing is 1
  // away and the lower 5, which sets the order.
  const auto circles = snap_candidates({make::circle({0, 0, 0}, 5), make::circle({8, 0, 0}, 5)}, {4, 2}, kinds);
  ASSERT_EQ(circles.size(), 2u) << describe(circles);
  expect_point(circles[0], 4, 3, "nearer crossing");
  expect_point(circles[1], 4, -3, "farther crossing");

  EXPECT_TRUE(snap_candidates({make::circle({0, 0, 0}, 5), make::circle({0, 0, 0}, 3)}, {4, 0}, kinds).empty())
      << "concentric";

  const Line across = make::line({-10, 3, 0}, {10, 3, 0});
  // The line y = 3 meets the circle at (±4, 3). The quarter arc from 0° to 90° keeps only (4, 3),
  // and the candidate names the arc because it comes first in the scene.
  EXPECT_EQ(snap_candidates({across, make::circle({0, 0, 0}, 5)}, {0, 3}, kinds).size(), 2u);
  const Arc quarter = make::arc({0, 0, 0}, 5, 0, 90 * kRadiansPerDegree);
  const auto arc = snap_candidates({quarter, across}, {0, 3}, kinds);
  ASSERT_EQ(arc.size(), 1u) << describe(arc);
  expect_point(arc[0], 4, 3, "the crossing on the arc's sweep");
  EXPECT_EQ(arc[0].entity, quarter.props.id);

  // Pairs other than line-line, line-circle, line-arc and circle-circle give none.
  EXPECT_TRUE(
      snap_candidates({make::circle({0, 0, 0}, 5), make::arc({8, 0, 0}, 5, 0, 360 * kRadiansPerDegree - 1e-3)}, {4, 3}, kinds)
          .empty());
}

TEST(SnapCandidates, EqualScoresKeepSceneOrder) {
  const Line first = make::line({0, 0, 0}, {10, 0, 0});
  const Line second = make::line({0, 0, 0}, {0, 10, 0});
  // Both lines share the endpoint (0, 0), at the same distance from (-1, -1) and with the same
  // weight, so scene order decides.
  const auto found = snap_candidates({first, second}, {-1, -1}, SnapKindSet::from_osmode(1));
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found[0].entity, first.props.id);
  EXPECT_EQ(found[1].entity, second.props.id);
}

TEST(SnapCandidates, PointerThatIsNotFiniteFindsNothing) {
  const Line line = make::line({0, 0, 0}, {10, 0, 0});
  // NaN and infinite pointer coordinates give an empty list even with every kind enabled.
  EXPECT_TRUE(snap_candidates({line}, {std::nan(""), 0}, SnapKindSet::from_osmode(kEveryKind)).empty());
  EXPECT_TRUE(snap_candidates({line}, {std::numeric_limits<double>::infinity(), 0}, SnapKindSet::from_osmode(kEveryKind)).empty());
}
