/*
 * Tests the Document store: its modified and stale-extents flags, which entities count as hidden,
 * drawing extents, type queries, erasing through object references, and adding, removing and
 * replacing entities in batches. The batch tests take a snapshot of every entity with its handle
 * in draw order. Comparing against it shows that a rollback restores contents, handles and order
 * exactly. They also query the spatial index through store().query_intersecting to show that the
 * index follows each change.
 */
#include "cad/core/document.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {

// Every entity in draw order with its handle: what a rollback must give back exactly.
std::vector<std::pair<EntityRecord, Handle>> entities_with_handles(const Document& doc) {
  std::vector<std::pair<EntityRecord, Handle>> out;
  // Each ordered entity is expected to have a handle, since handle_of is dereferenced without a
  // check.
  for (const EntityRecord* e : doc.ordered_entities()) out.emplace_back(*e, *doc.handle_of(id_of(*e)));
  return out;
}
EntityId add(Document& doc, EntityRecord e) { return doc.add_entity(std::move(e)); }
}  // namespace

TEST(Document, NewDocumentIsUnmodifiedAndExtentsAreStale) {
  Document doc;
  EXPECT_FALSE(doc.is_modified());
  // A new document starts with stale extents and has no extents to report.
  EXPECT_TRUE(doc.extents_stale());
  EXPECT_EQ(doc.entity_count(), 0u);
  EXPECT_FALSE(drawing_extents(doc));
}

TEST(Document, StoreChangesSetTheFlags) {
  Document doc;
  const EntityId id = add(doc, make::point({1, 1, 0}));
  EXPECT_TRUE(doc.is_modified());
  doc.clear_extents_stale();
  // Replacing a stored entity returns true and marks the extents stale again.
  EXPECT_TRUE(doc.replace_entity(id, make::point({2, 2, 0})));
  EXPECT_TRUE(doc.extents_stale());
  doc.clear_extents_stale();
  // Removing an id that is not stored returns false and leaves the stale flag clear.
  EXPECT_FALSE(doc.remove_entity(Uuid::random_v4()));
  EXPECT_FALSE(doc.extents_stale());
  EXPECT_TRUE(doc.remove_entity(id));
  EXPECT_TRUE(doc.extents_stale());
}

TEST(Document, HiddenEntities) {
  Document doc;
  Layer off;
  off.id = Uuid::random_v4();
  off.name = "Off";
  off.on = false;
  doc.change_layers().add(off);

  auto shown = make::line({0, 0, 0}, {1, 1, 0});
  // A nil layer id is layer 0, which is on.
  shown.props.layer = LayerId{};
  auto on_off_layer = shown;
  on_off_layer.props.layer = off.id;
  auto invisible = shown;
  invisible.props.visible = false;
  auto unknown_layer = shown;  // a layer id that names no layer counts as shown
  unknown_layer.props.layer = Uuid::random_v4();

  EXPECT_FALSE(is_entity_hidden(doc.layers(), shown));
  EXPECT_TRUE(is_entity_hidden(doc.layers(), on_off_layer));
  EXPECT_TRUE(is_entity_hidden(doc.layers(), invisible));
  EXPECT_FALSE(is_entity_hidden(doc.layers(), unknown_layer));
  doc.change_layers().find("Off")->on = true;
  // A frozen layer hides its entities even while it is on.
  doc.change_layers().find("Off")->frozen = true;
  EXPECT_TRUE(is_entity_hidden(doc.layers(), on_off_layer));
}

TEST(Document, ExtentsSkipHiddenEntitiesAndBlockMembers) {
  Document doc;
  Layer off;
  off.id = Uuid::random_v4();
  off.name = "Off";
  off.on = false;
  doc.change_layers().add(off);

  auto a = make::line({0, 0, 0}, {10, 5, 0});
  a.props.layer = LayerId{};
  add(doc, a);
  auto far = make::point({1000, 1000, 0});
  far.props.layer = off.id;
  add(doc, far);
  auto member = make::point({-500, -500, 0});
  doc.set_block_member(add(doc, member), true);
  auto stray = make::point({-3, 20, 0});  // its layer names no layer: counted
  add(doc, stray);
  add(doc, make::circle({NAN, 0, 0}, 2));  // undefined x: skipped

  // The box spans the line (0,0)-(10,5) and the stray point (-3,20), giving min (-3,0) and max
  // (10,20). The point on the off layer and the member at -500 are left out.
  const auto box = drawing_extents(doc);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->min.x, -3);
  EXPECT_EQ(box->min.y, 0);
  EXPECT_EQ(box->max.x, 10);
  EXPECT_EQ(box->max.y, 20);
}

