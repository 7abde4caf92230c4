/*
 * Tests SnapEngine against a Document: query_snap answers the best candidate,
 * query_snap_candidates answers the whole list, and resolve_point answers the final point together
 * with the snap that gave it. The engine takes OSMODE, AUTOSNAP, OTRACKMODE, POLARMODE and
 * POLARANG from the document's sysvars when it is queried. The tests therefore change a variable
 * and then query the same engine again. The tracker keeps acquired points from one resolve_point
 * call to the next, so a later pointer can line up with an earlier snap.
 */
#include "cad/snap/snap_engine.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "snap_test_drawing.h"

using namespace cad;

// At (98, 3) the endpoint (100, 0) is in reach, but the midpoint (50, 0) is not. The circle's top
// quadrant (0, 250) is 5 away from (0, 245). Each case checks that query_snap and resolve_point
// agree.
TEST(SnapEngine, ClicksAndQueriesSearchTheOsmodeKinds) {
  Document doc;
  const EntityId line = snap_test::add(doc, make::line({0, 0, 0}, {100, 0, 0}));
  snap_test::add(doc, make::circle({0, 200, 0}, 50));
  SnapEngine snaps;

  struct Case {
    std::int64_t osmode;
    Point2D at;
    // When this is empty, resolve_point must answer the pointer unchanged.
    std::optional<SnapKind> best;  // nothing: no snap, the point stays
  } cases[] = {
      {33, {98, 3}, SnapKind::Endpoint},    // the default: endpoint and intersection
      {512, {98, 3}, SnapKind::Nearest},    // endpoint off: the nearest point instead
      {2, {98, 3}, std::nullopt},           // midpoint only: nothing within reach
      {16, {0, 245}, SnapKind::Quadrant},   // quadrant on
      {33, {0, 245}, std::nullopt},         // quadrant off: no snap on the circle
      {0, {98, 3}, std::nullopt},           // no kind at all
  };
  for (const Case& c : cases) {
    // Labels any failure in the loop with the OSMODE value of its case.
    SCOPED_TRACE(c.osmode);
    doc.change_sysvars().set_int("OSMODE", c.osmode);
    const auto best = snaps.query_snap(doc, c.at);
    const PointResolution resolved = snaps.resolve_point(doc, c.at);
    ASSERT_EQ(best.has_value(), c.best.has_value());
    ASSERT_EQ(resolved.snap.has_value(), c.best.has_value());
    if (!c.best) {
      EXPECT_EQ(resolved.point, c.at);
      continue;
    }
    EXPECT_EQ(best->kind, *c.best);
    EXPECT_EQ(resolved.snap->kind, *c.best);
    EXPECT_EQ(resolved.point, best->point);
  }
  // 513 is 1 | 512, which turns on endpoint and nearest. The endpoint (100, 0) is about 3.6 from
  // the pointer and the nearest point (98, 0) is 3 away, yet the endpoint is expected first, so
  // the list is not ordered by distance alone.
  doc.change_sysvars().set_int("OSMODE", 513);
  const auto listed = snaps.query_snap_candidates(doc, {98, 3});
  ASSERT_EQ(listed.size(), 2u) << snap_test::describe(listed);
  EXPECT_EQ(listed[0].kind, SnapKind::Endpoint);
  EXPECT_EQ(listed[0].entity, line);
  EXPECT_EQ(listed[1].kind, SnapKind::Nearest);
}

// running() is the set for 63. After the first query the flags follow the document's default
// OSMODE, 39, which is 1 | 2 | 4 | 32. Bit 8192 maps to no kind, so 4 | 8192 gives the same set as
// 4.
TEST(SnapEngine, OsmodeFlagsFollowTheVariable) {
  Document doc;
  SnapEngine snaps;
  EXPECT_EQ(snaps.osmode_kinds(), SnapKindSet::running()) << "before the first query";
  snaps.query_snap_candidates(doc, {0, 0});
  EXPECT_EQ(snaps.osmode_kinds(), SnapKindSet::from_osmode(39)) << "the default OSMODE";
  doc.change_sysvars().set_int("OSMODE", 4 | 8192);
  snaps.query_snap(doc, {0, 0});
  EXPECT_EQ(snaps.osmode_kinds(), SnapKindSet::from_osmode(4));
  doc.change_sysvars().set_text("OSMODE", "junk");
  snaps.query_snap(doc, {0, 0});
  EXPECT_EQ(snaps.osmode_kinds(), SnapKindSet::from_osmode(4)) << "a value that is not a number leaves the flags";
}

TEST(SnapEngine, EntitiesOnLayersThatAreOffOrFrozenGiveNoSnap) {
  for (bool frozen : {false, true}) {
    Document doc;
    // Passing frozen as both states gives a layer that is off and not frozen in the first pass,
    // and one that is on but frozen in the second.
    const LayerId layer = snap_test::add_layer(doc, "Hidden", frozen, frozen);
    Line line = make::line({0, 0, 0}, {10, 0, 0});
    line.props.layer = layer;
    doc.add_entity(line);
    SnapEngine snaps;
    EXPECT_FALSE(snaps.query_snap(doc, {10, 1})) << (frozen ? "frozen" : "off");
    EXPECT_TRUE(snaps.query_snap_candidates(doc, {10, 1}).empty());
    const PointResolution r = snaps.resolve_point(doc, {10, 1});
    EXPECT_FALSE(r.snap);
    EXPECT_EQ(r.point, (Point2D{10, 1}));
  }
}

