// Every input call that changes the drawing is recorded from the document's
// change journal: changes to existing entities, then additions, as one
// undo step that raise the data version and mark the entities for the
// display, whatever the command did and whether or not it says so.
#include "session_fixture.h"

#include "cad/core/entity_factory.h"

using namespace cad;
using cad::testing::ScriptedCommand;
using cad::testing::SessionTest;

namespace {

class StepRecording : public SessionTest {
 protected:
  EntityId existing_line() {
    return drawing.doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  }
  std::size_t undo_steps() { return drawing.history().undo_stack().size(); }
};

}  // namespace

TEST_F(StepRecording, ASegmentIsOneUndoStepOfAdditions) {
  begin("LINE");
  const auto version = drawing.data_version();
  click(0, 0);
  EXPECT_EQ(drawing.data_version(), version);  // nothing changed yet
  EXPECT_EQ(undo_steps(), 0u);

  drawing.take_display_changes();
  const EntityId id = *cad::testing::created_id(click(5, 0));
  EXPECT_EQ(drawing.data_version(), version + 1);
  ASSERT_EQ(undo_steps(), 1u);
  EXPECT_TRUE(std::holds_alternative<undo_op::EntityAdded>(drawing.history().undo_stack().back().ops.at(0)));
  EXPECT_TRUE(drawing.dirty().count(id));

  drawing.undo();
  EXPECT_EQ(drawing.doc().get_entity(id), nullptr);
}

TEST_F(StepRecording, ChangesAndAdditionsAreOneStepWithoutAnySnapshot) {
  // A command that edits an existing entity and adds two more in one click,
  // handing the framework nothing but its outcome.
  const EntityId old = existing_line();
  std::vector<EntityId> added;
  scripted_for["TRIM"] = [&](ScriptedCommand& c) {
    c.name = "TRIM";
    c.on_input = [&](const CommandInput& input, Document& doc) {
      if (input.kind != CommandInput::Kind::Point) return StepOutcome::ignored();
      Line trimmed = entity_as<Line>(*doc.get_entity(old));
      trimmed.end.x = 0.5;
      doc.replace_entity(old, trimmed);
      doc.reindex_entity(old);
      added.push_back(doc.add_entity(make::line({2, 0, 0}, {3, 0, 0})));
      added.push_back(doc.add_entity(make::line({4, 0, 0}, {5, 0, 0})));
      return StepOutcome::proceed();
    };
  };
  begin("TRIM");
  drawing.take_display_changes();
  const auto version = drawing.data_version();
  click(0.7, 0);

  EXPECT_EQ(drawing.data_version(), version + 1);
  ASSERT_EQ(undo_steps(), 1u);
  const auto& steps = drawing.history().undo_stack();
  ASSERT_EQ(steps[0].ops.size(), 3u);  // the change first, then every addition
  EXPECT_TRUE(std::holds_alternative<undo_op::EntityModified>(steps[0].ops[0]));
  for (const EntityId& id : {old, added[0], added[1]}) EXPECT_TRUE(drawing.dirty().count(id));

  // One undo brings back the drawing before the click, never a state between.
  drawing.undo();
  EXPECT_EQ(drawing.doc().entity_count(), 1u);
  EXPECT_DOUBLE_EQ(entity_as<Line>(*drawing.doc().get_entity(old)).end.x, 1.0);
  EXPECT_FALSE(drawing.history().can_undo());
}

TEST_F(StepRecording, RemovalsOnEnterAndRightClickAreRecorded) {
  const EntityId a = existing_line(), b = existing_line();
  scripted_for["ERASE"] = [&](ScriptedCommand& c) {
    c.name = "ERASE";
    c.on_text = [&c, a](std::string_view, Document& doc) {
      doc.remove_entity(a);
      c.status = CommandStatus::Completed;
      return StepOutcome::notice("erased");
    };
    c.on_input = [&c, b](const CommandInput&, Document& doc) {
      doc.remove_entity(b);
      c.status = CommandStatus::Completed;
      return StepOutcome::notice("erased");
    };
  };
  begin("ERASE");
  type("");
  begin("ERASE");
  session.right_click(0, 0);
  ASSERT_EQ(undo_steps(), 2u);
  for (const auto& step : drawing.history().undo_stack())
    EXPECT_TRUE(std::holds_alternative<undo_op::EntityRemoved>(step.ops.at(0)));
  drawing.undo();
  drawing.undo();
  EXPECT_EQ(drawing.doc().entity_count(), 2u);
}

TEST_F(StepRecording, PointerMovesAndIgnoredInputRecordNothing) {
  begin("CIRCLE");
  click(0, 0);
  const auto version = drawing.data_version();
  move(3, 4);
  move(5, 5);
  type("");          // CIRCLE ignores Enter
  session.right_click(1, 1);
  type("abc");
  EXPECT_EQ(drawing.data_version(), version);
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(StepRecording, EnterThatChangesAVariableIsAStepWithAFullResync) {
  // A variable the display reads changed: no entity id tells the display
  // what to redraw, so it takes the whole list.
  scripted_for["LTSCALE"] = [](ScriptedCommand& c) {
    c.name = "LTSCALE";
    c.on_text = [&c](std::string_view, Document& doc) {
      doc.change_sysvars().set_real("LTSCALE", 2.0);
      c.status = CommandStatus::Completed;
      return StepOutcome::notice("LTSCALE = 2");
    };
  };
  begin("LTSCALE");
  drawing.take_display_changes();
  const auto version = drawing.data_version();
  type("");
  EXPECT_EQ(drawing.data_version(), version + 1);
  EXPECT_TRUE(drawing.full_resync());
  EXPECT_EQ(undo_steps(), 1u);
}

TEST_F(StepRecording, StepsThatFinishACommandWithoutAChangeKeepTheVersion) {
  // Enter, a right click or a notice that ends a command changed nothing the
  // journal saw: the display keeps its list.
  scripted_for["ASK"] = [](ScriptedCommand& c) {
    c.name = "ASK";
    c.on_text = [&c](std::string_view, Document&) {
      c.status = CommandStatus::Completed;
      return StepOutcome::notice("nothing to change");
    };
    c.on_input = [&c](const CommandInput& input, Document&) {
      if (input.kind != CommandInput::Kind::RightClick) return StepOutcome::ignored();
      c.status = CommandStatus::Completed;
      return StepOutcome::notice("nothing to change");
    };
  };
  existing_line();
  drawing.take_display_changes();
  const auto version = drawing.data_version();
  begin("ASK");
  type("");
  begin("ASK");
  session.right_click(1, 1);
  begin("ASK");
  session.cancel_command();
  EXPECT_EQ(drawing.data_version(), version);
  EXPECT_FALSE(drawing.full_resync());
  EXPECT_TRUE(drawing.dirty().empty());
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(StepRecording, ScriptedDrawingIsOneUndoStep) {
  session.execute_command("LINE", std::vector<double>{0, 0, 1, 1});
  session.execute_command_string("CIRCLE 0 0 3");
  EXPECT_EQ(undo_steps(), 2u);
  drawing.undo();
  drawing.undo();
  EXPECT_EQ(drawing.doc().entity_count(), 0u);
}
