// The selection phase every editing command shares, driven through a small
// command of this test's own: picks and windows gather entities in click
// order, Enter, "done" or a right click move on, a right click with nothing
// chosen cancels (or is ignored where the command says so), and a
// preselection skips the phase.
#include "modify/select_then_points.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {

// Picks a base point after the selection, then finishes.
class BasePointCommand final : public modify::SelectThenPointsCommand {
 public:
  // The flag is what right_click_cancels_empty_selection reports, so one class can stand for both
  // kinds of command.
  explicit BasePointCommand(std::string name = "NUDGE", bool cancel_on_empty_right_click = true)
      : SelectThenPointsCommand(std::move(name)), cancels_(cancel_on_empty_right_click) {}

  // base, value and used record what the later phases received, so tests can read them after
  // driving the command.
  std::optional<Point2D> base;
  std::optional<double> value;
  std::vector<EntityId> used;

  // There is no preview until a cursor position is known and the selection phase is over; after
  // that, a line runs from the origin to the cursor.
  std::optional<PreviewRecord> preview_geometry() const override {
    if (!cursor() || selecting()) return std::nullopt;
    return PreviewRecord{{{0, 0}, *cursor()}, false, PreviewType::Line};
  }

 protected:
  bool right_click_cancels_empty_selection() const override { return cancels_; }
  CommandPrompt point_prompt() const override { return {command_name() + ": 指定基点: ", {}, true, false, true}; }
  // Stores the point and a copy of the gathered ids, then completes, so a single point finishes
  // the command with a count of the objects.
  StepOutcome take_point(Point2D point, Document&) override {
    base = point;
    used = selected();
    complete();
    return StepOutcome::notice(command_name() + " 完成: " + std::to_string(used.size()) + " 个对象");
  }
  // A typed value is stored and the command keeps running without completing.
  StepOutcome take_value(double v, Document&) override {
    value = v;
    return StepOutcome::proceed();
  }

 private:
  bool cancels_;
};

// Each test gets its own empty Document; the helpers return only the outcome kind.
class SelectThenPoints : public ::testing::Test {
 protected:
  // A horizontal line from x 0 to x 10 at height y.
  EntityId line_at(double y) { return doc.add_entity(make::line({0, y, 0}, {10, y, 0})); }
  // value() throws std::bad_optional_access when the command shows no prompt, so call this only on
  // a live command.
  std::string prompt(const InteractiveCommand& c) { return c.current_prompt().value().message; }
  StepOutcome::Kind click(InteractiveCommand& c, Point2D p) { return c.handle_input(CommandInput::at(p), doc).kind; }
  StepOutcome::Kind right_click(InteractiveCommand& c) {
    return c.handle_input(CommandInput::right_click({0, 0}), doc).kind;
  }

  Document doc;
};

}  // namespace

