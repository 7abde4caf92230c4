// OFFSET, FILLET and CHAMFER through the session: their prompts word for
// word, keywords and typed values, picks that miss or fail keeping the
// command at its step, the start arguments of OFFSET, and undo putting each
// drawing back exactly.
#include <cmath>

#include "cad/core/entity_factory.h"
#include "modify/offset_command.h"
#include "../session_fixture.h"

using namespace cad;
using namespace cad::testing;

namespace {

// tan(22.5°) is the bulge of a quarter-circle arc, since bulge = tan(θ / 4) with θ = 90°.
constexpr double kTan22_5 = 0.41421356237309503;

class OffsetFilletChamfer : public EditCommandTest {
 protected:
  EntityId square() {
    return add(make::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
  }
  const Polyline& polyline(const EntityId& id) { return entity_as<Polyline>(*drawing.doc().get_entity(id)); }
};

}  // namespace

// --- OFFSET ----------------------------------------------------------------------

TEST_F(OffsetFilletChamfer, OffsetSelectsThenTakesADistanceThenASide) {
  line(0, 0, 10, 0);
  const auto before = snapshot();
  begin("OFFSET");
  EXPECT_EQ(prompt(), "OFFSET: 选择对象（点击添加，右键/Enter 确认）: ");
  click(5, 1);
  EXPECT_EQ(prompt(), "OFFSET: 已选 1 个（右键/Enter 输入距离）: ");
  session.right_click(0, 0);
  EXPECT_EQ(prompt(), "OFFSET: 输入偏移距离: ");
  // At the distance step a picked point is ignored, and the prompt stays until a number is typed.
  EXPECT_EQ(kind(click(5, 5)), StepOutcome::Kind::Ignored) << "a point is no distance";
  type("-2");
  EXPECT_EQ(prompt(), "OFFSET: 指定偏移方向一侧: ");
  // The side point lies below the line, so −2 is taken by its size: the new line is at y = −2.
  const CommandAnswer done = click(5, -7);
  const CommandResult& result = std::get<CommandResult>(done);
  EXPECT_EQ(result.outcome.kind, StepOutcome::Kind::Notice);
  EXPECT_EQ(result.outcome.message, "OFFSET 完成: 1 个对象");
  EXPECT_EQ(result.status, CommandStatus::Completed);
  ASSERT_EQ(all_of<Line>().size(), 2u);
  EXPECT_EQ(all_of<Line>()[1].start.y, -2) << "the distance counts by its size, toward the side point";
  // Undoing every step must return the snapshot taken before the command.
  undo_everything();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(OffsetFilletChamfer, OffsetEnterGoesOnAndRightClicksCancel) {
  line(0, 0, 10, 0);
  begin("OFFSET");
  // A right click cancels OFFSET at each of its three steps: with nothing picked, at the distance
  // and at the side.
  EXPECT_EQ(status(session.right_click(0, 0)), CommandStatus::Cancelled) << "nothing selected";

  begin("OFFSET");
  click(5, 0);
  // Enter after a pick moves to the distance step, just as a right click does.
  type("");
  EXPECT_EQ(prompt(), "OFFSET: 输入偏移距离: ");
  EXPECT_EQ(status(session.right_click(0, 0)), CommandStatus::Cancelled) << "at the distance";

  // "O" starts the same command.
  begin("O");
  click(5, 0);
  type("");
  type("1");
  EXPECT_EQ(status(session.right_click(0, 0)), CommandStatus::Cancelled) << "at the side";
  EXPECT_EQ(all_of<Line>().size(), 1u);
}

TEST_F(OffsetFilletChamfer, OffsetStartArgumentsSelectIdsOrSetTheDistance) {
  const EntityId a = line(0, 0, 10, 0), b = line(0, 20, 10, 20), c = add(make::circle({50, 50, 0}, 5));
  // The "sel:" ids may be separated by "; " or ",", and the trailing word is ignored. With three
  // entities picked, the command goes straight to the distance.
  begin("OFFSET sel:" + a.to_string() + "; " + b.to_string() + "," + c.to_string() + " nonsense");
  EXPECT_EQ(prompt(), "OFFSET: 输入偏移距离: ");
  type("1");
  const CommandResult done = std::get<CommandResult>(click(100, 100));
  EXPECT_EQ(done.outcome.message, "OFFSET 完成: 3 个对象");

  // A number with entities already chosen goes straight to the side.
  modify::OffsetCommand offset;
  Document& doc = drawing.doc();
  EXPECT_TRUE(offset.use_preselection(a.to_string()));
  // A number typed after a pick sets the distance and skips to the side step. −2.5 is taken by its
  // size, so the line offset toward (5, 5) lands at y = 2.5.
  EXPECT_TRUE(offset.use_preselection(" -2.5 "));
  EXPECT_EQ(offset.current_prompt()->message, "OFFSET: 指定偏移方向一侧: ");
  offset.handle_input(CommandInput::at({5, 5}), doc);
  ASSERT_EQ(offset.made().size(), 1u) << "the ids of the last offset";
  EXPECT_EQ(entity_as<Line>(*doc.get_entity(offset.made()[0])).start.y, 2.5);

  // A number alone sets the distance; the selection still comes first.
  modify::OffsetCommand numbered;
  EXPECT_TRUE(numbered.use_preselection("3"));
  EXPECT_TRUE(numbered.selecting());
  // A number alone sets the distance but leaves the command picking; text that is neither ids nor
  // a number is refused.
  EXPECT_FALSE(numbered.use_preselection("words"));
}

// --- FILLET ----------------------------------------------------------------------

TEST_F(OffsetFilletChamfer, FilletTwoLinesWithATypedRadius) {
  line(0, 0, 10, 0);
  line(0, 0, 0, 10);
  const auto before = snapshot();
  begin("FILLET");
  EXPECT_EQ(prompt(), "Select first object or [Polyline/Radius/Trim/mUltiple]:");
  // "t" and "mUltiple" are accepted and keep the first prompt. The next line checks that the
  // prompt is unchanged.
  EXPECT_EQ(kind(type("t")), StepOutcome::Kind::Continue) << "Trim is accepted";
  EXPECT_EQ(kind(type("mUltiple")), StepOutcome::Kind::Continue);
  EXPECT_EQ(prompt(), "Select first object or [Polyline/Radius/Trim/mUltiple]:");
  type("R");
  EXPECT_EQ(prompt(), "Specify fillet radius:");
  type("2");
  EXPECT_EQ(prompt(), "Select first line:");
  // A pick that misses gives a Notice and waits; picking the same line twice is then ignored.
  EXPECT_EQ(kind(click(50, 50)), StepOutcome::Kind::Notice) << "a miss says so";
  click(9, 0.5);
  EXPECT_EQ(prompt(), "Select second line:");
  EXPECT_EQ(kind(click(8, 0.2)), StepOutcome::Kind::Ignored) << "the same line again";
  EXPECT_EQ(status(click(0.5, 9)), CommandStatus::Completed);
  const std::vector<Arc> arcs = all_of<Arc>();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].radius, 2);
  // A radius-2 arc tangent to both axes has its centre at (2, 2).
  EXPECT_NEAR(arcs[0].center.x, 2, 1e-12);
  EXPECT_NEAR(arcs[0].center.y, 2, 1e-12);
  undo_everything();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(OffsetFilletChamfer, FilletTakesANumberAsTheRadiusAndWaitsWhenTheFilletFails) {
  line(1, 0, 10, 0);
  line(0, 1, 0, 10);  // would meet only when extended
  begin("F");
  // A bare number at the first prompt is taken as the radius.
  type("3");
  EXPECT_EQ(prompt(), "Select first line:");
  click(9, 0);
  // The lines meet only when extended, so this fillet fails. The pick is ignored and the
  // second-line prompt stays, with both lines unchanged.
  EXPECT_EQ(kind(click(0, 9)), StepOutcome::Kind::Ignored);
  EXPECT_EQ(prompt(), "Select second line:");
  EXPECT_EQ(all_of<Line>().size(), 2u);
  // Text that is not a pick is ignored as well, and the prompt stays.
  type("nonsense");
  EXPECT_EQ(prompt(), "Select second line:");
  session.cancel_command();
  EXPECT_EQ(session.active_command(), nullptr);
}

TEST_F(OffsetFilletChamfer, FilletPolylineAtItsFirstPromptOrAfterARadius) {
  const EntityId first = square();
  begin("FILLET");
  type("P");
  EXPECT_EQ(prompt(), "Select polyline:");
  EXPECT_EQ(status(click(5, 0.5)), CommandStatus::Completed);
  // With the default radius 0.5, each of the square's four corners becomes two vertices, 8 in all,
  // joined by a quarter-circle bulge.
  ASSERT_EQ(polyline(first).vertices.size(), 8u);
  EXPECT_NEAR(polyline(first).bulges[0], kTan22_5, 1e-12) << "the default radius 0.5 rounds each corner";
  EXPECT_NEAR(polyline(first).vertices[0].y, 0.5, 1e-12);

  const EntityId second = add(make::polyline({{100, 0, 0}, {110, 0, 0}, {110, 10, 0}}, false));
  begin("FILLET");
  // The radius 2 is typed first and kept for the polyline option.
  type("2");
  type("p");
  EXPECT_EQ(prompt(), "Select polyline:");
  click(105, 0);
  ASSERT_EQ(polyline(second).vertices.size(), 4u);
  // The corner at (110, 0) is cut back by the radius 2, along the first segment, to x = 108.
  EXPECT_NEAR(polyline(second).vertices[1].x, 108, 1e-12) << "with the radius typed first";
}

// --- CHAMFER ---------------------------------------------------------------------

TEST_F(OffsetFilletChamfer, ChamferTwoLinesWithTypedDistances) {
  line(-10, 0, 10, 0);
  line(0, -10, 0, 10);
  const auto before = snapshot();
  begin("CHAMFER");
  EXPECT_EQ(prompt(), "Select first line or [Polyline/Distance/Angle/Trim/mMethod] <D1=1.000 D2=1.000>: ");
  type("d");
  EXPECT_EQ(prompt(), "Specify first chamfer distance:");
  type("2");
  EXPECT_EQ(prompt(), "Specify second chamfer distance:");
  type("3");
  EXPECT_EQ(prompt(), "Select first line:");
  click(8, 0.5);
  EXPECT_EQ(prompt(), "Select second line:");
  const CommandResult done = std::get<CommandResult>(click(0.5, 8));
  EXPECT_EQ(done.status, CommandStatus::Completed);
  // A finished chamfer returns Created with the new line's id, and its prompt says the chamfer is
  // complete.
  EXPECT_EQ(done.prompt->message, "Chamfer complete.");
  ASSERT_EQ(done.outcome.kind, StepOutcome::Kind::Created);
  const Line& chamfer = entity_as<Line>(*drawing.doc().get_entity(*done.outcome.entity));
  // The first distance, 2, falls on the first line picked and the second, 3, on the second, so the
  // chamfer runs from (2, 0) to (0, 3).
  EXPECT_EQ(chamfer.start.x, 2);
  EXPECT_EQ(chamfer.end.y, 3);
  EXPECT_EQ(all_of<Line>()[0].end.x, 2) << "the first line trimmed to its chamfer point";
  undo_everything();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(OffsetFilletChamfer, ChamferByAngleAndWithoutTrimming) {
  line(-10, 0, 10, 0);
  line(0, -10, 0, 10);
  begin("CHA");
  // "M" switches to the angle method, and the prompt's defaults show D1 and the angle.
  type("M");
  EXPECT_EQ(prompt(), "Select first line or [Polyline/Distance/Angle/Trim/mMethod] <D1=1.000 Angle=45.000>: ");
  type("A");
  type("2");
  EXPECT_EQ(prompt(), "Specify chamfer angle (degrees):");
  type("45");
  EXPECT_EQ(prompt(), "Select first line:");
  session.cancel_command();

  begin("CHAMFER");
  type("A");
  type("2");
  type("45");
  click(8, 0);
  const CommandResult done = std::get<CommandResult>(click(0, 8));
  const Line& chamfer = entity_as<Line>(*drawing.doc().get_entity(*done.outcome.entity));
  // In the angle method, d1 = 2 at 45° gives d2 = 2 × tan 45° = 2.
  EXPECT_NEAR(chamfer.end.y, 2, 1e-12) << "d2 = d1 · tan(45°)";

  begin("CHAMFER");
  // "T" and the next input leave the drawing untrimmed for this chamfer. The two originals plus
  // two chamfer lines make four lines.
  type("T");
  type("whatever");
  click(-8, 0);
  click(0, -8);
  const std::vector<Line> lines = all_of<Line>();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].start.x, -10) << "without trimming the first line keeps its far end";
  EXPECT_EQ(lines[0].end.x, 2) << "as the last chamfer left it";
}