// The snap at (10, 0) is acquired by the tracker. The pointer (50, 1) then lies 1 from the
// horizontal line through it and is pulled onto (50, 0), while (50, 30) is too far from either
// line through it.
TEST(SnapEngine, ResolveTakesTheSnapAndTracksIt) {
  Document doc;
  snap_test::add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  SnapEngine snaps;
  const PointResolution on_end = snaps.resolve_point(doc, {10.5, 0.5});
  ASSERT_TRUE(on_end.snap);
  EXPECT_EQ(on_end.point, (Point2D{10, 0}));
  ASSERT_EQ(snaps.tracker().points().size(), 1u);

  // Far from the line: no snap, but the pointer lines up with the tracked end.
  const PointResolution aligned = snaps.resolve_point(doc, {50, 1});
  EXPECT_FALSE(aligned.snap);
  EXPECT_EQ(aligned.point, (Point2D{50, 0}));

  const PointResolution free = snaps.resolve_point(doc, {50, 30});
  EXPECT_EQ(free.point, (Point2D{50, 30}));
}

// With tracking on, the snap just found is also tracked, and the lines
// through it always pass nearer to the pointer than it lies; the snap still
// gives the point.
TEST(SnapEngine, SnapWinsOverAlignment) {
  Document doc;
  snap_test::add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  snap_test::add(doc, make::point({40, 20, 0}));
  // The default AUTOSNAP is expected to leave tracking on, so every snap below is also tracked.
  doc.change_sysvars().set_int("OSMODE", 1 | 8);  // endpoint and node
  SnapEngine snaps;
  ASSERT_TRUE(snaps.tracker().tracking_on());
  EXPECT_EQ(snaps.resolve_point(doc, {10.5, 0.5}).point, (Point2D{10, 0}));

  // The node (40, 20) is 9 away and wins, even though the horizontal through (10, 0) lies 11 away.
  const PointResolution near_node = snaps.resolve_point(doc, {40, 11});
  ASSERT_TRUE(near_node.snap);
  EXPECT_EQ(near_node.point, (Point2D{40, 20}));
  ASSERT_EQ(snaps.tracker().points().size(), 2u);

  // No snap within reach: the crossing of the horizontal through (10, 0)
  // with the vertical through (40, 20).
  const PointResolution crossing = snaps.resolve_point(doc, {39, 1});
  EXPECT_FALSE(crossing.snap);
  EXPECT_EQ(crossing.point, (Point2D{40, 0}));
  // A single line: the vertical through (40, 20).
  EXPECT_EQ(snaps.resolve_point(doc, {41, -10}).point, (Point2D{40, -10}));
}

// AUTOSNAP, POLARMODE and POLARANG are read into the tracker on the first resolve; the tracked
// node (0, 0) then serves the polar step.
TEST(SnapEngine, TrackingSettingsFollowTheVariables) {
  Document doc;
  snap_test::add(doc, make::point({0, 0, 0}));
  doc.change_sysvars().set_int("OSMODE", 8);  // node
  SnapEngine snaps;
  snaps.resolve_point(doc, {1, 1});
  EXPECT_TRUE(snaps.tracker().tracking_on()) << "AUTOSNAP 63 has bit 16";
  EXPECT_FALSE(snaps.tracker().polar_tracking_on());
  EXPECT_EQ(snaps.tracker().polar_increment(), 90.0) << "POLARANG";

  // With a 45° increment, (20, 21) projects onto the diagonal through (0, 0) at ((20 + 21) / 2,
  // (20 + 21) / 2) = (20.5, 20.5).
  doc.change_sysvars().set_int("POLARMODE", 1);
  doc.change_sysvars().set_real("POLARANG", 45);
  const PointResolution polar = snaps.resolve_point(doc, {20, 21});
  EXPECT_NEAR(polar.point.x, 20.5, 1e-9);
  EXPECT_NEAR(polar.point.y, 20.5, 1e-9);

  // 63 & ~16 is 47, which clears only the tracking bit.
  doc.change_sysvars().set_int("AUTOSNAP", 63 & ~16);
  EXPECT_EQ(snaps.resolve_point(doc, {20, 21}).point, (Point2D{20, 21})) << "tracking off: no alignment";
  EXPECT_EQ(snaps.tracker().points().size(), 1u) << "the points are kept";

  // OTRACKMODE 1 turns tracking back on while AUTOSNAP stays 47, and nothing is in reach of (100,
  // 100).
  doc.change_sysvars().set_int("OTRACKMODE", 1);
  EXPECT_TRUE(snaps.query_snap(doc, {100, 100}) == std::nullopt && snaps.tracker().tracking_on())
      << "OTRACKMODE overrides AUTOSNAP";
  doc.change_sysvars().set_int("OTRACKMODE", 0);
  snaps.query_snap(doc, {100, 100});
  EXPECT_FALSE(snaps.tracker().tracking_on());
  EXPECT_TRUE(snaps.tracker().points().empty()) << "OTRACKMODE 0 forgets the tracked points";
}

// With AUTOSNAP 0 the node still gives the point, and it is still added to the tracker's points.
TEST(SnapEngine, SnapIsAcquiredEvenWithTrackingOff) {
  Document doc;
  snap_test::add(doc, make::point({0, 0, 0}));
  doc.change_sysvars().set_int("AUTOSNAP", 0);
  doc.change_sysvars().set_int("OSMODE", 8);  // node
  SnapEngine snaps;
  const PointResolution r = snaps.resolve_point(doc, {1, 1});
  EXPECT_EQ(r.point, (Point2D{0, 0}));
  EXPECT_EQ(snaps.tracker().points().size(), 1u);
}
