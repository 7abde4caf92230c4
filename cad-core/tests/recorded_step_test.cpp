/*
 * Tests RecordedStep, which collects the edits made to a Drawing's document between its
 * construction and commit or cancel and turns them into undo history. The Steps fixture starts
 * each test with one committed line and with the display's changes already taken. It saves the
 * data version and undo depth, so new_steps and version measure only what the test itself does.
 * The StepRecord modes decide how many undo steps a commit writes, whether an empty or unchanged
 * edit still leaves one, and whether the commit only raises the version with a full resync. Other
 * tests cover the order of ops, nesting, rollback, exceptions and the display's changed-id limit.
 */
#include "cad/core/recorded_step.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"

using namespace cad;

namespace {

class Steps : public ::testing::Test {
 protected:
  // The line is added inside its own committed step so it is already in history, and the display
  // changes are taken so later dirty() checks see only the test's own edits.
  void SetUp() override {
    RecordedStep step(d);
    line = d.doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
    step.commit();
    d.take_display_changes();
    version = d.data_version();
    steps = d.history().undo_stack().size();
  }
  // Copies the stored line, lengthens it along x by dx and writes it back, so each call is one
  // real modification; with dx 5 the end goes from x 10 to 15.
  void move_line(double dx) {
    Line moved = entity_as<Line>(*d.doc().get_entity(line));
    moved.end.x += dx;
    d.doc().replace_entity(line, moved);
  }
  // The newest undo step's ops; only valid while the undo stack is non-empty.
  const std::vector<UndoOp>& last_ops() { return d.history().undo_stack().back().ops; }
  std::size_t new_steps() { return d.history().undo_stack().size() - steps; }

  Drawing d;
  EntityId line;
  std::uint64_t version = 0;
  std::size_t steps = 0;
};

template <class Op>
bool holds(const UndoOp& op) {
  return std::holds_alternative<Op>(op);
}

}  // namespace

TEST_F(Steps, ChangesThenAdditionsGivesOneStepForEach) {
  // With no mode given, commit files modifications and additions as two separate undo steps, and
  // the version rises by one per step, hence version + 2.
  RecordedStep step(d);
  const EntityId added = d.doc().add_entity(make::point({1, 1, 0}));
  move_line(5);
  EXPECT_TRUE(step.commit());
  ASSERT_EQ(new_steps(), 2u);
  const auto& stack = d.history().undo_stack();
  EXPECT_TRUE(holds<undo_op::EntityModified>(stack[stack.size() - 2].ops.at(0))) << "changes first";
  EXPECT_TRUE(holds<undo_op::EntityAdded>(stack.back().ops.at(0)));
  EXPECT_EQ(d.data_version(), version + 2);
  EXPECT_TRUE(d.dirty().count(added) && d.dirty().count(line));
}

TEST_F(Steps, ChangesThenAdditionsRecordsNothingWhenNothingChanged) {
  RecordedStep step(d);
  // Writing back an identical copy is not a change in the default mode, so commit returns false
  // and neither history nor version moves.
  d.doc().replace_entity(line, *d.doc().get_entity(line));
  EXPECT_FALSE(step.commit());
  EXPECT_EQ(new_steps(), 0u);
  EXPECT_EQ(d.data_version(), version);
}

TEST_F(Steps, OneStepIsKeptEvenWhenEmpty) {
  // OneStep puts both ops in one undo step, modification before addition, and undo reverts both:
  // the point is gone and the line's end is back at x 10.
  RecordedStep step(d, StepRecord::OneStep);
  const EntityId added = d.doc().add_entity(make::point({1, 1, 0}));
  move_line(5);
  step.commit();
  ASSERT_EQ(new_steps(), 1u);
  ASSERT_EQ(last_ops().size(), 2u);
  EXPECT_TRUE(holds<undo_op::EntityModified>(last_ops()[0]));
  EXPECT_TRUE(holds<undo_op::EntityAdded>(last_ops()[1]));
  d.undo();
  EXPECT_FALSE(d.doc().get_entity(added));
  EXPECT_EQ(entity_as<Line>(*d.doc().get_entity(line)).end.x, 10);

  // With no ops at all, OneStep still pushes an empty step, raises the version by one and asks the
  // display for a full resync.
  RecordedStep empty(d, StepRecord::OneStep);
  const auto before = d.data_version();
  empty.commit();
  EXPECT_TRUE(d.history().undo_stack().back().ops.empty());
  EXPECT_EQ(d.data_version(), before + 1);
  EXPECT_TRUE(d.full_resync());
}