// high is hit first at y 100.5 and low second, so used must come out as {high, low}. The status
// goes from Active to Running on the first input.
TEST_F(SelectThenPoints, PicksGatherInClickOrderWithoutDuplicates) {
  const EntityId low = line_at(0), high = line_at(100);
  BasePointCommand c;
  EXPECT_EQ(prompt(c), "NUDGE: 选择对象（点击添加，右键/Enter 确认）: ");
  EXPECT_EQ(c.command_status(), CommandStatus::Active);
  EXPECT_EQ(click(c, {5, 100.5}), StepOutcome::Kind::Continue);
  EXPECT_EQ(c.command_status(), CommandStatus::Running);
  EXPECT_EQ(click(c, {5, 0.5}), StepOutcome::Kind::Continue);
  EXPECT_EQ(click(c, {5, 100}), StepOutcome::Kind::Continue) << "picked again: kept once";
  // y 50 is 50 away from both lines: the miss is reported as a Notice and the selection is kept.
  EXPECT_EQ(click(c, {5, 50}), StepOutcome::Kind::Notice) << "a miss says so and the command goes on";
  EXPECT_EQ(prompt(c), "NUDGE: 已选 2 个（右键/Enter 指定基点）: ");

  // Enter with something chosen ends the selection and moves on to the point phase.
  EXPECT_EQ(c.handle_text("", doc).kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(prompt(c), "NUDGE: 指定基点: ");
  const StepOutcome done = c.handle_input(CommandInput::at({1, 2}), doc);
  EXPECT_EQ(done.kind, StepOutcome::Kind::Notice);
  EXPECT_EQ(done.message, "NUDGE 完成: 2 个对象");
  EXPECT_EQ(c.used, (std::vector<EntityId>{high, low}));
  EXPECT_EQ(c.command_status(), CommandStatus::Completed);
  EXPECT_FALSE(c.current_prompt());
  // After complete() every input is Ignored.
  EXPECT_EQ(click(c, {1, 2}), StepOutcome::Kind::Ignored) << "a finished command takes nothing";
}

TEST_F(SelectThenPoints, WaysToEndTheSelection) {
  struct Case {
    const char* name;
    std::function<StepOutcome::Kind(InteractiveCommand&, Document&)> end;
  };
  // Each case ends a one-pick selection in its own way; "DONE" shows the word is matched without
  // regard to case.
  const Case cases[] = {
      {"Enter", [](InteractiveCommand& c, Document& d) { return c.handle_text("", d).kind; }},
      {"done", [](InteractiveCommand& c, Document& d) { return c.handle_text("done", d).kind; }},
      {"DONE", [](InteractiveCommand& c, Document& d) { return c.handle_text("DONE", d).kind; }},
      {"right click",
       [](InteractiveCommand& c, Document& d) {
         return c.handle_input(CommandInput::right_click({0, 0}), d).kind;
       }},
  };
  line_at(0);
  // A fresh command per case, so no state carries over from one way to the next.
  for (const Case& end : cases) {
    SCOPED_TRACE(end.name);
    BasePointCommand c;
    click(c, {5, 0});
    EXPECT_EQ(end.end(c, doc), StepOutcome::Kind::Continue);
    EXPECT_FALSE(c.selecting());
    EXPECT_EQ(c.command_status(), CommandStatus::Running);
  }
  BasePointCommand other;
  click(other, {5, 0});
  EXPECT_EQ(other.handle_text("yes", doc).kind, StepOutcome::Kind::Ignored) << "no other word ends it";
  EXPECT_TRUE(other.selecting());
}

TEST_F(SelectThenPoints, NothingSelected) {
  BasePointCommand c;
  // Enter with an empty selection is Ignored, while a right click cancels under the default flag.
  EXPECT_EQ(c.handle_text("", doc).kind, StepOutcome::Kind::Ignored) << "Enter with nothing chosen";
  EXPECT_TRUE(c.selecting());
  EXPECT_EQ(right_click(c), StepOutcome::Kind::Cancelled);
  EXPECT_EQ(c.command_status(), CommandStatus::Cancelled);

  // With the flag off, an empty right click is Ignored and the selection prompt stays.
  BasePointCommand move_like("MOVE", /*cancel_on_empty_right_click=*/false);
  EXPECT_EQ(right_click(move_like), StepOutcome::Kind::Ignored);
  EXPECT_FALSE(is_finished(move_like.command_status()));
  EXPECT_EQ(prompt(move_like), "MOVE: 选择对象（点击添加，右键/Enter 确认）: ");
}

// Once the selection is over, a right click cancels even when the flag says not to.
TEST_F(SelectThenPoints, RightClickAfterTheSelectionCancels) {
  line_at(0);
  BasePointCommand c("MOVE", false);
  click(c, {5, 0});
  right_click(c);
  ASSERT_FALSE(c.selecting());
  EXPECT_EQ(right_click(c), StepOutcome::Kind::Cancelled);
  EXPECT_EQ(c.command_status(), CommandStatus::Cancelled);
}

// The click takes b at y 20 first. The window then holds a and b: b is not added twice and a is
// appended, giving {b, a}. The line at y 500 lies outside the window.
TEST_F(SelectThenPoints, WindowsAppendWhatTheyHold) {
  const EntityId a = line_at(0), b = line_at(20), outside = line_at(500);
  (void)outside;
  BasePointCommand c;
  click(c, {5, 20});
  EXPECT_EQ(c.handle_window_select(-1, -1, 11, 21, false, doc).kind, StepOutcome::Kind::Continue);
  c.handle_text("", doc);
  c.handle_input(CommandInput::at({0, 0}), doc);
  EXPECT_EQ(c.used, (std::vector<EntityId>{b, a}));

  // After the selection phase a window is Ignored.
  BasePointCommand later;
  click(later, {5, 0});
  later.handle_text("", doc);
  EXPECT_EQ(later.handle_window_select(-1, -1, 11, 21, false, doc).kind, StepOutcome::Kind::Ignored)
      << "windows belong to the selection phase";
}

// The ids are random and not in doc: use_preselection only parses them.
TEST_F(SelectThenPoints, PreselectionSkipsTheSelectionPhase) {
  const EntityId a = Uuid::random_v4(), b = Uuid::random_v4();
  BasePointCommand c;
  // Text without the "sel:" lead is refused, and so is one with no parseable id; both leave the
  // command selecting.
  EXPECT_FALSE(c.use_preselection("0,0")) << "only a selection is taken";
  EXPECT_FALSE(c.use_preselection("sel:not-an-id"));
  EXPECT_TRUE(c.selecting());
  // Pieces split on commas: "junk" is skipped and the repeated a is kept once, so {a, b} is passed
  // on in order.
  EXPECT_TRUE(c.use_preselection("sel:" + a.to_string() + ",junk," + b.to_string() + "," + a.to_string()));
  EXPECT_FALSE(c.selecting());
  EXPECT_EQ(prompt(c), "NUDGE: 指定基点: ");
  EXPECT_EQ(c.command_status(), CommandStatus::Active) << "no input taken yet";
  c.handle_input(CommandInput::at({0, 0}), doc);
  EXPECT_EQ(c.used, (std::vector<EntityId>{a, b}));
}

// While selecting, moves and values are Ignored; afterwards a move feeds the preview's end point,
// a value reaches take_value, and a cancel input ends the command.
TEST_F(SelectThenPoints, MovesAndValuesReachTheLaterPhases) {
  line_at(0);
  BasePointCommand c;
  EXPECT_EQ(c.handle_input(CommandInput::move({3, 3}), doc).kind, StepOutcome::Kind::Ignored)
      << "no rubber band while selecting";
  EXPECT_EQ(c.handle_value(2, doc).kind, StepOutcome::Kind::Ignored);
  click(c, {5, 0});
  c.handle_text("", doc);
  EXPECT_EQ(c.handle_input(CommandInput::move({3, 4}), doc).kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(c.preview_geometry()->points.back(), (Point2D{3, 4}));
  EXPECT_EQ(c.handle_value(2.5, doc).kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(c.value, 2.5);
  EXPECT_EQ(c.handle_input(CommandInput::cancel(), doc).kind, StepOutcome::Kind::Cancelled);
  EXPECT_EQ(c.command_status(), CommandStatus::Cancelled);
}
