/*
 * Tests how a Document's transactions and recorded steps undo edits. Transactions nest as frames:
 * begin_transaction opens one, rollback_transaction restores the innermost, and commit_transaction
 * folds it into the frame around it. A rollback brings back entities, draw order, handles, the
 * spatial index, layers, system variables and flags. begin_step and end_step answer the net change
 * of each touched entity, with before and after images. RecordedStep ties those steps to a
 * Drawing's undo history.
 */
#include <gtest/gtest.h>

#include "cad/core/document.h"
#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"

using namespace cad;

// Each test starts from five stored points, and clean extents, in a new Document.
class Transactions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The points lie at x = 0 to 4 and ids keeps them in the order they were added, so it equals
    // the draw order until a test edits.
    for (int i = 0; i < 5; ++i) ids.push_back(doc.add_entity(make::point({double(i), 0, 0})));
    // Cleared so a test can check that a rollback leaves the flag as it found it, not stale.
    doc.clear_extents_stale();
  }
  // Draw order as the store holds it, for comparing before and after a rollback.
  std::vector<EntityId> order() const { return doc.store().ordered_ids(); }
  Document doc;
  std::vector<EntityId> ids;
};

TEST_F(Transactions, RollbackRestoresEntitiesTablesAndFlags) {
  Document fresh;
  // A new Document starts unmodified, and the rollback must return it to that.
  EXPECT_FALSE(fresh.is_modified());
  fresh.begin_transaction();
  const EntityId added = fresh.add_entity(make::line({0, 0, 0}, {1, 1, 0}));
  Layer layer;
  layer.name = "Temp";
  fresh.change_layers().add(layer);
  // A fresh Document answers 39 for OSMODE, so setting 0 gives the rollback a value to restore.
  fresh.change_sysvars().set_int("OSMODE", 0);
  fresh.rollback_transaction();
  EXPECT_FALSE(fresh.get_entity(added));
  EXPECT_FALSE(fresh.layers().find("Temp"));
  EXPECT_EQ(fresh.sysvars().get_int("OSMODE"), 39);
  EXPECT_FALSE(fresh.is_modified());
  EXPECT_EQ(fresh.transaction_depth(), 0u);
}

TEST_F(Transactions, RollbackPutsRemovedAndChangedEntitiesBackInPlace) {
  const auto before = order();
  const Handle handle2 = *doc.handle_of(ids[2]);
  doc.begin_transaction();
  doc.remove_entity(ids[2]);
  doc.replace_entity(ids[3], make::point({99, 99, 0}));  // fresh id is overwritten by the store
  doc.add_entity(make::circle({0, 0, 0}, 1));
  // Changes come in the order the edits were made: the removal, the replacement, then the
  // addition.
  auto changes = doc.transaction_changes();
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].kind, ChangeRecord::Kind::Removed);
  EXPECT_EQ(changes[1].kind, ChangeRecord::Kind::Modified);
  EXPECT_EQ(changes[2].kind, ChangeRecord::Kind::Added);
  doc.rollback_transaction();
  EXPECT_EQ(order(), before);
  // The removed entity comes back under its old handle, not a new one.
  EXPECT_EQ(doc.handle_of(ids[2]), handle2);
  EXPECT_EQ(entity_as<PointEntity>(*doc.get_entity(ids[3])).location, (Point3D{3, 0, 0}));
  // The index no longer holds the box of the replacing point near (99, 99).
  EXPECT_EQ(doc.store().query_intersecting({98, 98, 100, 100}).size(), 0u);
  EXPECT_FALSE(doc.extents_stale());
}

// Only the inner frame's removal is restored. The outer one then commits, and with no frame open a
// second commit answers false and a rollback does nothing.
TEST_F(Transactions, NestedFramesRollBackOnlyTheInnermost) {
  doc.begin_transaction();
  doc.remove_entity(ids[0]);
  doc.begin_transaction();
  doc.remove_entity(ids[1]);
  doc.rollback_transaction();
  EXPECT_TRUE(doc.get_entity(ids[1]));
  EXPECT_FALSE(doc.get_entity(ids[0]));
  EXPECT_TRUE(doc.commit_transaction());
  EXPECT_FALSE(doc.commit_transaction());  // no transaction active
  doc.rollback_transaction();               // nothing open: nothing happens
  EXPECT_FALSE(doc.get_entity(ids[0]));
}