TEST_F(Steps, OneStepWhenChangedLeavesNothingForAnEditThatChangedNothing) {
  const auto version = d.data_version();
  // OneStepWhenChanged leaves no step and no version bump when nothing changed, and otherwise
  // files one step like OneStep.
  RecordedStep nothing(d, StepRecord::OneStepWhenChanged);
  EXPECT_FALSE(nothing.commit());
  EXPECT_EQ(new_steps(), 0u);
  EXPECT_EQ(d.data_version(), version);

  RecordedStep step(d, StepRecord::OneStepWhenChanged);
  const EntityId added = d.doc().add_entity(make::point({1, 1, 0}));
  move_line(5);
  EXPECT_TRUE(step.commit());
  ASSERT_EQ(new_steps(), 1u);
  ASSERT_EQ(last_ops().size(), 2u);
  EXPECT_TRUE(holds<undo_op::EntityModified>(last_ops()[0]));
  EXPECT_TRUE(holds<undo_op::EntityAdded>(last_ops()[1]));
  d.undo();
  EXPECT_FALSE(d.doc().get_entity(added));
}

TEST_F(Steps, KeepingUnchangedRecordsARewriteAsModified) {
  // OneStepKeepingUnchanged files an identical rewrite as EntityModified; its before-image equals
  // the current entity, so undo and redo both leave the line as it is.
  RecordedStep step(d, StepRecord::OneStepKeepingUnchanged);
  d.doc().replace_entity(line, *d.doc().get_entity(line));
  step.commit();
  ASSERT_EQ(last_ops().size(), 1u);
  const auto& modified = std::get<undo_op::EntityModified>(last_ops()[0]);
  const EntityRecord rewritten = *d.doc().get_entity(line);
  EXPECT_EQ(modified.entity.get(), rewritten) << "the before-image is the entity as it is";
  d.undo();
  EXPECT_EQ(*d.doc().get_entity(line), rewritten);
  d.redo();
  EXPECT_EQ(*d.doc().get_entity(line), rewritten);
}

TEST_F(Steps, NoUndoRaisesTheVersionWithAFullResync) {
  // NoUndo writes no history and commit returns false, yet the version still rises by one and the
  // display gets a full resync with an empty dirty set.
  RecordedStep step(d, StepRecord::NoUndo);
  move_line(5);
  EXPECT_FALSE(step.commit());
  EXPECT_EQ(new_steps(), 0u);
  EXPECT_EQ(d.data_version(), version + 1);
  EXPECT_TRUE(d.full_resync());
  EXPECT_TRUE(d.dirty().empty());
}

TEST_F(Steps, CancelRecordsNothingUnlessSomethingChanged) {
  {
    // Cancelling a step that changed nothing leaves the version where it was.
    RecordedStep step(d, StepRecord::NoUndo);
    step.cancel();
  }
  EXPECT_EQ(d.data_version(), version);
  RecordedStep step(d);
  move_line(1);
  // Cancel does not throw away the edit move_line already made; it is still filed as one undo
  // step.
  step.cancel();
  EXPECT_EQ(new_steps(), 1u) << "a change is never lost to undo";
}

TEST_F(Steps, AStepLeftByAnExceptionIsStillRecorded) {
  // The step is destroyed during stack unwinding and still files the move, so undo can bring the
  // end back to x 10.
  EXPECT_THROW(
      {
        RecordedStep step(d);
        move_line(3);
        throw std::runtime_error("command failed");
      },
      std::runtime_error);
  EXPECT_EQ(new_steps(), 1u);
  d.undo();
  EXPECT_EQ(entity_as<Line>(*d.doc().get_entity(line)).end.x, 10);
}

