// TRIM and EXTEND through the session: edge and boundary choice, the Edge
// and Fence keywords, every entity as an edge after a right click with none
// chosen, and undo of each pick.
#include "cad/core/entity_factory.h"
#include "../session_fixture.h"

using namespace cad;
using namespace cad::testing;

namespace {

class TrimExtend : public SessionTest {
 protected:
  // Adds a line at z 0 straight to the document and returns its id, so tests can pick it by
  // position later.
  EntityId line(double x0, double y0, double x1, double y1) {
    return drawing.doc().add_entity(make::line({x0, y0, 0}, {x1, y1, 0}));
  }
  // Keeps the answer in state_ so the pointer into it stays valid while the message is read; with
  // no active command, or a state without a prompt, the result is an empty string.
  std::string prompt() {
    state_ = session.command_state();
    const auto* active = std::get_if<ActiveCommand>(&state_);
    return active && active->state.prompt ? active->state.prompt->message : std::string();
  }
  // Copies every record in document order, so comparing two snapshots with == catches any changed,
  // added or removed entity.
  std::vector<EntityRecord> snapshot() {
    std::vector<EntityRecord> all;
    for (const EntityRecord* e : drawing.doc().ordered_entities()) all.push_back(*e);
    return all;
  }
  // Keeps only Line entities, in document order, so an index counts lines alone.
  std::vector<Line> lines() {
    std::vector<Line> all;
    for (const EntityRecord* e : drawing.doc().ordered_entities())
      if (const auto* l = entity_if<Line>(*e)) all.push_back(*l);
    return all;
  }
  CommandAnswer state_;
};

}  // namespace

TEST_F(TrimExtend, TrimCutsThePickedPieceAndUndoPutsItBack) {
  line(5, -1, 5, 1);
  line(0, 0, 10, 0);
  const auto before = snapshot();
  begin("TRIM");
  EXPECT_EQ(prompt(), "选择剪切边界 (点击选择, 右键结束) [Edge(E)/Fence(F)]: Edge=无");
  type("e");
  EXPECT_EQ(prompt(), "选择剪切边界 (点击选择, 右键结束) [Edge(E)/Fence(F)]: Edge=延伸");
  // The shown prompt lists Fence(F), yet TRIM answers a typed F here as Ignored.
  EXPECT_EQ(std::get<CommandResult>(type("F")).outcome.kind, StepOutcome::Kind::Ignored);
  // The click on the short vertical line picks it as the cutting edge, and the right click ends
  // boundary choice.
  click(5, 0.5);
  session.right_click(0, 0);
  EXPECT_EQ(prompt(), "选择要修剪的对象 (点击被剪对象, 右键结束): ");
  // (8, 0) lies right of the edge at x 5, so that part of the long line goes and (0,0)-(5,0)
  // stays; the count is still two.
  click(8, 0);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1].end.x, 5);
  const auto result = std::get<CommandResult>(session.right_click(0, 0));
  EXPECT_EQ(result.status, CommandStatus::Completed);
  // The pick's step: the removal, then the pieces added.
  while (drawing.history().can_undo()) drawing.undo();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(TrimExtend, WithNoEdgeChosenEveryEntityCutsThePickedOne) {
  line(5, -1, 5, 1);
  line(0, 0, 10, 0);
  begin("TRIM");
  // A right click with no boundary picked makes every entity an edge.
  session.right_click(0, 0);
  click(5, 0.8);  // the short line, cut by the long one
  const auto all = lines();
  ASSERT_EQ(all.size(), 2u);
  // The click at y 0.8 was above the crossing at y 0, so the kept piece runs from y -1 up to 0.
  EXPECT_EQ(all[1].start.y, -1);
  EXPECT_EQ(all[1].end.y, 0);
}

TEST_F(TrimExtend, ExtendTakesTheEndNearerTheClickAndAFence) {
  line(10, -1, 10, 1);
  line(-10, -1, -10, 1);
  const EntityId target = line(0, 0, 4, 0);
  begin("EXTEND");
  EXPECT_EQ(prompt(), "选择边界对象 (点击选择, 右键结束) [Edge(E)/Fence(F)]: Edge=无");
  // The fence (8,0.5)-(12,0.5) crosses only the line at x 10, so that line alone becomes a
  // boundary.
  type("F");
  EXPECT_EQ(prompt(), "指定 Fence 第一点: ");
  click(8, 0.5);
  EXPECT_EQ(prompt(), "指定 Fence 第二点: ");
  click(12, 0.5);
  session.right_click(0, 0);
  EXPECT_EQ(prompt(), "选择要延伸的对象 (点击靠近要延伸的一端): ");
  // x 3.5 is nearer the end at x 4 than the start at x 0, so that end moves to the boundary at x
  // 10.
  click(3.5, 0);
  const Line& extended = entity_as<Line>(*drawing.doc().get_entity(target));
  EXPECT_EQ(extended.end.x, 10);
  EXPECT_EQ(extended.start.x, 0) << "only the fenced boundary counts";
}
