// The JSON of the object-snap queries and the pointer-move answer, written
// from the snap engine's and the session's plain values.
#include "cad/engine/answer_json.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/snap/snap_engine.h"

using namespace cad;

namespace {

// On layer "0", which is shown.
EntityId add(Document& doc, Line line) {
  // Overwrites whatever layer make::line set, so every test line shares one shown layer.
  line.props.layer = LayerId{};
  return doc.add_entity(std::move(line));
}

std::string pointer_move_text(const ConstrainedPoint& constrained, const PointResolution& resolved,
                              const SnapEngine& snaps, std::optional<PreviewRecord> rubber_band) {
  // Named with its library namespace because this helper shadows it; the tracking lines are the
  // engine's current ones at the time of the call.
  return cad::pointer_move_text(
      PointerMoveAnswer{constrained, std::move(rubber_band), resolved.snap, snaps.tracker().lines(), resolved.point});
}

}  // namespace

TEST(SnapJson, QuerySnapAnswers) {
  Document doc;
  SnapEngine snaps;
  // An empty document has nothing to snap to, and the answer is the literal null.
  EXPECT_EQ(snap_query_text(snaps.query_snap(doc, {0, 0})), "null");
  const EntityId line = add(doc, make::line({0, 0, 0}, {100, 0, 0}));
  EXPECT_EQ(snap_query_text(snaps.query_snap(doc, {98, 3})),
            R"({"entityId":")" + line.to_string() + R"(","type":"endpoint","x":100.0,"y":0.0})");
}

TEST(SnapJson, CandidateListWithCount) {
  Document doc;
  SnapEngine snaps;
  EXPECT_EQ(snap_candidates_text(snaps.query_snap_candidates(doc, {0, 0})), R"({"candidates":[],"count":0})");
  const EntityId line = add(doc, make::line({0, 0, 0}, {100, 0, 0}));
  // With both modes on, the list gives endpoint (100,0) then nearest (98,0), the foot on the line
  // below (98,3); count equals the list's length.
  doc.change_sysvars().set_int("OSMODE", 1 | 512);  // endpoint and nearest
  const std::string id = line.to_string();
  EXPECT_EQ(snap_candidates_text(snaps.query_snap_candidates(doc, {98, 3})),
            R"({"candidates":[{"entityId":")" + id + R"(","type":"endpoint","x":100.0,"y":0.0},{"entityId":")" + id +
                R"(","type":"nearest","x":98.0,"y":0.0}],"count":2})");
}

TEST(SnapJson, TrackingLines) {
  SnapEngine snaps;
  EXPECT_EQ(tracking_text(snaps.tracker().lines()), R"({"trackingLines":[]})");
  // Acquiring (10,20) gives one horizontal and one vertical line through it, each reaching 10000
  // units either side: x from 10−10000 = −9990 to 10010, y from 20−10000 = −9980 to 10020.
  snaps.tracker().acquire({{10, 20}, EntityId{}, 0, 0, SnapKind::Endpoint});
  EXPECT_EQ(tracking_text(snaps.tracker().lines()),
            R"({"trackingLines":[)"
            R"({"alignment":"horizontal","fromX":-9990.0,"fromY":20.0,"toX":10010.0,"toY":20.0},)"
            R"({"alignment":"vertical","fromX":10.0,"fromY":-9980.0,"toX":10.0,"toY":10020.0}]})");
}

TEST(SnapJson, PointerMoveWithoutACommand) {
  const ConstrainedPoint constrained{{14, 26}, false, false};
  // With no command, rubberBand is null, the snap reports only found false, and the tracking lines
  // appear both nested under tracking and at the top level.
  EXPECT_EQ(cad::pointer_move_text(PointerMoveAnswer{constrained, std::nullopt, std::nullopt, {}, constrained.point}),
            R"({"effective":{"x":14.0,"y":26.0},"orthoApplied":false,"polarApplied":false,"rubberBand":null,)"
            R"("snap":{"found":false},"tracking":{"trackingLines":[]},"trackingLines":[]})");
}

TEST(SnapJson, PointerMoveDuringACommand) {
  Document doc;
  const EntityId line = add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  SnapEngine snaps;
  const ConstrainedPoint constrained{{10.5, 0.5}, false, false};
  // (10.5,0.5) lies near the line's end (10,0), so the effective point becomes the snapped point
  // and not the constrained one.
  const PointResolution resolved = snaps.resolve_point(doc, constrained.point);
  const Json answer = Json::parse(
      pointer_move_text(constrained, resolved, snaps, PreviewRecord{{{0, 0}, {1, 1}}, false, PreviewType::Line}));
  EXPECT_EQ(answer["snap"],
            (Json{{"entityId", line.to_string()}, {"found", true}, {"type", "endpoint"}, {"x", 10.0}, {"y", 0.0}}));
  EXPECT_EQ(answer["effective"], (Json{{"x", 10.0}, {"y", 0.0}}));
  EXPECT_EQ(answer["rubberBand"],
            Json::parse(R"({"closed":false,"points":[[0.0,0.0],[1.0,1.0]],"previewType":"Line"})"));
  ASSERT_EQ(answer["trackingLines"].size(), 2u);
  // The same two lines appear in both places.
  EXPECT_EQ(answer["tracking"]["trackingLines"], answer["trackingLines"]);

  // (50,30) is far from the line: no snap, and the effective point stays the raw one.
  const PointResolution nothing = snaps.resolve_point(doc, {50, 30});
  const Json empty = Json::parse(pointer_move_text({{50, 30}, false, false}, nothing, snaps, std::nullopt));
  EXPECT_EQ(empty["snap"], (Json{{"found", false}}));
  EXPECT_EQ(empty["effective"], (Json{{"x", 50.0}, {"y", 30.0}}));
  EXPECT_TRUE(empty["rubberBand"].is_null());
}

TEST(CommandArguments, OnlyAnArrayOfFiniteNumbersCounts) {
  EXPECT_EQ(command_arguments("[0,1.5,-2]"), (std::vector<double>{0, 1.5, -2}));
  // One item that is not a finite number, or a text that is not an array, empties the whole
  // result.
  for (const char* text : {"not json", "{}", "[1,\"2\"]", "[1,null]", "5", ""})
    EXPECT_TRUE(command_arguments(text).empty()) << text;
}