TEST_F(Steps, TableChangesTakeTheirPlaceAmongEntityChanges) {
  Layer walls;
  walls.id = Uuid::random_v4();
  walls.name = "Walls";
  // The expected order is entity changes, then the layer addition, then the current-layer change;
  // the colour set after add is folded into the LayerAdded image instead of being a separate op.
  RecordedStep step(d, StepRecord::OneStep);
  move_line(1);
  d.doc().change_layers().add(walls);
  d.doc().change_layers().find("Walls")->color = Color::aci(1);  // journaled once per step
  d.doc().set_current_layer_name("Walls");
  step.commit();
  ASSERT_EQ(last_ops().size(), 3u);
  EXPECT_TRUE(holds<undo_op::EntityModified>(last_ops()[0]));
  EXPECT_EQ(std::get<undo_op::LayerAdded>(last_ops()[1]).layer.get().color, Color::aci(1)) << "the layer as it ended";
  const auto& current = std::get<undo_op::CurrentLayerChanged>(last_ops()[2]);
  EXPECT_EQ(current.old_name, "0");
  EXPECT_EQ(current.new_name, "Walls");
}

TEST_F(Steps, RenamingTheCurrentLayerRecordsOnlyTheRename) {
  Layer a;
  a.id = Uuid::random_v4();
  a.name = "A";
  d.doc().change_layers().add(a);
  d.doc().set_current_layer_name("a");  // CLAYER matches layers ignoring case
  RecordedStep step(d, StepRecord::OneStep);
  // Renaming the layer and pointing the current layer at the new name together give a single
  // LayerRenamed op, with no separate current-layer change.
  d.doc().change_layers().find("A")->name = "B";
  d.doc().set_current_layer_name("B");
  step.commit();
  ASSERT_EQ(last_ops().size(), 1u);
  const auto& renamed = std::get<undo_op::LayerRenamed>(last_ops()[0]);
  EXPECT_EQ(renamed.old_name, "A");
  EXPECT_EQ(renamed.new_name, "B");
}

TEST_F(Steps, BlockDefinitionsAreRecordedAsAddedAndRemoved) {
  RecordedStep step(d, StepRecord::OneStep);
  // Defining B from the line gives one BlockAdded op holding the member list; undo removes the
  // definition and clears the line's membership, and redo restores both.
  ASSERT_TRUE(define_block(d.doc(), "B", {line}).ok);
  step.commit();
  ASSERT_EQ(last_ops().size(), 1u);
  EXPECT_EQ(std::get<undo_op::BlockAdded>(last_ops()[0]).block.get().members, std::vector<EntityId>{line});
  d.undo();
  EXPECT_FALSE(d.doc().blocks().definitions.find("B"));
  EXPECT_FALSE(d.doc().is_block_member(line));
  d.redo();
  EXPECT_TRUE(d.doc().blocks().definitions.find("B"));
  EXPECT_TRUE(d.doc().is_block_member(line));
}

TEST_F(Steps, NestedStepsEachSeeTheirOwnTableChanges) {
  // The inner step reports its change from X, the value when it began, while the outer step's
  // commit reports the whole span from 0 to Y.
  RecordedStep outer(d, StepRecord::OneStep);
  d.doc().set_current_layer_name("X");
  {
    RecordedStep inner(d, StepRecord::OneStep);
    d.doc().set_current_layer_name("Y");
    inner.commit();
    const auto& changed = std::get<undo_op::CurrentLayerChanged>(last_ops().at(0));
    EXPECT_EQ(changed.old_name, "X");
    EXPECT_EQ(changed.new_name, "Y");
  }
  outer.commit();
  const auto& changed = std::get<undo_op::CurrentLayerChanged>(last_ops().at(0));
  EXPECT_EQ(changed.old_name, "0");
  EXPECT_EQ(changed.new_name, "Y");
}

