// MOVE, COPY, ROTATE, SCALE, MIRROR, ALIGN and STRETCH driven through the
// session as the page drives them: prompts, the rubber band, the messages,
// what each does to the drawing, and undo putting the drawing back exactly.
#include <cmath>
#include <numbers>

#include "cad/core/entity_factory.h"
#include "../session_fixture.h"

using namespace cad;
using namespace cad::testing;

namespace transform_commands_test {

// Fixture whose line_of dereferences the entity unchecked; the id must still be in the drawing.
class EditCommands : public EditCommandTest {
 protected:
  const Line& line_of(const EntityId& id) { return entity_as<Line>(*drawing.doc().get_entity(id)); }
};

// Compares only x and y, within 1e-9.
void expect_point(const Point3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// For MOVE, a right click with nothing chosen is Ignored rather than cancelling. The offset from
// (0,0) to (3,4) moves 0–10 to (3,4)–(13,4), and this leaves one undo entry.
TEST_F(EditCommands, MoveSelectsThenMovesFromBaseToSecondPointAsOneUndoStep) {
  const EntityId id = line(0, 0, 10, 0);
  const auto before = snapshot();
  begin("MOVE");
  EXPECT_EQ(prompt(), "MOVE: 选择对象（点击添加，右键/Enter 确认）: ");
  EXPECT_EQ(result(session.right_click(0, 0)).outcome.kind, StepOutcome::Kind::Ignored) << "nothing selected yet";
  click(5, 0.2);
  EXPECT_EQ(prompt(), "MOVE: 已选 1 个（继续点击添加，右键/Enter 指定基点）: ");
  session.right_click(0, 0);
  EXPECT_EQ(prompt(), "MOVE: 指定基点: ");
  click(0, 0);
  EXPECT_EQ(prompt(), "MOVE: 指定第二点: ");
  move(3, 4);
  const CommandAnswer done = click(3, 4);
  EXPECT_EQ(result(done).outcome.message, "MOVE 完成: 1 个对象");
  EXPECT_EQ(result(done).status, CommandStatus::Completed);
  expect_point(line_of(id).start, 3, 4);
  expect_point(line_of(id).end, 13, 4);
  EXPECT_EQ(drawing.history().undo_stack().size(), 1u);
  drawing.undo();
  EXPECT_EQ(snapshot(), before);
}

// After the base point (1,1), each pointer move returns a line from the base to the cursor.
TEST_F(EditCommands, MoveDrawsTheRubberBandFromTheBasePoint) {
  line(0, 0, 10, 0);
  begin("MOVE");
  click(5, 0);
  type("");
  click(1, 1);
  const PointerMoveAnswer moved = move(4, 5);
  ASSERT_TRUE(moved.rubber_band.has_value());
  EXPECT_EQ(moved.rubber_band->type, PreviewType::Line);
  EXPECT_EQ(moved.rubber_band->points, (std::vector<Point2D>{{1, 1}, {4, 5}}));
}

// The preselection skips the selection phase. The copy is shifted by (0,5), is second in drawing
// order and gets a new id, while the source stays.
TEST_F(EditCommands, CopyTakesThePreselectionAndLeavesTheSource) {
  const EntityId id = line(0, 0, 10, 0);
  selection.ids = {id};
  begin("COPY");
  EXPECT_EQ(prompt(), "COPY: 指定基点: ");
  click(0, 0);
  EXPECT_EQ(result(click(0, 5)).outcome.message, "COPY 完成: 1 个对象");
  ASSERT_EQ(drawing.doc().entity_count(), 2u);
  expect_point(line_of(id).start, 0, 0);
  const auto all = drawing.doc().ordered_entities();
  expect_point(entity_as<Line>(*all[1]).start, 0, 5);
  EXPECT_NE(id_of(*all[1]), id);
}

TEST_F(EditCommands, RotateByThePointsDirectionOrByTypedDegrees) {
  struct Case {
    const char* how;
    double x, y;
    const char* typed;
  };
  // A point straight above the base and typed 90 both turn the line by 90 degrees, so its
  // 45-degree direction becomes 135.
  for (const Case& c : {Case{"a point straight above the base", 2, 7, nullptr}, Case{"typed degrees", 0, 0, "90"}}) {
    SCOPED_TRACE(c.how);
    // Already turned: the point's direction is absolute, not a turn from here.
    const EntityId id = line(2, 2, 2 + std::sqrt(0.5), 2 + std::sqrt(0.5));
    selection.ids = {id};
    begin("ROTATE");
    EXPECT_EQ(prompt(), "ROTATE: 指定基点: ");
    click(2, 2);
    EXPECT_EQ(prompt(), "ROTATE: 指定旋转角度或键入角度值: ");
    const CommandAnswer done = c.typed ? type(c.typed) : click(c.x, c.y);
    EXPECT_EQ(result(done).outcome.message, "ROTATE 完成: 1 个对象");
    const Line& l = line_of(id);
    const double turned = std::atan2(l.end.y - 2, l.end.x - 2);
    EXPECT_NEAR(turned, std::numbers::pi * 3 / 4, 1e-9);
  }
}

// A zero factor is refused and the prompt stays; -1 sends (1,0) and (3,0) through the base to
// (-1,0) and (-3,0).
TEST_F(EditCommands, ScaleRefusesAZeroFactorAndMinusOneTurnsThroughTheBase) {
  const EntityId id = line(1, 0, 3, 0);
  selection.ids = {id};
  begin("SCALE");
  click(0, 0);
  const CommandAnswer zero = type("0");
  EXPECT_EQ(result(zero).outcome.message, "SCALE: 比例因子无效");
  EXPECT_EQ(prompt(), "SCALE: 指定缩放比例或键入比例因子: ") << "the command waits for a usable factor";
  EXPECT_EQ(result(type("-1")).outcome.message, "SCALE 完成: 1 个对象");
  expect_point(line_of(id).start, -1, 0);
  expect_point(line_of(id).end, -3, 0);
}

// (0,2) is 2 from the base, so the factor is 2 and (3,0) goes to (6,0).
TEST_F(EditCommands, ScaleByAPointsDistance) {
  const EntityId id = line(1, 0, 3, 0);
  selection.ids = {id};
  begin("SCALE");
  click(0, 0);
  click(0, 2);
  expect_point(line_of(id).end, 6, 0);
}

// The click at (2,0) picks the arc at its start, and the axis is the y axis through (0,-5) and
// (0,5).
TEST_F(EditCommands, MirrorKeepsTheSourceAndReflectsAnArc) {
  const EntityId id = add(make::arc({0, 0, 0}, 2, 0, std::numbers::pi / 2));
  begin("MIRROR");
  click(2, 0);
  EXPECT_EQ(prompt(), "MIRROR: 已选 1 个（右键/Enter 指定轴第一点）: ");
  type("done");
  EXPECT_EQ(prompt(), "MIRROR: 指定镜像轴第一点: ");
  click(0, -5);
  EXPECT_EQ(prompt(), "MIRROR: 指定镜像轴第二点: ");
  EXPECT_EQ(result(click(0, 5)).outcome.message, "MIRROR 完成: 1 个对象");
  ASSERT_EQ(drawing.doc().entity_count(), 2u);
  EXPECT_NE(drawing.doc().get_entity(id), nullptr);
  const Arc& mirrored = entity_as<Arc>(*drawing.doc().ordered_entities()[1]);
  // The quarter from 0 to 90 degrees becomes the one from 90 to 180: the same sweep.
  EXPECT_NEAR(std::cos(mirrored.start_angle), 0, 1e-9);
  EXPECT_NEAR(std::sin(mirrored.start_angle), 1, 1e-9);
  EXPECT_NEAR(std::cos(mirrored.end_angle), -1, 1e-9);
}

// For these four commands, a right click with an empty selection cancels.
TEST_F(EditCommands, RightClickWithNothingSelectedCancelsAllButMoveAndCopy) {
  for (const char* name : {"ROTATE", "SCALE", "MIRROR", "ALIGN"}) {
    SCOPED_TRACE(name);
    begin(name);
    EXPECT_EQ(result(session.right_click(0, 0)).outcome.kind, StepOutcome::Kind::Cancelled);
  }
}

// Source (0,0)-(1,0) onto destination (5,5)-(5,7): the unit line is turned upright and scaled to
// length 2. Coincident destination points fail while the fourth prompt stays.
TEST_F(EditCommands, AlignStaysAtTheFourthPointOnDegenerateDestinationThenScales) {
  const EntityId id = line(0, 0, 1, 0);
  selection.ids = {id};
  begin("ALIGN");
  EXPECT_EQ(prompt(), "ALIGN: 指定第一个源点: ");
  click(0, 0);
  EXPECT_EQ(prompt(), "ALIGN: 指定第二个源点: ");
  click(1, 0);
  EXPECT_EQ(prompt(), "ALIGN: 指定第一个目标点: ");
  click(5, 5);
  EXPECT_EQ(prompt(), "ALIGN: 指定第二个目标点: ");
  const CommandAnswer failed = click(5, 5);
  EXPECT_EQ(result(failed).outcome.kind, StepOutcome::Kind::Failed);
  EXPECT_EQ(result(failed).outcome.message, "Destination points are degenerate (coincident)");
  EXPECT_EQ(prompt(), "ALIGN: 指定第二个目标点: ");
  const CommandAnswer done = click(5, 7);
  EXPECT_EQ(result(done).status, CommandStatus::Completed);
  expect_point(line_of(id).start, 5, 5);
  expect_point(line_of(id).end, 5, 7);
}

// The crossing window around x 10 gathers both the line and the circle. The move of (5,0) shifts
// only the line end inside the window, to 15, and the circle stays. The message counts 1 object.
TEST_F(EditCommands, StretchMovesOnlyWhatTheCrossingWindowHolds) {
  const EntityId l = line(0, 0, 10, 0);
  const EntityId circle = add(make::circle({10, 0, 0}, 1));
  const auto before = snapshot();
  begin("STRETCH");
  EXPECT_EQ(prompt(), "STRETCH: 以交叉窗口选择对象: ");
  EXPECT_TRUE(session.window_select(8, -2, 12, 2, true));
  EXPECT_EQ(prompt(), "STRETCH: 指定基点: ");
  EXPECT_EQ(session.active_command()->gathered_entities(), (std::vector<EntityId>{l, circle}));
  click(0, 0);
  EXPECT_EQ(prompt(), "STRETCH: 指定第二点: ");
  const CommandAnswer done = click(5, 0);
  EXPECT_EQ(result(done).outcome.message, "STRETCH 完成: 1 个对象");
  expect_point(line_of(l).start, 0, 0);
  expect_point(line_of(l).end, 15, 0);
  expect_point(entity_as<Circle>(*drawing.doc().get_entity(circle)).center, 10, 0);
  drawing.undo();
  EXPECT_EQ(snapshot(), before);
}

// Two clicked corners form the window: (-1,-1) to (1,1) holds only the line's start, so only the
// start moves by (0,3).
TEST_F(EditCommands, StretchTakesTwoClickedCorners) {
  const EntityId l = line(0, 0, 10, 0);
  begin("STRETCH");
  click(-1, -1);
  EXPECT_EQ(prompt(), "STRETCH: 指定对角点: ");
  EXPECT_EQ(message(click(1, 1)), "STRETCH: 已选 1 个对象");
  EXPECT_EQ(prompt(), "STRETCH: 指定基点: ");
  click(0, 0);
  click(0, 3);
  expect_point(line_of(l).start, 0, 3);
  expect_point(line_of(l).end, 10, 0);
}

// A window that crosses nothing answers so and asks for a window again; window_select still
// returns true.
TEST_F(EditCommands, StretchAsksAgainWhenTheWindowCrossesNothing) {
  line(0, 0, 10, 0);
  begin("STRETCH");
  click(20, 20);
  EXPECT_EQ(message(click(30, 30)), "STRETCH: 未选择对象");
  EXPECT_EQ(prompt(), "STRETCH: 以交叉窗口选择对象: ");
  EXPECT_TRUE(session.window_select(30, 30, 40, 40, true));
  EXPECT_EQ(prompt(), "STRETCH: 以交叉窗口选择对象: ");
}

}  // namespace transform_commands_test