// Committing the inner frame hands its removal to the outer frame, whose rollback restores it.
TEST_F(Transactions, CommittedInnerChangesRollBackWithTheOuterFrame) {
  doc.begin_transaction();
  doc.begin_transaction();
  doc.remove_entity(ids[4]);
  doc.commit_transaction();
  doc.rollback_transaction();
  EXPECT_TRUE(doc.get_entity(ids[4]));
}

TEST_F(Transactions, RollbackRestoresObjectReferencesClearedByErase) {
  doc.set_object_refs(ids[0], {{ObjectRef::Kind::SoftPointer, *doc.handle_of(ids[1])}});
  doc.begin_transaction();
  doc.erase_entities({ids[1]});
  // Erasing the referenced entity zeroes the handle in the referring entity's object references.
  // The rollback must put it back.
  EXPECT_EQ((*doc.object_refs(ids[0]))[0].handle, 0u);
  doc.rollback_transaction();
  EXPECT_EQ((*doc.object_refs(ids[0]))[0].handle, *doc.handle_of(ids[1]));
}

// Several edits of one entity make one change, from its first before-image to its last
// after-image. An entity added and removed in the same step makes none, and so does a replacement
// by an identical record, which leaves three changes.
TEST_F(Transactions, RecordedStepsAnswerNetChanges) {
  const auto mark = doc.begin_step();
  doc.replace_entity(ids[0], make::point({7, 7, 0}));
  doc.replace_entity(ids[0], make::point({8, 8, 0}));
  doc.remove_entity(ids[1]);
  const EntityId temp = doc.add_entity(make::point({1, 1, 1}));
  doc.remove_entity(temp);  // added and removed within the step: no change
  doc.replace_entity(ids[2], *doc.get_entity(ids[2]));  // unchanged: no change
  const EntityId added = doc.add_entity(make::point({5, 5, 5}));
  const auto changes = doc.end_step(mark);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].id, ids[0]);
  EXPECT_EQ(entity_as<PointEntity>(*changes[0].before).location, (Point3D{0, 0, 0}));
  EXPECT_EQ(entity_as<PointEntity>(*changes[0].after).location, (Point3D{8, 8, 0}));
  EXPECT_EQ(changes[1].id, ids[1]);
  EXPECT_FALSE(changes[1].after);
  ASSERT_TRUE(changes[1].placement);
  // The removal keeps a placement, and the test expects it to hold handle 2.
  EXPECT_EQ(changes[1].placement->handle, 2u);
  EXPECT_EQ(changes[2].id, added);
  EXPECT_FALSE(changes[2].before);
}

// A step closed inside a transaction answers its before-images and still
// leaves them for the transaction's rollback.
TEST_F(Transactions, AStepClosedInsideATransactionLeavesRollbackItsImages) {
  // Taken before the transaction, to check that the rollback keeps the handle.
  const Handle handle = *doc.handle_of(ids[1]);
  doc.begin_transaction();
  const auto mark = doc.begin_step();
  doc.replace_entity(ids[0], make::point({7, 7, 0}));
  doc.remove_entity(ids[1]);
  const auto changes = doc.end_step(mark);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(entity_as<PointEntity>(*changes[0].before).location, (Point3D{0, 0, 0}));
  EXPECT_EQ(entity_as<PointEntity>(*changes[1].before).location, (Point3D{1, 0, 0}));
  doc.rollback_transaction();
  EXPECT_EQ(entity_as<PointEntity>(*doc.get_entity(ids[0])).location, (Point3D{0, 0, 0}));
  ASSERT_TRUE(doc.get_entity(ids[1]));
  EXPECT_EQ(entity_as<PointEntity>(*doc.get_entity(ids[1])).location, (Point3D{1, 0, 0}));
  EXPECT_EQ(doc.handle_of(ids[1]), handle);
  // The rollback puts the removed point back at its old place in the draw order.
  EXPECT_EQ(order(), ids);
}