TEST_F(OffsetFilletChamfer, ChamferFailuresWaitSilently) {
  line(0, 0, 10, 0);
  line(0, 1, 10, 1);
  line(20, 0, 20, 10);
  begin("CHAMFER");
  click(5, 0.2);
  // Parallel lines cannot be chamfered. The step returns Continue with no message and keeps the
  // second-line prompt.
  const CommandResult parallel = std::get<CommandResult>(click(5, 0.9));
  EXPECT_EQ(parallel.outcome.kind, StepOutcome::Kind::Continue);
  EXPECT_TRUE(parallel.outcome.message.empty());
  EXPECT_EQ(prompt(), "Select second line:");
  // A miss gives a Notice. Picking a line that meets the first one then completes the chamfer.
  EXPECT_EQ(kind(click(50, 50)), StepOutcome::Kind::Notice);
  EXPECT_EQ(status(click(19.5, 5)), CommandStatus::Completed) << "another second line";
}

TEST_F(OffsetFilletChamfer, ChamferPolylineWithTheDistancesWhateverTheMethod) {
  const EntityId first = square();
  begin("CHAMFER");
  type("P");
  EXPECT_EQ(prompt(), "Select polyline:");
  EXPECT_EQ(status(click(5, 0.5)), CommandStatus::Completed);
  // With the default distances of 1, each corner becomes two vertices, and the cuts are straight,
  // so there are no bulges.
  EXPECT_EQ(polyline(first).vertices.size(), 8u);
  EXPECT_TRUE(polyline(first).bulges.empty());

  const EntityId second = add(make::polyline({{100, 0, 0}, {110, 0, 0}, {110, 10, 0}}, false));
  begin("CHAMFER");
  type("D");
  type("2");
  type("3");
  type("P");
  EXPECT_EQ(prompt(), "Select polyline:");
  // At the polyline prompt a miss is ignored.
  EXPECT_EQ(kind(click(50, 50)), StepOutcome::Kind::Ignored);
  click(105, 0);
  ASSERT_EQ(polyline(second).vertices.size(), 4u);
  // The corner at (110, 0) is cut 2 back along the first segment to x = 108, and 3 along the
  // second to y = 3.
  EXPECT_EQ(polyline(second).vertices[1].x, 108);
  EXPECT_EQ(polyline(second).vertices[2].y, 3);
}