TEST(Document, ExtentsOverAnXLineReachTenToTheTenth) {
  Document doc;
  add(doc, XLine{EntityProperties::fresh(), {0, 0, 0}, {1, 1, 0}});
  // The xline's unbounded extent is cut off at 1e10 in the box.
  EXPECT_EQ(drawing_extents(doc)->max.x, 1e10);
  EXPECT_EQ(drawing_extents(doc)->min.y, -1e10);
}

TEST(Document, EntitiesOfTypeMatchNamesInAnyCase) {
  Document doc;
  const EntityId insert = add(doc, make::block_reference("B", {0, 0, 0}, {}));
  const EntityId table = add(doc, TableEntity{EntityProperties::fresh()});
  const EntityId line = add(doc, make::line({0, 0, 0}, {1, 0, 0}));
  auto member = make::line({0, 0, 0}, {2, 0, 0});
  doc.set_block_member(add(doc, member), true);

  // Type names are trimmed and compared without regard to case. INSERT and Block both find the
  // block reference, and block members are never returned.
  EXPECT_EQ(entities_of_type(doc, "  insert "), std::vector<EntityId>{insert});
  EXPECT_EQ(entities_of_type(doc, "Block"), std::vector<EntityId>{insert});
  EXPECT_EQ(entities_of_type(doc, "table"), std::vector<EntityId>{table});
  EXPECT_EQ(entities_of_type(doc, "LINE"), std::vector<EntityId>{line});
  EXPECT_TRUE(entities_of_type(doc, "spline").empty());
}

class EraseEntities : public ::testing::Test {
 protected:
  EntityId add_point() { return doc.add_entity(make::point({0, 0, 0})); }
  Handle handle(const EntityId& id) { return *doc.handle_of(id); }
  Document doc;
};

TEST_F(EraseEntities, HardReferencesRefuseTheErase) {
  const EntityId target = add_point();
  const EntityId holder = add_point();
  for (auto kind : {ObjectRef::Kind::HardPointer, ObjectRef::Kind::HardOwner}) {
    // The holder's refs are reset on each pass, so each hard kind is tried on its own.
    doc.set_object_refs(holder, {{kind, handle(target)}});
    const auto outcomes = doc.erase_entities({target});
    ASSERT_EQ(outcomes.size(), 1u);
    // A hard reference refuses the erase and names its holder in refused_by.
    EXPECT_EQ(outcomes[0].kind, EraseOutcome::Kind::Refused);
    EXPECT_EQ(outcomes[0].refused_by, holder);
    EXPECT_TRUE(doc.get_entity(target));
  }
}

TEST_F(EraseEntities, SoftReferencesAreClearedToHandleZero) {
  const EntityId target = add_point();
  const EntityId holder = add_point();
  // The soft reference to the target comes back as a SoftPointer to handle 0, while the reference
  // to the unknown handle 999 stays as it was.
  doc.set_object_refs(holder, {{ObjectRef::Kind::SoftOwner, handle(target)}, {ObjectRef::Kind::SoftPointer, 999}});
  const auto outcomes = doc.erase_entities({target});
  EXPECT_EQ(outcomes[0].kind, EraseOutcome::Kind::Removed);
  EXPECT_FALSE(doc.get_entity(target));
  const auto* refs = doc.object_refs(holder);
  ASSERT_TRUE(refs);
  EXPECT_EQ((*refs)[0], (ObjectRef{ObjectRef::Kind::SoftPointer, 0}));
  EXPECT_EQ((*refs)[1], (ObjectRef{ObjectRef::Kind::SoftPointer, 999}));
}

