#include <gtest/gtest.h>
#include <algorithm>

#include "cad/core/drawing.h"
#include "cad/core/entity_bounds.h"
#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"
#include "cad/core/recorded_step.h"

using namespace cad;

namespace {
// One recorded step that adds a point, as a command would.
EntityId add_point_step(Drawing& d, double x) {
  RecordedStep step(d);
  const EntityId id = d.doc().add_entity(make::point({x, 0, 0}));
  step.commit();
  return id;
}
}  // namespace

TEST(Undo, NothingToUndoChangesNothing) {
  Drawing d;
  d.undo();
  d.redo();
  EXPECT_EQ(d.data_version(), 1u);
  EXPECT_FALSE(d.history().can_undo());
}

TEST(Undo, UndoAndRedoStepThroughAdditions) {
  Drawing d;
  const EntityId a = add_point_step(d, 1);
  const EntityId b = add_point_step(d, 2);
  EXPECT_EQ(d.data_version(), 3u);
  d.undo();
  EXPECT_FALSE(d.doc().get_entity(b));
  EXPECT_TRUE(d.history().can_redo());
  EXPECT_EQ(d.data_version(), 4u);
  EXPECT_TRUE(d.full_resync());
  d.redo();
  EXPECT_TRUE(d.doc().get_entity(b));
  EXPECT_EQ(d.doc().handle_of(b), 2u);  // same handle as before
  EXPECT_EQ(d.doc().store().ordered_ids(), (std::vector<EntityId>{a, b}));
}

TEST(Undo, ANewStepAfterUndoEmptiesTheRedoStack) {
  Drawing d;
  add_point_step(d, 1);
  d.undo();
  ASSERT_TRUE(d.history().can_redo());
  add_point_step(d, 2);
  EXPECT_FALSE(d.history().can_redo());
}

TEST(Undo, AtMostTwoHundredStepsAreKept) {
  Drawing d;
  for (int i = 0; i < 201; ++i) add_point_step(d, i);
  int undone = 0;
  while (d.history().can_undo()) {
    d.undo();
    ++undone;
  }
  EXPECT_EQ(undone, 200);
  EXPECT_EQ(d.doc().entity_count(), 1u);  // the first step can no longer be undone
}

TEST(Undo, UndoOfAnEraseRestoresPositionAndHandle) {
  Drawing d;
  std::vector<EntityId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(add_point_step(d, i));
  RecordedStep step(d);
  d.doc().erase_entities({ids[1]});
  step.commit();
  d.undo();
  EXPECT_EQ(d.doc().store().ordered_ids(), ids);
  EXPECT_EQ(d.doc().handle_of(ids[1]), 2u);
}

TEST(Undo, ModificationsAreUndoneAndRedone) {
  Drawing d;
  const EntityId id = add_point_step(d, 1);
  const EntityRecord before = *d.doc().get_entity(id);
  auto moved = before;
  entity_as<PointEntity>(moved).location = {10, 10, 0};
  RecordedStep step(d, StepRecord::OneStep);
  d.doc().replace_entity(id, moved);
  d.doc().reindex_entity(id);
  step.commit();
  d.undo();
  EXPECT_EQ(*d.doc().get_entity(id), before);
  EXPECT_EQ(d.doc().store().query_intersecting({9, 9, 11, 11}).size(), 0u);
  d.redo();
  EXPECT_EQ(*d.doc().get_entity(id), moved);
}

// Undo and redo trade a modified entity's image with the drawing's: every
// round trip must leave each image exactly as it was, the index with it.
TEST(Undo, ModifiedImagesTradePlacesOnEveryUndoAndRedo) {
  Drawing d;
  RecordedStep add(d);
  const EntityId id = d.doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  add.commit();
  const EntityRecord a = *d.doc().get_entity(id);
  EntityRecord b = a;
  entity_as<Line>(b).end = {50, 50, 0};
  props(b).color = Color::aci(3);
  EntityRecord c = b;
  entity_as<Line>(c).start = {-20, -20, 0};
  props(c).linetype_scale = 2.5;
  for (const EntityRecord* next : {&b, &c}) {
    RecordedStep step(d, StepRecord::OneStep);
    d.doc().replace_entity(id, *next);
    d.doc().reindex_entity(id);
    step.commit();
  }
  const auto shows = [&](const EntityRecord& wanted) {
    EXPECT_EQ(*d.doc().get_entity(id), wanted);
    EXPECT_EQ(d.doc().store().box_of(id), entity_bounds(wanted));
  };
  const struct {
    bool undo;
    const EntityRecord& shown;
  } moves[] = {{true, b}, {true, a}, {false, b}, {true, a}, {false, b}, {false, c}, {true, b}, {false, c}};
  for (const auto& move : moves) {
    if (move.undo) d.undo();
    else d.redo();
    shows(move.shown);
  }
}

