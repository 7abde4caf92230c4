/*
 * Tests the snap_json answers: a snap as an object with entityId, type, x and y, or "null" when
 * there is none; candidate lists with their count; tracking lines; and pointer-move answers that
 * join a constrained point, a resolution, the tracker and a rubber band. The expected texts list
 * keys alphabetically and write whole numbers with ".0".
 */
#include "cad/snap/snap_json.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "snap_test_drawing.h"

using namespace cad;

TEST(SnapJson, QuerySnapAnswers) {
  Document doc;
  SnapEngine snaps;
  // An empty document has nothing to snap to.
  EXPECT_EQ(query_snap_json(snaps, doc, 0, 0), "null");
  const EntityId line = snap_test::add(doc, make::line({0, 0, 0}, {100, 0, 0}));
  EXPECT_EQ(query_snap_json(snaps, doc, 98, 3),
            R"({"entityId":")" + line.to_string() + R"(","type":"endpoint","x":100.0,"y":0.0})");
}

TEST(SnapJson, CandidateListWithCount) {
  Document doc;
  SnapEngine snaps;
  EXPECT_EQ(query_snap_candidates_json(snaps, doc, 0, 0), R"({"candidates":[],"count":0})");
  const EntityId line = snap_test::add(doc, make::line({0, 0, 0}, {100, 0, 0}));
  doc.sysvars().set_int("OSMODE", 65);
  const std::string id = line.to_string();
  EXPECT_EQ(query_snap_candidates_json(snaps, doc, 98, 3),
            R"({"candidates":[{"entityId":")" + id + R"(","type":"endpoint","x":100.0,"y":0.0},{"entityId":")" +
                id + R"(","type":"nearest","x":98.0,"y":0.0}],"count":2})");
}

// A tracked point at (10, 20) gives two lines reaching 10000 each way: x from 10 - 10000 = -9990
// to 10010 on the horizontal, and y from -9980 to 10020 on the vertical.
TEST(SnapJson, TrackingLines) {
  SnapEngine snaps;
  EXPECT_EQ(tracking_json(snaps), R"({"trackingLines":[]})");
  snaps.tracker().acquire({{10, 20}, EntityId{}, 0, 0, SnapKind::Endpoint});
  EXPECT_EQ(tracking_json(snaps),
            R"({"trackingLines":[)"
            R"({"alignment":"horizontal","fromX":-9990.0,"fromY":20.0,"toX":10010.0,"toY":20.0},)"
            R"({"alignment":"vertical","fromX":10.0,"fromY":-9980.0,"toX":10.0,"toY":10020.0}]})");
}

// Without a command, effective is the pointer itself and rubberBand is null. The empty tracking
// lines appear both at the top level and under "tracking".
TEST(SnapJson, PointerMoveWithoutACommand) {
  EXPECT_EQ(json_text(idle_pointer_move_answer({{14, 26}, false, false})),
            R"({"effective":{"x":14.0,"y":26.0},"orthoApplied":false,"polarApplied":false,"rubberBand":null,)"
            R"("snap":{"found":false},"tracking":{"trackingLines":[]},"trackingLines":[]})");
}

TEST(SnapJson, PointerMoveDuringACommand) {
  Document doc;
  const EntityId line = snap_test::add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  SnapEngine snaps;
  const ConstrainedPoint constrained{{10.5, 0.5}, false, false};
  const PointResolution resolved = snaps.resolve_point(doc, constrained.point);
  // The endpoint snap from (10.5, 0.5) is acquired, which is why two tracking lines are expected.
  const Json answer = pointer_move_answer(constrained, resolved, snaps.tracker(), Json{{"kind", "line"}});
  EXPECT_EQ(answer["snap"], (Json{{"entityId", line.to_string()}, {"found", true}, {"type", "endpoint"}, {"x", 10.0}, {"y", 0.0}}));
  EXPECT_EQ(answer["effective"], (Json{{"x", 10.0}, {"y", 0.0}}));
  EXPECT_EQ(answer["rubberBand"], (Json{{"kind", "line"}}));
  ASSERT_EQ(answer["trackingLines"].size(), 2u);
  EXPECT_EQ(answer["tracking"]["trackingLines"], answer["trackingLines"]);

  const PointResolution nothing = snaps.resolve_point(doc, {50, 30});
  // A null rubber band is written as JSON null, and with no snap effective stays the pointer.
  const Json empty = pointer_move_answer({{50, 30}, false, false}, nothing, snaps.tracker(), nullptr);
  EXPECT_EQ(empty["snap"], (Json{{"found", false}}));
  EXPECT_EQ(empty["effective"], (Json{{"x", 50.0}, {"y", 30.0}}));
  EXPECT_TRUE(empty["rubberBand"].is_null());
}