// An inner step's images stay for the outer step that encloses it.
TEST_F(Transactions, NestedStepsBothAnswerTheBeforeImage) {
  const auto outer = doc.begin_step();
  const auto inner = doc.begin_step();
  doc.remove_entity(ids[2]);
  const auto inner_changes = doc.end_step(inner);
  const auto outer_changes = doc.end_step(outer);
  ASSERT_EQ(inner_changes.size(), 1u);
  ASSERT_EQ(outer_changes.size(), 1u);
  // The inner step's end leaves the image in place, so both steps answer the same before-image.
  EXPECT_EQ(inner_changes[0].before, outer_changes[0].before);
  EXPECT_EQ(entity_as<PointEntity>(*outer_changes[0].before).location, (Point3D{2, 0, 0}));
}

// A transaction that outlives the recorded steps made in it (an editor that
// commits each edit and can still be cancelled whole): rolling it back in a
// later step is a change of that step, undone and redone like any other.
TEST(TransactionAcrossSteps, RollbackInALaterStepIsThatStepsChange) {
  // Each RecordedStep ends when its scope closes, and no commit is called here.
  Drawing drawing;
  Document& doc = drawing.doc();
  const EntityId kept = doc.add_entity(make::point({0, 0, 0}));
  const Handle handle = *doc.handle_of(kept);
  doc.begin_transaction();
  EntityId added;
  {
    RecordedStep step(drawing, StepRecord::OneStep);
    added = doc.add_entity(make::line({0, 0, 0}, {1, 1, 0}));
    EntityRecord moved = make::point({5, 5, 0});
    // The replacement gets the id of the entity it replaces.
    props(moved).id = kept;
    doc.replace_entity(kept, std::move(moved));
  }
  {
    RecordedStep step(drawing, StepRecord::OneStep);
    doc.change_sysvars().set_int("OSMODE", 0);
    doc.remove_entity(kept);
  }
  const auto location = [&] { return entity_as<PointEntity>(*doc.get_entity(kept)).location; };
  {
    RecordedStep cancel(drawing, StepRecord::OneStep);
    // The rollback spans both earlier steps. Recorded inside a third step, it becomes that step's
    // change.
    doc.rollback_transaction();
  }
  EXPECT_EQ(doc.transaction_depth(), 0u);
  EXPECT_FALSE(doc.get_entity(added));
  ASSERT_TRUE(doc.get_entity(kept));
  EXPECT_EQ(location(), (Point3D{0, 0, 0}));
  EXPECT_EQ(doc.handle_of(kept), handle);
  EXPECT_EQ(doc.sysvars().get_int("OSMODE"), 39);
  ASSERT_EQ(drawing.history().undo_stack().size(), 3u) << "the rollback is a step of its own";

  // Undoing the rollback step returns to the state after the second step: the line is back, the
  // point is removed, and OSMODE is 0.
  drawing.undo();
  EXPECT_TRUE(doc.get_entity(added));
  EXPECT_FALSE(doc.get_entity(kept));
  EXPECT_EQ(doc.sysvars().get_int("OSMODE"), 0);
  // Two more undos take back the two edit steps, leaving only the point at the origin.
  drawing.undo();
  drawing.undo();
  EXPECT_FALSE(doc.get_entity(added));
  EXPECT_EQ(location(), (Point3D{0, 0, 0}));
  // Redoing all three steps ends at the rolled-back state again.
  drawing.redo();
  drawing.redo();
  drawing.redo();
  EXPECT_FALSE(doc.get_entity(added));
  EXPECT_EQ(location(), (Point3D{0, 0, 0}));
  EXPECT_EQ(doc.sysvars().get_int("OSMODE"), 39);
}