TEST_F(EraseEntities, OwnedEntitiesGoWithTheirOwner) {
  const EntityId owner = add_point();
  const EntityId owned = add_point();
  const EntityId grandchild = add_point();
  // Handle 12345 names no entity and does not stop the erase.
  doc.set_object_refs(owner, {{ObjectRef::Kind::HardOwner, handle(owned)}, {ObjectRef::Kind::HardOwner, 12345}});
  doc.set_object_refs(owned, {{ObjectRef::Kind::HardOwner, handle(grandchild)}});
  // Outcomes follow the input order: the owner is removed and the random id is missing.
  const auto outcomes = doc.erase_entities({owner, Uuid::random_v4()});
  EXPECT_EQ(outcomes[0].kind, EraseOutcome::Kind::Removed);
  EXPECT_EQ(outcomes[1].kind, EraseOutcome::Kind::Missing);
  // Erasing the owner takes the owned entity too, and through that entity's HardOwner ref the
  // grandchild, so nothing is left.
  EXPECT_EQ(doc.entity_count(), 0u);
  // The owner's reference list goes with it.
  EXPECT_FALSE(doc.object_refs(owner));
}

TEST(Document, AddedInOneBatchAsIfOneByOne) {
  // Into an empty index (repacked whole) and beside a larger one (entity by
  // entity): every box is found, handles and draw order follow the batch.
  for (const std::size_t existing : {0u, 50u}) {
    SCOPED_TRACE(existing);
    Document doc;
    for (std::size_t i = 0; i < existing; ++i) add(doc, make::point({-1.0 - i, 0, 0}));
    std::vector<EntityRecord> batch;
    for (int i = 0; i < 20; ++i) batch.push_back(make::point({static_cast<double>(i), 5, 0}));
    // begin_step and end_step bracket the batch so its changes can be read back: one per added
    // entity, each with no before state.
    const auto mark = doc.begin_step();
    const std::vector<EntityId> ids = doc.add_entities(batch);
    const auto changes = doc.end_step(mark);
    ASSERT_EQ(ids.size(), 20u);
    ASSERT_EQ(changes.size(), 20u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(changes[i].id, ids[i]);
      EXPECT_FALSE(changes[i].before);
      // Handles carry on from the existing entities, so with 50 already stored the first batch
      // entity gets handle 51.
      EXPECT_EQ(doc.handle_of(ids[i]), existing + i + 1);
    }
    // The box around y = 5 finds all 20 batch points, and the box around y = 0 finds only the
    // earlier ones.
    EXPECT_EQ(doc.store().query_intersecting({-0.5, 4, 19.5, 6}).size(), 20u);
    EXPECT_EQ(doc.store().query_intersecting({-1000, -1, 0.5, 1}).size(), existing);
    EXPECT_EQ(doc.ordered_entities().back(), doc.get_entity(ids.back()));
  }
}

TEST(Document, AnIdTwiceInABatchReplacesItsFirstEntity) {
  Document doc;
  const PointEntity first = make::point({1, 1, 0});
  PointEntity again = make::point({2, 2, 0});
  // Sharing an id makes the second entry replace the first instead of adding a second entity.
  again.props.id = first.props.id;
  const auto mark = doc.begin_step();
  doc.add_entities({first, again});
  const auto changes = doc.end_step(mark);
  EXPECT_EQ(doc.entity_count(), 1u);
  EXPECT_EQ(entity_as<PointEntity>(*doc.get_entity(first.props.id)).location, (Point3D{2, 2, 0}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].before);
  // The index no longer holds the first point's box at (1,1), only the replacement's.
  EXPECT_EQ(doc.store().query_intersecting({0, 0, 1.5, 1.5}).size(), 0u);
}