// A step that changes an entity twice keeps what it was before the first
// change and shows what it became after the last.
TEST(Undo, AStepChangingOneEntityTwiceIsUndoneAndRedoneWhole) {
  Drawing d;
  RecordedStep add(d);
  const EntityId id = d.doc().add_entity(make::circle({0, 0, 0}, 5));
  add.commit();
  const EntityRecord first = *d.doc().get_entity(id);
  EntityRecord middle = first;
  entity_as<Circle>(middle).radius = 7;
  EntityRecord last = middle;
  entity_as<Circle>(last).center = {30, 0, 0};
  RecordedStep step(d, StepRecord::OneStep);
  d.doc().replace_entity(id, middle);
  d.doc().replace_entity(id, last);
  d.doc().reindex_entity(id);
  step.commit();
  ASSERT_EQ(d.history().undo_stack().back().ops.size(), 1u);
  for (int round = 0; round < 2; ++round) {
    d.undo();
    EXPECT_EQ(*d.doc().get_entity(id), first);
    EXPECT_EQ(d.doc().store().box_of(id), entity_bounds(first));
    d.redo();
    EXPECT_EQ(*d.doc().get_entity(id), last);
    EXPECT_EQ(d.doc().store().box_of(id), entity_bounds(last));
  }
}

TEST(Undo, AnEmptyStepStillRaisesTheVersionWithAFullResync) {
  Drawing d;
  const EntityId id = add_point_step(d, 1);
  d.take_display_changes();
  const auto version = d.data_version();
  RecordedStep step(d, StepRecord::OneStep);
  d.doc().replace_entity(id, *d.doc().get_entity(id));  // nothing changed
  step.commit();
  EXPECT_EQ(d.data_version(), version + 1);
  EXPECT_TRUE(d.full_resync());
}

TEST(Undo, StepsTouchingEntitiesFillTheDirtySet) {
  Drawing d;
  d.take_display_changes();
  const EntityId id = add_point_step(d, 1);
  EXPECT_FALSE(d.full_resync());
  EXPECT_EQ(d.dirty().count(id), 1u);
}

TEST(Undo, DeletingALayerWithEntitiesIsOneStep) {
  Drawing d;
  ASSERT_TRUE(create_layer(d, "Walls").ok);
  const LayerId walls = d.doc().layers().find("Walls")->id;
  auto line = make::line({0, 0, 0}, {1, 1, 0});
  line.props.layer = walls;
  d.doc().add_entity(line);
  ASSERT_TRUE(delete_layer(d, "Walls").ok);
  EXPECT_TRUE(props(*d.doc().get_entity(line.props.id)).layer.is_nil());
  d.undo();
  ASSERT_TRUE(d.doc().layers().find("Walls"));
  EXPECT_EQ(props(*d.doc().get_entity(line.props.id)).layer, walls);
  d.redo();
  EXPECT_FALSE(d.doc().layers().find("Walls"));
}

TEST(Undo, LayerRenameAndCurrentLayerFollowUndo) {
  Drawing d;
  create_layer(d, "A");
  set_current_layer(d, "A");
  rename_layer(d, "A", "B");
  EXPECT_EQ(d.doc().sysvars().get_text("CLAYER"), "B");
  d.undo();
  EXPECT_EQ(d.doc().sysvars().get_text("CLAYER"), "A");
  EXPECT_TRUE(d.doc().layers().find("A"));
  d.undo();
  EXPECT_EQ(d.doc().sysvars().get_text("CLAYER"), "0");
  d.undo();
  EXPECT_FALSE(d.doc().layers().find("A"));
}

namespace {
// Every entity of the drawing in draw order with its handle.
std::vector<std::pair<EntityRecord, Handle>> snapshot(const Document& doc) {
  std::vector<std::pair<EntityRecord, Handle>> out;
  for (const EntityRecord* e : doc.ordered_entities()) out.emplace_back(*e, *doc.handle_of(id_of(*e)));
  return out;
}
}  // namespace

