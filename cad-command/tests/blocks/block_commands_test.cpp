// BLOCK, INSERT, ATTDEF, BEDIT and DYNBLOCK driven through the session: what
// each makes of good and bad input, what it changes, and how undo and the
// display see it.
#include <gtest/gtest.h>

#include <algorithm>

#include "../session_fixture.h"
#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"
#include "cad/core/recorded_step.h"

namespace cad::testing {
namespace {

// Fixture for the block tests. It adds lookups on the live document and scripted inputs on top of
// EditCommandTest. door_line is set only by door_with_reference, so a test that reads it must call
// that first.
class BlockCommandsTest : public EditCommandTest {
 protected:
  // Finds a definition by its exact name in the current document and answers null when there is
  // none. Tests use the null to prove that a block was never made or was undone.
  const BlockDefinition* block(const std::string& name) { return drawing.doc().blocks().definitions.find(name); }
  const EntityRecord* entity(const EntityId& id) { return drawing.doc().get_entity(id); }
  // Membership is asked of the document, not of one definition, so it holds for whichever block
  // has the entity now.
  bool member(const EntityId& id) { return drawing.doc().is_block_member(id); }

  // A block "door" of one line from (0,0) to (10,0) and a reference to it at
  // the origin; answers the reference.
  EntityId door_with_reference() {
    // The line is drawn first so that define_block can take it as a member. The check is EXPECT,
    // not ASSERT, so a failed definition still goes on to place the reference.
    door_line = line(0, 0, 10, 0);
    EXPECT_TRUE(define_block(drawing.doc(), "door", {door_line}).ok);
    // The reference sits at the origin with no attributes, so a later click at (0,0) picks it.
    return add(make::block_reference("door", {0, 0, 0}, {}));
  }

  // The cancel input itself, handed to the active command inside a recorded
  // step as the session's cancel_command does, to read the command's answer
  // (cancel_command answers only "cancelled").
  StepOutcome send_cancel() {
    // The step is opened before the input and committed after it. Whatever the command changes in
    // answer to cancel is then recorded the same way a session step would be.
    RecordedStep step(drawing);
    // The session hands out the active command read-only, hence the cast. A command must be active
    // when this runs.
    auto* command = const_cast<InteractiveCommand*>(session.active_command());
    const StepOutcome outcome = command->handle_input(CommandInput::cancel(), drawing.doc());
    step.commit();
    return outcome;
  }

  // BEDIT on the door's reference: a line drawn into the block from (0,60)
  // to (10,60), then the member at (x,y) moved 5 units up.
  void edit_door(double x, double y) {
    // The click at (0,0) picks the door's reference and opens the editor on "door".
    begin("BEDIT");
    click(0, 0);
    type("LINE");
    click(0, 60);
    click(10, 60);
    // "M" switches the editor to move. The next two clicks pick the member near (x,y) and its
    // target, so (x,y) must lie on a member.
    type("M");
    click(x, y);
    click(x, y + 5);
  }

