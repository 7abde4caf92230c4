// OVERKILL through the session: its prompts and tolerance answers, the clean-up
// of the whole drawing or of the picks, and one undo step for all it removed.
#include <gtest/gtest.h>

#include "../session_fixture.h"

namespace cad::testing {
namespace {

// Fixture for OVERKILL tests; adds a check on whether an entity is still in the session's document
// after the command has run.
class OverkillTest : public EditCommandTest {
 protected:
  // get_entity returns nullptr for an id the document no longer holds, so this is false once
  // OVERKILL has deleted that entity.
  bool exists(const EntityId& id) const { return drawing.doc().get_entity(id) != nullptr; }
};

TEST_F(OverkillTest, ToleranceAnswers) {
  line(0, 0, 10, 0);
  begin("OVERKILL");
  // The prompt shows the current tolerance with four decimals; it starts at 0.0001.
  EXPECT_EQ(prompt(), "OVERKILL: 选择对象或 [容差(T)]（回车=全部，容差=0.0001）:");
  struct Step {
    std::string text;
    std::string message;
    std::string prompt_after;
  };
  // The table runs in order against one active command: each typed text, the message it must
  // answer and the prompt that must follow. "t" or the word 容差 opens the tolerance input. Words,
  // overflowing "1e999" and an empty answer are refused as non-numeric, and a negative value is
  // refused too. All of these keep asking. "0.25" is taken and the prompt shows 0.2500.
  const Step steps[] = {
      {"what", "无效输入（回车执行 / T=容差）", "OVERKILL: 选择对象或 [容差(T)]（回车=全部，容差=0.0001）:"},
      {"t", "", "指定容差:"},
      {"abc", "请输入数值容差", "指定容差:"},
      {"-0.5", "容差不能为负", "指定容差:"},
      {"1e999", "请输入数值容差", "指定容差:"},
      {"", "请输入数值容差", "指定容差:"},
      {"0.25", "容差已设为 0.25", "OVERKILL: 选择对象或 [容差(T)]（回车=全部，容差=0.2500）:"},
      {"容差", "", "指定容差:"},
      {"0", "容差已设为 0", "OVERKILL: 选择对象或 [容差(T)]（回车=全部，容差=0.0000）:"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(message(type(step.text)), step.message) << step.text;
    EXPECT_EQ(prompt(), step.prompt_after) << step.text;
  }
  // Answering prompts alone neither removes anything nor leaves an undo step.
  EXPECT_EQ(drawing.doc().entity_count(), 1u);
  EXPECT_FALSE(drawing.history().can_undo());
}

TEST_F(OverkillTest, EnterCleansTheWholeDrawingInOneUndoStep) {
  // copy is the same segment as first with its ends swapped. piece (x 20 to 22) lies inside whole
  // (x 15 to 30). circle_copy's centre is 0.00005 away, under the 0.0001 tolerance.
  const EntityId first = line(0, 0, 10, 0);
  const EntityId copy = line(10, 0, 0, 0);
  const EntityId piece = line(20, 5, 22, 5);
  const EntityId whole = line(15, 5, 30, 5);
  const EntityId circle = add(make::circle({50, 50, 0}, 3));
  const EntityId circle_copy = add(make::circle({50.00005, 50, 0}, 3));
  const EntityId arc = add(make::arc({50, 50, 0}, 3, 0, 1));
  const EntityId arc_copy = add(make::arc({50, 50, 0}, 3, 0, 1));
  const auto before = snapshot();
  begin("OVERKILL");
  const CommandAnswer done = type("");
  EXPECT_EQ(status(done), CommandStatus::Completed);
  for (const EntityId& kept : {first, whole, circle, arc, arc_copy}) EXPECT_TRUE(exists(kept));
  for (const EntityId& gone : {copy, piece, circle_copy}) EXPECT_FALSE(exists(gone));
  // A single undo brings back all three removed entities, and no further step is left.
  drawing.undo();
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(drawing.history().can_undo());
}

TEST_F(OverkillTest, RightClickCleansThePicksOnly) {
  const EntityId a = line(0, 0, 10, 0);
  const EntityId b = line(0, 0, 10, 0);
  const EntityId c = line(0, 20, 10, 20);
  const EntityId d = line(0, 20, 10, 20);
  begin("OVERKILL");
  click(5, 20);
  click(5, 20);  // the same entity twice counts once
  EXPECT_EQ(prompt(), "OVERKILL: 已选 1（回车执行 / T=容差）:");
  // A right click with picks runs the clean-up on the picks and ends the command.
  session.right_click(0, 0);
  EXPECT_EQ(session.active_command(), nullptr);
  // The pick hit one of the two upper lines: nothing to compare it with.
  for (const EntityId& kept : {a, b, c, d}) EXPECT_TRUE(exists(kept));

  // A preselection skips picking: a and b duplicate each other and b goes, while d, a copy of c,
  // stays because d is not among the picks.
  selection.ids = {a, b, c};
  begin("OVERKILL");
  EXPECT_EQ(prompt(), "OVERKILL: 已选 3（回车执行 / T=容差）:");
  type("");
  EXPECT_TRUE(exists(a));
  EXPECT_FALSE(exists(b));
  EXPECT_TRUE(exists(c));
  EXPECT_TRUE(exists(d));
}

// A right click with nothing picked falls back to the whole drawing, so the two equal lines become
// one.
TEST_F(OverkillTest, RightClickWithoutPicksTakesEverything) {
  line(0, 0, 10, 0);
  line(0, 0, 10, 0);
  begin("OVERKILL");
  session.right_click(100, 100);
  EXPECT_EQ(drawing.doc().entity_count(), 1u);
}

// Enter on an empty drawing answers that there are no objects and ends the command.
TEST_F(OverkillTest, EmptyDrawing) {
  begin("OVERKILL");
  EXPECT_EQ(message(type("")), "OVERKILL: 无对象");
  EXPECT_EQ(session.active_command(), nullptr);
}

}  // namespace
}  // namespace cad::testing