// A batch of additions and a removal of many entities are each one step that
// undo and redo replay exactly: every entity with its fields, handle and
// place in draw order.
TEST(Undo, BatchAdditionsAndRemovalsReplayExactly) {
  for (const StepRecord record : {StepRecord::OneStep, StepRecord::ChangesThenAdditions}) {
    Drawing d;
    add_point_step(d, -1);
    const auto empty = snapshot(d.doc());
    std::vector<EntityRecord> batch;
    for (int i = 0; i < 300; ++i) {
      if (i % 3 == 0) batch.push_back(make::line({double(i), 0, 0}, {double(i), 5, 0}));
      else if (i % 3 == 1) batch.push_back(make::circle({double(i), 1, 0}, 0.5 + i));
      else batch.push_back(make::text({double(i), 2, 0}, "T" + std::to_string(i), 2.5));
    }
    std::vector<EntityId> ids;
    {
      RecordedStep step(d, record);
      ids = d.doc().add_entities(batch);
      step.commit();
    }
    ASSERT_EQ(d.history().undo_stack().back().ops.size(), 300u);
    const auto added = snapshot(d.doc());
    ASSERT_EQ(added.size(), 301u);
    {
      RecordedStep step(d, record);
      for (std::size_t i = 0; i < ids.size(); i += 2) d.doc().remove_entity(ids[i]);
      d.doc().replace_entity(ids[1], make::point({9, 9, 0}));
      step.commit();
    }
    const auto edited = snapshot(d.doc());
    EXPECT_EQ(edited.size(), 151u);
    d.undo();
    EXPECT_EQ(snapshot(d.doc()), added);
    d.undo();
    EXPECT_EQ(snapshot(d.doc()), empty);
    d.redo();
    EXPECT_EQ(snapshot(d.doc()), added);
    d.redo();
    EXPECT_EQ(snapshot(d.doc()), edited);
  }
}

namespace {
// The ids the spatial index finds over the whole plane and those it finds
// at one place, sorted: after a repack or an undo they must be those drawn.
std::vector<EntityId> sorted_ids(std::vector<EntityId> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}
std::vector<EntityId> indexed(const Document& doc) {
  return sorted_ids(doc.store().query_intersecting({-1e6, -1e6, 1e6, 1e6}));
}
std::vector<EntityId> drawn(const Document& doc) {
  std::vector<EntityId> ids;
  for (const EntityRecord* e : doc.ordered_entities()) ids.push_back(id_of(*e));
  return sorted_ids(ids);
}
}  // namespace

// Large removals (the index repacked) and small ones (boxes taken out one by
// one), with additions in the same and in other steps: undoing and redoing
// them all, twice over, gives back each state exactly, index included.
TEST(Undo, BulkRemovalsAndAdditionsAcrossStepsReplayExactly) {
  Drawing d;
  std::vector<EntityRecord> lines;
  // Touching boxes side by side, the worst case for taking boxes out.
  for (int i = 0; i < 400; ++i) lines.push_back(make::line({double(i), 0, 0}, {double(i), 1, 0}));
  std::vector<EntityId> ids;
  {
    RecordedStep step(d, StepRecord::OneStep);
    ids = d.doc().add_entities(lines);
    step.commit();
  }
  std::vector<std::vector<std::pair<EntityRecord, Handle>>> states{snapshot(d.doc())};
  std::vector<EntityId> many;
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (i % 4 != 0) many.push_back(ids[i]);
  many.push_back(make::point({0, 0, 0}).props.id);  // never stored
  std::vector<EntityRecord> more;
  for (int i = 0; i < 50; ++i) more.push_back(make::circle({double(i), 3, 0}, 0.5));
  {
    RecordedStep step(d);  // changes, then additions: two undo steps
    EXPECT_EQ(d.doc().remove_entities(many), 300u);
    d.doc().add_entities(more);
    step.commit();
  }
  states.push_back(snapshot(d.doc()));
  EXPECT_EQ(indexed(d.doc()), drawn(d.doc()));
  EXPECT_TRUE(d.doc().store().query_intersecting({0.5, 0, 3.5, 1}).empty()) << "removed boxes left the index";
  {
    RecordedStep step(d, StepRecord::OneStep);
    EXPECT_EQ(d.doc().remove_entities({ids[0], ids[4], ids[8]}), 3u);
    d.doc().replace_entity(ids[12], make::point({7, 7, 0}));
    d.doc().add_entity(make::point({-5, -5, 0}));
    step.commit();
  }
  states.push_back(snapshot(d.doc()));
  ASSERT_EQ(d.history().undo_stack().size(), 4u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    d.undo();
    EXPECT_EQ(snapshot(d.doc()), states[1]);
    EXPECT_EQ(indexed(d.doc()), drawn(d.doc()));
    d.undo();  // the additions of the second step
    EXPECT_EQ(snapshot(d.doc()).size(), 100u);
    d.undo();
    EXPECT_EQ(snapshot(d.doc()), states[0]);
    EXPECT_EQ(indexed(d.doc()), drawn(d.doc()));
    d.undo();
    EXPECT_TRUE(snapshot(d.doc()).empty());
    EXPECT_TRUE(indexed(d.doc()).empty());
    d.redo();
    EXPECT_EQ(snapshot(d.doc()), states[0]);
    d.redo();
    d.redo();
    EXPECT_EQ(snapshot(d.doc()), states[1]);
    EXPECT_EQ(indexed(d.doc()), drawn(d.doc()));
    d.redo();
    EXPECT_EQ(snapshot(d.doc()), states[2]);
    EXPECT_EQ(indexed(d.doc()), drawn(d.doc()));
  }
}