  EntityId door_line;
};

// --- BLOCK -------------------------------------------------------------------

TEST_F(BlockCommandsTest, BlockDefinesAndPlacesAReferenceAtTheBasePoint) {
  const EntityId a = line(0, 0, 10, 0);
  const EntityId b = line(0, 5, 10, 5);
  begin("BLOCK");
  EXPECT_EQ(prompt(), "Specify base point for block:");
  click(5, 5);
  EXPECT_EQ(prompt(), "Select entities for block definition:");
  click(5, 0);
  click(5, 5);
  click(5, 5);  // the same line twice counts once (nothing else is there)
  // Display changes made so far are taken here, so the full_resync check sees only what the right
  // click caused.
  drawing.take_display_changes();
  // The right click ends selection and defines the block in the same answer.
  const CommandAnswer defined = session.right_click(0, 0);
  EXPECT_EQ(kind(defined), StepOutcome::Kind::Created);
  EXPECT_EQ(status(defined), CommandStatus::Completed);

  // No name is asked for, so the first block is "UnnamedBlock". Its members keep the order in
  // which they were picked: a, then b.
  const BlockDefinition* made = block("UnnamedBlock");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->members, (std::vector<EntityId>{a, b}));
  EXPECT_EQ(made->base_point, (Point3D{5, 5, 0}));
  EXPECT_TRUE(member(a) && member(b));
  // The reference is placed at the base point, with unit scale and no rotation.
  const auto& reference = entity_as<BlockEntity>(created(defined));
  EXPECT_EQ(reference.name, "UnnamedBlock");
  EXPECT_EQ(reference.insert_point, (Point3D{5, 5, 0}));
  EXPECT_EQ(reference.scale_x, 1.0);
  EXPECT_EQ(reference.rotation, 0.0);
  EXPECT_TRUE(drawing.full_resync()) << "a new definition redraws everything";
  EXPECT_EQ(drawing.history().undo_stack().size(), 1u) << "the block and its reference are one step";
}

// Each later unnamed block takes a numeric suffix: UnnamedBlock, then UnnamedBlock1. last_made
// follows the newest name.
TEST_F(BlockCommandsTest, EachBlockIsABlockOfItsOwn) {
  const EntityId a = line(0, 0, 10, 0);
  begin("BLOCK");
  click(0, 0);
  click(5, 0);
  session.right_click(0, 0);
  const EntityId b = line(0, 50, 10, 50);
  begin("BLOCK");
  click(0, 50);
  click(5, 50);
  session.right_click(0, 0);
  ASSERT_NE(block("UnnamedBlock1"), nullptr);
  EXPECT_EQ(block("UnnamedBlock")->members, std::vector<EntityId>{a}) << "the first block keeps its entity";
  EXPECT_EQ(block("UnnamedBlock1")->members, std::vector<EntityId>{b});
  // Entities taken into a block stay in the document; only their membership changes.
  EXPECT_NE(entity(a), nullptr);
  EXPECT_EQ(drawing.doc().blocks().last_made, "UnnamedBlock1");
}

TEST_F(BlockCommandsTest, BlockTakesOnlyShownEntitiesOfTheCurrentSpaceOutsideDefinitions) {
  // The door's line (0,0)-(10,0) is a member now; its reference, which
  // draws that line and could be chosen by it, stands far away.
  const EntityId door = door_with_reference();
  // The reference is moved to y=-100 so that a click on its member's line at y=0 cannot reach it
  // through the reference. replace_entity writes the edited copy back.
  BlockEntity moved = entity_as<BlockEntity>(*entity(door));
  moved.insert_point = {0, -100, 0};
  drawing.doc().replace_entity(door, moved);
  ASSERT_TRUE(create_layer(drawing.doc(), "OFF").ok);
  // change_layers gives write access to the layer table. Switching "OFF" off hides every entity on
  // that layer.
  drawing.doc().change_layers().find("OFF")->on = false;
  EntityRecord hidden = make::line({0, 20, 0}, {10, 20, 0});
  props(hidden).layer = drawing.doc().layers().find("OFF")->id;
  add(hidden);
  EntityRecord paper = make::line({0, 30, 0}, {10, 30, 0});
  // Paper space 1 lies outside the current model space, so BLOCK must pass this line over.
  props(paper).space = Space::paper(1);
  add(paper);

  begin("BLOCK");
  click(0, 0);
  // Each barred click answers a Notice and the command keeps asking. The three lines are barred as
  // a member, as hidden, and as in paper space.
  for (const double y : {0.0, 20.0, 30.0}) EXPECT_EQ(kind(click(5, y)), StepOutcome::Kind::Notice) << y;
  EXPECT_EQ(kind(click(50, 50)), StepOutcome::Kind::Notice) << "a click on nothing";
  // A right click with nothing chosen cancels the command instead of making an empty block.
  const CommandAnswer nothing = session.right_click(0, 0);
  EXPECT_EQ(status(nothing), CommandStatus::Cancelled);
  EXPECT_EQ(block("UnnamedBlock"), nullptr);
}

// The block and its reference were made as one step. Undoing that step removes both and frees the
// line from membership.
TEST_F(BlockCommandsTest, BlockIsUndoneWhole) {
  const EntityId a = line(0, 0, 10, 0);
  begin("BLOCK");
  click(0, 0);
  click(5, 0);
  session.right_click(0, 0);
  undo_everything();
  EXPECT_EQ(block("UnnamedBlock"), nullptr);
  EXPECT_FALSE(member(a));
  EXPECT_EQ(all_of<BlockEntity>().size(), 0u);
  // The line itself survives the undo; only its membership is taken back.
  EXPECT_EQ(all_of<Line>().size(), 1u);
}

// --- ATTDEF and INSERT ---------------------------------------------------------

TEST_F(BlockCommandsTest, AttdefMakesADefinitionFromThreeTexts) {
  // Clicks are ignored at the tag prompt. An empty tag fails but leaves the command asking, so the
  // next text is still taken as the tag.
  begin("ATTDEF");
  EXPECT_EQ(prompt(), "输入属性标签 (TAG): ");
  EXPECT_EQ(kind(click(1, 1)), StepOutcome::Kind::Ignored);
  const CommandAnswer empty = type("");
  EXPECT_EQ(message(empty), "标签不能为空");
  EXPECT_EQ(kind(empty), StepOutcome::Kind::Failed);
  type("door_no");
  EXPECT_EQ(prompt(), "输入提示 (Prompt): ");
  type("Door number");
  EXPECT_EQ(prompt(), "输入默认值 (Default): ");
  const CommandAnswer made = type("D1");
  EXPECT_EQ(status(made), CommandStatus::Completed);
  const auto& definition = entity_as<AttDefEntity>(created(made));
  // The tag is stored upper-cased (door_no becomes DOOR_NO), while the prompt and default are kept
  // as typed.
  EXPECT_EQ(definition.tag, "DOOR_NO");
  EXPECT_EQ(definition.prompt, "Door number");
  EXPECT_EQ(definition.default_value, "D1");
  EXPECT_TRUE(props(created(made)).space.is_model());
  EXPECT_FALSE(member(*created_id(made))) << "shown in model space, in no block";
}

TEST_F(BlockCommandsTest, InsertAsksForEachAttributeValueWithItsDefault) {
  std::vector<EntityId> made;
  // Two attribute definitions are made in model space and their ids are written to made. The first
  // has a prompt and the default "value"; the second has no prompt and the default "R1".
  ASSERT_TRUE(define_attributes(drawing.doc(), "*Model_Space", {{"tag", "Prompt", "value"}, {"room", "", "R1"}}, &made).ok);
  line(0, 0, 10, 0);
  begin("BLOCK");
  click(0, 0);
  click(5, 0);
  click(1, 1);       // the first attribute definition sits at the origin
  click(0.5, -3.0);  // the second a line below it
  session.right_click(0, 0);
  ASSERT_TRUE(member(made[0]) && member(made[1]));
  // The step count is read before either INSERT. Two inserts and one undo later, it must be
  // exactly one higher, which shows each insert is a single step.
  const std::size_t steps = drawing.history().undo_stack().size();

  begin("INSERT");
  EXPECT_EQ(prompt(), "Specify insertion point:");
  EXPECT_EQ(kind(click(100, 50)), StepOutcome::Kind::Continue);
  // The prompt is the definition's prompt followed by its default in angle brackets.
  EXPECT_EQ(prompt(), "Prompt <value>: ");
  EXPECT_EQ(kind(click(1, 1)), StepOutcome::Kind::Ignored) << "a click answers no value";
  EXPECT_EQ(kind(type("10,5")), StepOutcome::Kind::Continue) << "a value that reads as a point is still the value";
  // With no prompt, the upper-cased tag is used, still followed by the default.
  EXPECT_EQ(prompt(), "ROOM <R1>: ") << "a definition without a prompt is asked by its tag";
  EXPECT_EQ(all_of<BlockEntity>().size(), 1u) << "nothing is placed before the last answer";
  // Empty text takes the default "R1". As it is the last answer, it also places the reference.
  const CommandAnswer placed = type("");
  EXPECT_EQ(status(placed), CommandStatus::Completed);
  const auto& reference = entity_as<BlockEntity>(created(placed));
  EXPECT_EQ(reference.name, "UnnamedBlock");
  EXPECT_EQ(reference.insert_point, (Point3D{100, 50, 0}));
  ASSERT_EQ(reference.attributes.size(), 2u);
  EXPECT_EQ(reference.attributes[0].tag, "TAG");
  EXPECT_EQ(reference.attributes[0].value, "10,5");
  // An attribute is placed at the insertion point plus its definition's offset from the base
  // point. The first definition sits at the base point (the origin), so it lands on (100,50).
  EXPECT_EQ(reference.attributes[0].position, (Point3D{100, 50, 0}));
  EXPECT_EQ(reference.attributes[1].tag, "ROOM");
  EXPECT_EQ(reference.attributes[1].value, "R1") << "Enter takes the default";
  // The second definition lies below the first, so its value lands 1.5 * 2.5 = 3.75 lower, at y =
  // 46.25.
  EXPECT_EQ(reference.attributes[1].position, (Point3D{100, 50 - 1.5 * 2.5, 0}));

  // The page sends Enter as a right click: it takes the default too, and
  // one undo takes the whole reference back.
  begin("INSERT");
  // Both right clicks answer the attribute prompts with their defaults, and the second one places
  // the reference.
  click(0, 100);
  session.right_click(0, 0);
  const CommandAnswer second = session.right_click(0, 0);
  EXPECT_EQ(entity_as<BlockEntity>(created(second)).attributes[0].value, "value");
  // Three references exist now: the one BLOCK placed and one from each INSERT.
  EXPECT_EQ(all_of<BlockEntity>().size(), 3u);
  drawing.undo();
  EXPECT_EQ(all_of<BlockEntity>().size(), 2u);
  EXPECT_EQ(drawing.history().undo_stack().size(), steps + 1);
}

TEST_F(BlockCommandsTest, InsertCancelledWhileAskingPlacesNothing) {
  // A single attribute definition, which the click at (0.5,0.5) below takes into the block.
  ASSERT_TRUE(define_attributes(drawing.doc(), "", {{"no", "Number", "1"}}).ok);
  begin("BLOCK");
  click(0, 0);
  click(0.5, 0.5);
  session.right_click(0, 0);
  begin("INSERT");
  click(50, 50);
  // Cancel comes while the attribute prompt is open. Only BLOCK's own reference remains, because
  // INSERT places nothing before its last answer.
  session.cancel_command();
  EXPECT_EQ(all_of<BlockEntity>().size(), 1u);
}

TEST_F(BlockCommandsTest, InsertFallsBackToAReferenceOfThatName) {
  // This reference names "UnnamedBlock", but no definition exists. INSERT therefore copies the
  // reference's own entity_ids.
  BlockEntity orphan = make::block_reference("UnnamedBlock", {0, 0, 0}, {});
  orphan.entity_ids = {line(0, 0, 1, 1)};
  add(orphan);
  begin("INSERT");
  const auto& copy = entity_as<BlockEntity>(created(click(20, 0)));
  EXPECT_EQ(copy.entity_ids, orphan.entity_ids);

  // After clear, neither a definition nor a reference of that name is left, so INSERT fails and
  // adds nothing.
  drawing.clear();
  begin("INSERT");
  const CommandAnswer none = click(0, 0);
  EXPECT_EQ(message(none), "Block definition not found");
  EXPECT_EQ(drawing.doc().entity_count(), 0u);
}

TEST_F(BlockCommandsTest, ANewDrawingForgetsTheLastBlock) {
  line(0, 0, 10, 0);
  begin("BLOCK");
  click(0, 0);
  click(5, 0);
  session.right_click(0, 0);
  begin("BLOCK");
  // The second line is drawn while BLOCK waits for its base point. The click at (5,9) then picks
  // it.
  line(0, 9, 10, 9);
  click(0, 0);
  click(5, 9);
  session.right_click(0, 0);
  begin("INSERT");
  // INSERT with no name given uses last_made, the newest block.
  EXPECT_EQ(entity_as<BlockEntity>(created(click(1, 1))).name, "UnnamedBlock1");
  drawing.clear();
  // clear resets last_made, so it tests false.
  EXPECT_FALSE(drawing.doc().blocks().last_made);
}

// --- BEDIT -----------------------------------------------------------------------

TEST_F(BlockCommandsTest, BeditRefusals) {
  // Each refusal below leaves BEDIT waiting for a pick, and none of them records a step.
  line(100, 100, 110, 100);
  add(make::block_reference("ghost", {50, 50, 0}, {}));
  begin("BEDIT");
  EXPECT_EQ(prompt(), "Select a block reference to edit:");
  EXPECT_EQ(message(click(-500, -500)), "No block reference found at that point.");
  EXPECT_EQ(message(click(105, 100)), "Selected entity is not a block reference");
  // A reference whose definition "ghost" does not exist is refused with the same text INSERT uses.
  EXPECT_EQ(message(click(50, 50)), "Block definition not found");
  EXPECT_EQ(message(session.right_click(0, 0)), "No block selected");
  EXPECT_EQ(drawing.history().undo_stack().size(), 0u);
}

TEST_F(BlockCommandsTest, BeditDrawsIntoTheDefinitionAndSaves) {
  door_with_reference();
  begin("BEDIT");
  click(0, 0);
  EXPECT_EQ(prompt(), "Block editor [door]: LINE/CIRCLE/PLINE/D/M or click (Right-click=Save, Escape=Cancel):");
  type("LINE");
  click(0, 20);
  EXPECT_EQ(prompt(), "Specify end point of line:");
  // The count is read between the two line clicks. The line is therefore recorded as its own step
  // when its end point arrives.
  const std::size_t steps = drawing.history().undo_stack().size();
  drawing.take_display_changes();
  click(10, 20);
  EXPECT_EQ(drawing.history().undo_stack().size(), steps + 1) << "one step for the line";
  EXPECT_TRUE(drawing.full_resync()) << "every reference shows the new member";
  EXPECT_EQ(message(type("CIRCLE")), "CIRCLE: click to specify center.");
  click(0, 40);
  EXPECT_EQ(prompt(), "Specify radius of circle:");
  // A click 3 units from the centre sets radius 3.
  click(3, 40);
  type("PLINE");
  click(20, 0);
  EXPECT_EQ(prompt(), "Specify next vertex or Right-click to close polyline:");
  click(30, 0);
  // Here the right click saves the editor. The polyline keeps its two vertices and stays open.
  const CommandAnswer saved = session.right_click(0, 0);
  EXPECT_EQ(message(saved), "BEDIT: saved changes to block definition 'door'. All existing INSERT references updated.");
  EXPECT_EQ(kind(saved), StepOutcome::Kind::Notice);
  EXPECT_EQ(status(saved), CommandStatus::Completed);

  const BlockDefinition* door = block("door");
  // The members follow the order they were added: the original line, the new line, the circle,
  // then the polyline. That is why indices 2 and 3 are used below.
  ASSERT_EQ(door->members.size(), 4u);
  for (const EntityId& id : door->members) EXPECT_TRUE(member(id));
  EXPECT_EQ(entity_as<Circle>(*entity(door->members[2])).radius, 3.0);
  const auto& outline = entity_as<Polyline>(*entity(door->members[3]));
  EXPECT_FALSE(outline.closed);
  EXPECT_EQ(outline.vertices.size(), 2u);
}

TEST_F(BlockCommandsTest, BeditDeletesAndMovesMembers) {
  door_with_reference();
  const EntityId second = line(0, 30, 10, 30);
  // Replaces the member list so that both lines belong to "door".
  ASSERT_TRUE(set_block_members(drawing.doc(), "door", {door_line, second}).ok);
  begin("BEDIT");
  click(0, 0);
  type("M");
  // A miss leaves the move waiting for a pick.
  EXPECT_EQ(message(click(500, 500)), "Move: no entity near click; try again.");
  EXPECT_EQ(message(click(5, 30)), "Move: now click target point.");
  // The move shifts the member by the offset from pick to target. (5,30) to (5,40) is (0,10), so
  // the start (0,30) becomes (0,40).
  EXPECT_EQ(message(click(5, 40)), "Moved entity in block definition 'door'.");
  EXPECT_EQ(entity_as<Line>(*entity(second)).start, (Point3D{0, 40, 0}));
  type("D");
  // Deleting removes the entity from the document, not only from the member list, as the null
  // checks at the end show.
  EXPECT_EQ(message(click(5, 0)), "Deleted entity from block definition 'door'.");
  // Still in delete mode, this click removes the moved line.
  click(5, 40);
  // With no members left, D answers at once instead of waiting for a pick.
  EXPECT_EQ(message(type("D")), "Block definition is empty, nothing to delete.");
  session.right_click(0, 0);
  EXPECT_TRUE(block("door")->members.empty());
  EXPECT_EQ(entity(door_line), nullptr);
  EXPECT_EQ(entity(second), nullptr);
}

TEST_F(BlockCommandsTest, BeditCancelRestoresTheDefinition) {
  door_with_reference();
  const EntityId second = line(0, 30, 10, 30);
  ASSERT_TRUE(set_block_members(drawing.doc(), "door", {door_line, second}).ok);
  // snapshot holds every entity record so the state after cancel can be compared whole.
  const std::vector<EntityRecord> before = snapshot();
  edit_door(5, 30);
  type("D");
  click(5, 0);
  ASSERT_EQ(entity(door_line), nullptr);

  // send_cancel is used instead of session.cancel_command so the command's own notice can be read.
  const StepOutcome cancelled = send_cancel();
  EXPECT_EQ(cancelled.kind, StepOutcome::Kind::Notice);
  EXPECT_EQ(cancelled.message, "BEDIT: cancelled — block definition 'door' restored to original state.");
  // Sent this way, the command stays active and reports Cancelled.
  EXPECT_EQ(session.active_command()->command_status(), CommandStatus::Cancelled);
  EXPECT_EQ(block("door")->members, (std::vector<EntityId>{door_line, second}));
  EXPECT_EQ(snapshot(), before) << "the drawn line is gone, the moved and deleted members are back";
  EXPECT_TRUE(member(door_line) && member(second));
}

TEST_F(BlockCommandsTest, EscapeInTheBlockEditorRestoresTheDefinitionAsOneStep) {
  door_with_reference();
  const std::vector<EntityRecord> before = snapshot();
  // The move at (5,0) shifts door_line. The definition now holds door_line and the drawn line.
  edit_door(5, 0);
  ASSERT_EQ(block("door")->members.size(), 2u);
  const std::size_t steps = drawing.history().undo_stack().size();
  drawing.take_display_changes();

  // The session's cancel answers a StatusAnswer and clears the active command.
  const CommandAnswer answer = session.cancel_command();
  ASSERT_TRUE(std::holds_alternative<StatusAnswer>(answer));
  EXPECT_EQ(std::get<StatusAnswer>(answer).status, StatusAnswer::Status::Cancelled);
  EXPECT_EQ(session.active_command(), nullptr);
  EXPECT_EQ(block("door")->members, (std::vector<EntityId>{door_line}));
  EXPECT_EQ(snapshot(), before) << "the drawn line is gone and the moved member is back";
  // The restore is recorded as one step, so the single undo below brings every edit back.
  EXPECT_EQ(drawing.history().undo_stack().size(), steps + 1) << "the restore is one step";
  EXPECT_TRUE(drawing.full_resync()) << "every reference shows the restored definition";

  drawing.undo();
  EXPECT_EQ(block("door")->members.size(), 2u) << "undo brings the edits back";
}

TEST_F(BlockCommandsTest, BlockEditorReplacedByAnotherCommandKeepsItsEdits) {
  door_with_reference();
  edit_door(5, 0);
  ASSERT_EQ(block("door")->members.size(), 2u);
  const std::size_t steps = drawing.history().undo_stack().size();
  // Starting another command ends the editor without restoring anything and without adding a step.
  begin("LINE");
  EXPECT_EQ(drawing.doc().transaction_depth(), 0u) << "the editor's transaction is closed, not left open";
  EXPECT_EQ(block("door")->members.size(), 2u);
  EXPECT_EQ(drawing.history().undo_stack().size(), steps);
  // The edits were recorded one action at a time. The first undo reverses the move, and the second
  // removes the drawn line.
  drawing.undo();
  EXPECT_EQ(block("door")->members.size(), 2u) << "the move is undone, the drawn line stays";
  drawing.undo();
  EXPECT_EQ(block("door")->members, (std::vector<EntityId>{door_line}));
}

TEST_F(BlockCommandsTest, EscapeInTheBlockEditorWithoutEditsRecordsNothing) {
  door_with_reference();
  // The first cancel comes before any pick. The second comes after a pick but with no edits, and
  // neither records a step.
  begin("BEDIT");
  session.cancel_command();
  begin("BEDIT");
  click(0, 0);
  session.cancel_command();
  EXPECT_EQ(session.active_command(), nullptr);
  EXPECT_EQ(drawing.history().undo_stack().size(), 0u);
  EXPECT_EQ(block("door")->members, (std::vector<EntityId>{door_line}));
}

// --- DYNBLOCK ----------------------------------------------------------------------

TEST_F(BlockCommandsTest, DynblockOnAnOrdinaryBlockEnds) {
  door_with_reference();
  begin("DYNBLOCK");
  EXPECT_EQ(prompt(), "Select dynamic block reference: ");
  // door has no entry in dynamic_blocks, so the pick fails and the command ends (Completed)
  // instead of asking again.
  const CommandAnswer answer = click(0, 0);
  EXPECT_EQ(message(answer), "Block 'door' is not a dynamic block (no visibility parameters)");
  EXPECT_EQ(kind(answer), StepOutcome::Kind::Failed);
  EXPECT_EQ(status(answer), CommandStatus::Completed);
}

TEST_F(BlockCommandsTest, DynblockSwitchesStatesByNameOrIndex) {
  door_with_reference();
  // The entry holds the list of states and the current one. Indexes count from 0: "2" is Ajar, and
  // "3" is past the end.
  drawing.doc().change_dynamic_blocks()["door"] = {{"Open", "Closed", "Ajar"}, "Open"};
  struct Case {
    std::string typed;
    std::string answer;
    std::string state;  // the state afterwards; the command goes on when it failed
  };
  const Case cases[] = {
      {"Closed", "DYNBLOCK: switched to visibility state 'Closed'", "Closed"},
      {"2", "DYNBLOCK: switched to visibility state index 2", "Ajar"},
      {"3", "Visibility state index 3 out of range", "Open"},
      {"closed", "Visibility state 'closed' not found", "Open"},
  };
  // Each case starts from "Open". undo_everything reverses a switch, and cancel ends a command
  // that a failure left asking.
  for (const Case& c : cases) {
    begin("DYNBLOCK");
    // Text is refused before a pick, and a second click is refused once the block is picked. Names
    // match case-sensitively, which is why "closed" fails.
    EXPECT_EQ(message(type("Open")), "Expected point input for block selection");
    EXPECT_EQ(message(click(0, 0)), "DYNBLOCK: selected block 'door'. Available states: Open, Closed, Ajar");
    EXPECT_EQ(message(click(0, 0)), "Expected text input for visibility state");
    const CommandAnswer answer = type(c.typed);
    EXPECT_EQ(message(answer), c.answer) << c.typed;
    EXPECT_EQ(drawing.doc().blocks().dynamic_blocks.at("door").current_state, c.state) << c.typed;
    undo_everything();
    session.cancel_command();
  }
}

TEST_F(BlockCommandsTest, DynblockStateIsOneUndoStep) {
  door_with_reference();
  drawing.doc().change_dynamic_blocks()["door"] = {{"Open", "Closed"}, "Open"};
  begin("DYNBLOCK");
  click(0, 0);
  drawing.take_display_changes();
  // "1" is index 1, which is Closed. Undo and redo then switch back and forth between the states.
  type("1");
  EXPECT_EQ(drawing.history().undo_stack().size(), 1u);
  EXPECT_TRUE(drawing.full_resync());
  drawing.undo();
  EXPECT_EQ(drawing.doc().blocks().dynamic_blocks.at("door").current_state, "Open");
  drawing.redo();
  EXPECT_EQ(drawing.doc().blocks().dynamic_blocks.at("door").current_state, "Closed");
}

}  // namespace
}  // namespace cad::testing