// Many entities removed at once (the index repacked) or a few (taken out one
// by one): the index keeps exactly what stays, ids not stored are passed
// over, and a rollback puts every one back where it was.
TEST(Document, RemovedInOneBatchAsIfOneByOne) {
  for (const std::size_t removed : {3u, 600u}) {
    SCOPED_TRACE(removed);
    Document doc;
    std::vector<EntityRecord> lines;
    for (int i = 0; i < 800; ++i) lines.push_back(make::line({double(i), 0, 0}, {double(i), 1, 0}));
    const std::vector<EntityId> ids = doc.add_entities(lines);
    const auto kept_before = entities_with_handles(doc);
    std::vector<EntityId> gone(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(removed));
    // An id that was never stored is passed over and not counted.
    gone.push_back(make::point({0, 0, 0}).props.id);
    gone.push_back(ids[0]);  // twice: removed once
    doc.begin_transaction();
    // The count covers only the stored ids actually removed, so the duplicate and the unknown id
    // add nothing.
    EXPECT_EQ(doc.remove_entities(gone), removed);
    EXPECT_EQ(doc.entity_count(), 800u - removed);
    EXPECT_FALSE(doc.get_entity(ids[0]));
    EXPECT_EQ(doc.store().query_intersecting({-1, -1, 1000, 2}).size(), 800u - removed);
    // Lines sit at x = 0..799, so the box up to removed - 0.5 covers exactly the removed ones and
    // is now empty, and the next box finds only the line at x = removed.
    EXPECT_TRUE(doc.store().query_intersecting({-0.5, -1, removed - 0.5, 2}).empty());
    EXPECT_EQ(doc.store().query_intersecting({removed - 0.5, -1, removed + 0.5, 2}),
              std::vector<EntityId>{ids[removed]});
    doc.rollback_transaction();
    EXPECT_EQ(entities_with_handles(doc), kept_before);
    EXPECT_EQ(doc.store().query_intersecting({-1, -1, 1000, 2}).size(), 800u);
  }
}

// Many entities replaced at once (the index repacked) or a few (each box
// moved): the index finds them where they now are, entities not stored are
// passed over, each is journaled as one change, and a rollback puts back
// what was there.
TEST(Document, ReplacedInOneBatchAsIfOneByOne) {
  for (const std::size_t replaced : {3u, 600u}) {
    SCOPED_TRACE(replaced);
    Document doc;
    std::vector<EntityRecord> lines;
    for (int i = 0; i < 800; ++i) lines.push_back(make::line({double(i), 0, 0}, {double(i), 1, 0}));
    const std::vector<EntityId> ids = doc.add_entities(lines);
    const auto kept_before = entities_with_handles(doc);
    std::vector<EntityRecord> moved;
    for (std::size_t i = 0; i < replaced; ++i) {
      Line line = entity_as<Line>(*doc.get_entity(ids[i]));
      // Each moved line is shifted to y = 50, clear of the original row.
      line.start.y = line.end.y = 50;
      moved.push_back(line);
    }
    moved.push_back(make::point({0, 50, 0}));  // not stored
    doc.begin_transaction();
    // The unstored point is skipped, so the count equals replaced.
    EXPECT_EQ(doc.replace_entities(moved), replaced);
    EXPECT_EQ(doc.entity_count(), 800u);
    EXPECT_FALSE(doc.get_entity(id_of(moved.back())));
    EXPECT_EQ(entity_as<Line>(*doc.get_entity(ids[0])).start.y, 50);
    EXPECT_EQ(doc.store().query_intersecting({-1, 49, 1000, 51}).size(), replaced);
    EXPECT_EQ(doc.store().query_intersecting({-1, -1, 1000, 2}).size(), 800u - replaced);
    // Each replaced entity is journaled once in the transaction's changes, as Modified and in
    // input order.
    const std::vector<ChangeRecord> changes = doc.transaction_changes();
    ASSERT_EQ(changes.size(), replaced);
    EXPECT_EQ(changes.front().kind, ChangeRecord::Kind::Modified);
    EXPECT_EQ(changes.front().id, ids[0]);
    EXPECT_EQ(changes.back().id, ids[replaced - 1]);
    doc.rollback_transaction();
    EXPECT_EQ(entities_with_handles(doc), kept_before);
    EXPECT_EQ(doc.store().query_intersecting({-1, -1, 1000, 2}).size(), 800u);
  }
}