TEST_F(Steps, ARolledBackTransactionLeavesNoTableChangeInTheStep) {
  RecordedStep step(d);
  // The rename is rolled back before commit, so the step sees no table change and commits nothing.
  d.doc().begin_transaction();
  d.doc().change_layers().find("0")->name = "Renamed";
  d.doc().rollback_transaction();
  EXPECT_TRUE(d.doc().layers().find("0"));
  EXPECT_FALSE(step.commit());
}

// The display's set of changed ids stops at the delta limit, counted over
// every step since the display last took its changes, an id touched twice
// counting once; past it the set is dropped for a full list.
TEST_F(Steps, TheChangedIdsStopAtTheDeltaLimit) {
  // Adds n points in one OneStep step, putting n new ids in the display's changed set.
  const auto add_points = [&](std::size_t n) {
    RecordedStep step(d, StepRecord::OneStep);
    std::vector<EntityRecord> points;
    for (std::size_t i = 0; i < n; ++i) points.push_back(make::point({double(i), 0, 0}));
    d.doc().add_entities(std::move(points));
    step.commit();
  };
  // kDeltaIdLimit/2, then kDeltaIdLimit/2 - 1, then the line adds up to exactly the limit when the
  // limit is even, which still fits.
  add_points(kDeltaIdLimit / 2);
  add_points(kDeltaIdLimit / 2 - 1);
  {
    RecordedStep step(d, StepRecord::OneStep);
    move_line(1);
    step.commit();
  }
  EXPECT_EQ(d.dirty().size(), kDeltaIdLimit);
  EXPECT_FALSE(d.full_resync());
  {
    RecordedStep step(d, StepRecord::OneStep);
    move_line(1);  // already collected
    step.commit();
  }
  EXPECT_EQ(d.dirty().size(), kDeltaIdLimit);
  EXPECT_FALSE(d.full_resync());
  // One more new id goes past the limit, so the set is dropped and full_resync is set.
  add_points(1);
  EXPECT_TRUE(d.dirty().empty());
  EXPECT_TRUE(d.full_resync());
  add_points(1);
  EXPECT_TRUE(d.dirty().empty()) << "nothing is collected until the display takes its list";
  // Taking the changes starts a new count, so the next three points are tracked as ids again.
  d.take_display_changes();
  add_points(3);
  EXPECT_EQ(d.dirty().size(), 3u);
  EXPECT_FALSE(d.full_resync());
}

// An entity a batch added and the same step then moved in draw order, changed
// or removed ends where the step left it, through undo and redo.
TEST_F(Steps, AnEntityAddedInABatchEndsWhereTheStepLeftIt) {
  RecordedStep step(d, StepRecord::OneStep);
  const std::vector<EntityId> added =
      d.doc().add_entities({make::point({1, 0, 0}), make::point({2, 0, 0}), make::point({3, 0, 0})});
  // Point 2 moves to the front of draw order, point 1 is replaced and point 0 is removed, all in
  // the step that added them, so the order becomes point 2, the fixture line, point 1.
  d.doc().move_in_draw_order({added[2]}, DrawOrderMove::ToStart);
  d.doc().replace_entity(added[1], make::point({5, 5, 0}));
  d.doc().remove_entity(added[0]);
  step.commit();
  const auto order = [&] { return d.doc().store().ordered_ids(); };
  const std::vector<EntityId> expected = {added[2], line, added[1]};
  ASSERT_EQ(order(), expected);
  d.undo();
  // Undo takes away everything the batch added, leaving only the fixture line.
  EXPECT_EQ(order(), std::vector<EntityId>{line});
  d.redo();
  EXPECT_EQ(order(), expected);
  EXPECT_EQ(entity_as<PointEntity>(*d.doc().get_entity(added[1])).location, (Point3D{5, 5, 0}));
  EXPECT_FALSE(d.doc().get_entity(added[0]));
}
