/*
 * Tests EntityStore, which keeps entity records by id together with a handle per entity, a draw
 * order, a spatial index of 2D boxes answered by query_intersecting and query_within, and the
 * followers named in dimension associations. Erase and restore keep an entity's place and handle,
 * replace keeps both and moves the box, and a bulk load (begin_bulk_load … end_bulk_load) fills
 * the index only at its end. Batch insert, erase and replace and very large loads are checked
 * against a twin store driven one call at a time, by comparing every answer either store gives.
 */
#include "cad/core/entity_store.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <functional>
#include <limits>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {
// Sorts a copy, so index answers, whose order is not fixed, compare as sets.
std::vector<EntityId> sorted(std::vector<EntityId> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Inserts points at x = 0, 1, ... n - 1 and answers their ids in order.
std::vector<EntityId> insert_points(EntityStore& store, int n) {
  std::vector<EntityId> ids;
  for (int i = 0; i < n; ++i) {
    auto p = make::point({double(i), 0, 0});
    // The id is read before the insert so the returned ids follow insertion order.
    ids.push_back(p.props.id);
    store.insert(p);
  }
  return ids;
}
}  // namespace

TEST(EntityStore, HandlesCountFromOneAndDrawOrderFollowsAdds) {
  EntityStore store;
  auto a = make::line({0, 0, 0}, {1, 1, 0});
  auto b = make::circle({5, 5, 0}, 1);
  store.insert(a);
  store.insert(b);
  // The first entity gets handle 1 and the second 2; id_of_handle maps back, and draw order
  // follows the inserts.
  EXPECT_EQ(store.handle_of(a.props.id), 1u);
  EXPECT_EQ(store.handle_of(b.props.id), 2u);
  EXPECT_EQ(store.id_of_handle(2), b.props.id);
  EXPECT_EQ(store.ordered_ids(), (std::vector<EntityId>{a.props.id, b.props.id}));
}

TEST(EntityStore, HandleCounterWrapsToOneNeverZero) {
  EntityStore store;
  store.set_next_handle(std::numeric_limits<Handle>::max());
  auto a = make::point({0, 0, 0});
  auto b = make::point({1, 0, 0});
  store.insert(a);
  store.insert(b);
  // The entity that takes the largest handle is followed by handle 1, so the counter skips 0 when
  // it wraps. Setting the next handle to 0 also yields 1.
  EXPECT_EQ(store.handle_of(a.props.id), std::numeric_limits<Handle>::max());
  EXPECT_EQ(store.handle_of(b.props.id), 1u);
  store.set_next_handle(0);
  EXPECT_EQ(store.next_handle(), 1u);
}

TEST(EntityStore, ReAddingAnIdKeepsOneDrawOrderEntry) {
  EntityStore store;
  auto a = make::line({0, 0, 0}, {1, 1, 0});
  auto b = make::point({2, 2, 0});
  store.insert(a);
  store.insert(b);
  a.end = {9, 9, 0};
  // Inserting a's id again replaces its record and moves it to the end of the draw order. The size
  // stays 2, and a is given a new handle.
  store.insert(a);
  EXPECT_EQ(store.size(), 2u);
  EXPECT_EQ(store.ordered_ids(), (std::vector<EntityId>{b.props.id, a.props.id}));
  EXPECT_EQ(entity_as<Line>(*store.get(a.props.id)).end, (Point3D{9, 9, 0}));
  EXPECT_EQ(store.id_of_handle(1), std::nullopt);  // its old handle is released
}

TEST(EntityStore, RestorePutsAnEntityBackWhereItWas) {
  EntityStore store;
  const std::vector<EntityId> ids = insert_points(store, 5);
  auto removed = store.erase(ids[2]);
  ASSERT_TRUE(removed);
  store.insert(make::point({9, 9, 0}));
  // erase returns the removed record and its placement, and restore takes both back. The entity
  // returns to index 2 of the six and to handle 3, even though another point was inserted
  // meanwhile.
  store.restore(removed->first, removed->second);
  auto order = store.ordered_ids();
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[2], ids[2]);
  EXPECT_EQ(store.handle_of(ids[2]), 3u);
  EXPECT_EQ(store.id_of_handle(3), ids[2]);
}

TEST(EntityStore, RestoreAfterCompactionStillFindsItsPlace) {
  EntityStore store;
  const std::vector<EntityId> ids = insert_points(store, 5000);
  auto kept = store.erase(ids[10]);
  for (int i = 100; i < 4000; ++i) store.erase(ids[i]);  // forces compaction
  // After 3,900 erases the store holds 1,099 entities plus the restored one. ids[10] is back at
  // index 10, just before ids[11], so its place survives compaction.
  store.restore(kept->first, kept->second);
  auto order = store.ordered_ids();
  ASSERT_EQ(order.size(), 1100u);
  EXPECT_EQ(order[10], ids[10]);
  EXPECT_EQ(order[11], ids[11]);
}

TEST(EntityStore, WalksInDrawOrderSeeOnlyLiveEntitiesAsTheyNowAre) {
  EntityStore store;
  const std::vector<EntityId> ids = insert_points(store, 3000);
  auto first = store.erase(ids[0]);
  // ids[0] and the 1,000 odd ids below 2,000 are erased, leaving 1,999. The new point and the
  // restored ids[0] bring the count to 2,001.
  for (int i = 1; i < 2000; i += 2) store.erase(ids[i]);  // compacts once stale entries dominate
  auto moved = make::point({-5, 0, 0});
  moved.props.id = ids[2];
  // The replacement for ids[2] keeps its draw-order place, so its x of −5 comes second, right
  // after the restored ids[0].
  store.replace(ids[2], moved);
  store.insert(make::point({7000, 0, 0}));
  store.restore(first->first, first->second);
  std::vector<double> xs;
  store.for_each_ordered([&](const EntityRecord& e) { xs.push_back(entity_as<PointEntity>(e).location.x); });
  ASSERT_EQ(xs.size(), 3000u - 1000u + 1u);
  EXPECT_EQ(xs[0], 0.0);    // restored at its old place
  EXPECT_EQ(xs[1], -5.0);   // replaced in place
  EXPECT_EQ(xs[2], 4.0);
  EXPECT_EQ(xs.back(), 7000.0);
  EXPECT_EQ(store.ordered_ids().size(), xs.size());
}

TEST(EntityStore, ReplaceKeepsHandleAndPlaceAndMovesTheBox) {
  EntityStore store;
  auto line = make::line({0, 0, 0}, {1, 1, 0});
  store.insert(line);
  store.insert(make::point({50, 50, 0}));
  auto moved = line;
  moved.start = {100, 100, 0};
  moved.end = {101, 101, 0};
  // replace returns the record it displaced. The index then finds the line only at its new box,
  // and an unknown id gives an empty result.
  auto previous = store.replace(line.props.id, moved);
  ASSERT_TRUE(previous);
  EXPECT_EQ(entity_as<Line>(*previous).start, (Point3D{0, 0, 0}));
  EXPECT_EQ(store.handle_of(line.props.id), 1u);
  EXPECT_EQ(store.ordered_ids().front(), line.props.id);
  EXPECT_TRUE(store.query_intersecting({-1, -1, 2, 2}).empty());
  EXPECT_EQ(store.query_intersecting({99, 99, 102, 102}), std::vector<EntityId>{line.props.id});
  EXPECT_FALSE(store.replace(Uuid::random_v4(), moved));
}

TEST(EntityStore, SpatialQueriesIntersectingAndWithin) {
  EntityStore store;
  auto inside = make::line({1, 1, 0}, {2, 2, 0});
  auto crossing = make::line({5, 5, 0}, {20, 5, 0});
  auto outside = make::circle({100, 100, 0}, 1);
  // The circle with a NaN centre is stored but never indexed. Intersecting finds the inside and
  // crossing lines; within finds only the line wholly inside the box.
  auto undefined = make::circle({NAN, 0, 0}, 1);  // never indexed
  for (const EntityRecord& e : {EntityRecord(inside), EntityRecord(crossing), EntityRecord(outside),
                                EntityRecord(undefined)})
    store.insert(e);
  EXPECT_EQ(sorted(store.query_intersecting({0, 0, 10, 10})), sorted({inside.props.id, crossing.props.id}));
  EXPECT_EQ(store.query_within({0, 0, 10, 10}), std::vector<EntityId>{inside.props.id});
}

TEST(EntityStore, BulkLoadPacksTheIndexOnce) {
  EntityStore store;
  store.begin_bulk_load();
  std::vector<EntityId> ids;
  for (int i = 0; i < 100; ++i) {
    auto p = make::point({double(i), double(i), 0});
    ids.push_back(p.props.id);
    store.insert(p);
  }
  store.erase(ids[5]);
  // While the load is under way the index answers nothing. Afterwards it holds the 99 points still
  // stored, and the erased point at (5,5) is not found.
  EXPECT_TRUE(store.query_intersecting({0, 0, 100, 100}).empty());
  store.end_bulk_load();
  EXPECT_EQ(store.query_intersecting({0, 0, 100, 100}).size(), 99u);
  EXPECT_EQ(store.query_intersecting({4.5, 4.5, 5.5, 5.5}).size(), 0u);
}

// Whatever happens while a bulk load is under way, the packed index answers
// what an index kept up entity by entity answers.
TEST(EntityStore, BulkLoadIndexAgreesWithOneKeptUpEntityByEntity) {
  using Step = std::function<void(EntityStore&, const std::vector<EntityId>&)>;
  // Each step runs mid-load on the bulk store and, identically, on a store that keeps its index up
  // entity by entity.
  const std::vector<std::pair<const char*, Step>> cases = {
      {"only inserts", [](EntityStore&, const std::vector<EntityId>&) {}},
      {"an erase", [](EntityStore& s, const std::vector<EntityId>& ids) { s.erase(ids[3]); }},
      {"a replace that moves a box",
       [](EntityStore& s, const std::vector<EntityId>& ids) { s.replace(ids[4], make::point({500, 500, 0})); }},
      {"an erase put back",
       [](EntityStore& s, const std::vector<EntityId>& ids) {
         auto out = s.erase(ids[2]);
         s.restore(std::move(out->first), out->second);
       }},
      {"a re-insert under a stored id",
       [](EntityStore& s, const std::vector<EntityId>& ids) {
         auto again = make::point({300, 300, 0});
         again.props.id = ids[1];
         s.insert(again);
       }},
      {"a draw-order move", [](EntityStore& s, const std::vector<EntityId>& ids) {
         s.move_in_order({ids[0]}, DrawOrderMove::ToEnd);
       }}};
  // With filled_before, 10 points are already indexed when the load begins, so the packed index
  // must merge with what it held.
  for (const bool filled_before : {false, true}) {
    for (const auto& [name, step] : cases) {
      EntityStore bulk, kept;
      std::vector<EntityId> ids;
      const auto add = [&](int i) {
        auto p = make::point({double(i), double(i), 0});
        ids.push_back(p.props.id);
        bulk.insert(p);
        kept.insert(p);
      };
      int i = 0;
      if (filled_before)
        for (; i < 10; ++i) add(i);
      bulk.begin_bulk_load();
      // The load inserts 10 points, then runs the step, then inserts 5 more before it ends.
      for (const int end = i + 10; i < end; ++i) add(i);
      step(bulk, ids);
      step(kept, ids);
      for (const int end = i + 5; i < end; ++i) add(i);
      bulk.end_bulk_load();
      // The query boxes are everything, a window over points 3 to 6, and the area holding the
      // points moved to 300 and 500.
      for (const Box2& box : {Box2{-1, -1, 1000, 1000}, Box2{2.5, 2.5, 6.5, 6.5}, Box2{299, 299, 501, 501}})
        EXPECT_EQ(sorted(bulk.query_intersecting(box)), sorted(kept.query_intersecting(box)))
            << name << (filled_before ? ", store filled before the load" : "");
    }
  }
}

TEST(EntityStore, InsertUnderAGivenHandleMovesTheNextHandleOnlyForward) {
  struct Case {
    Handle next_before, given, next_after;
  };
  constexpr Handle kMax = std::numeric_limits<Handle>::max();
  // The next handle moves to given + 1 only when that is larger: 129 after 1 gives 130, and 129
  // leaves 200 or 130 unchanged. A given maximum handle leaves the next handle at 5 rather than
  // wrapping it.
  for (const Case& c : {Case{1, 129, 130}, Case{200, 129, 200}, Case{130, 129, 130}, Case{5, kMax, 5}}) {
    EntityStore store;
    store.set_next_handle(c.next_before);
    auto line = make::line({0, 0, 0}, {1, 1, 0});
    const auto placement = store.insert_with_handle(line, c.given);
    EXPECT_EQ(placement.handle, c.given);
    EXPECT_EQ(store.id_of_handle(c.given), line.props.id);
    EXPECT_EQ(store.next_handle(), c.next_after) << "given " << c.given << ", next was " << c.next_before;
  }
  EntityStore store;
  const auto ids = insert_points(store, 1);
  // The first plain insert takes handle 1, and the given handle 7 moves the next handle to 8.
  store.insert_with_handle(make::point({9, 9, 0}), 7);
  const auto third = insert_points(store, 1);
  EXPECT_EQ(store.handle_of(third[0]), 8u) << "plain inserts continue after the given handle";
  EXPECT_EQ(store.ordered_ids().front(), ids[0]);
  EXPECT_EQ(store.ordered_ids().back(), third[0]) << "a given handle does not change draw order";
}

TEST(EntityStore, DrainingHandsOverEveryEntityInDrawOrderAndLeavesTheStoreEmpty) {
  EntityStore store;
  const auto ids = insert_points(store, 4);
  store.erase(ids[1]);
  store.move_in_order({ids[0]}, DrawOrderMove::ToEnd);
  auto text = make::text({7, 7, 0}, "kept whole", 2.5);
  store.insert(text);
  const Handle next = store.next_handle();

  std::vector<EntityRecord> taken;
  // drain_ordered hands each live record over as an rvalue, in draw order. The erased ids[1] is
  // skipped, and ids[0], moved to the end, comes after ids[3].
  store.drain_ordered([&](EntityRecord&& e) { taken.push_back(std::move(e)); });
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(id_of(taken[0]), ids[2]);
  EXPECT_EQ(id_of(taken[1]), ids[3]);
  EXPECT_EQ(id_of(taken[2]), ids[0]) << "a moved entity comes where it was moved to";
  EXPECT_EQ(entity_as<TextEntity>(taken[3]).text, "kept whole");

  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(store.ordered_ids().empty());
  EXPECT_EQ(store.get(ids[2]), nullptr);
  EXPECT_EQ(store.id_of_handle(3), std::nullopt);
  EXPECT_TRUE(store.query_intersecting({-100, -100, 100, 100}).empty());
  // The drained store is empty in every view but keeps its handle counter, so the next insert gets
  // the next handle rather than 1.
  EXPECT_EQ(store.next_handle(), next) << "handles given before are not given again";
  store.insert(taken[0]);
  EXPECT_EQ(store.handle_of(ids[2]), next);
  EXPECT_EQ(store.ordered_ids(), std::vector<EntityId>{ids[2]});
}

namespace {
// Short lines scattered over a 1,000-unit square, the same for a given seed.
std::vector<EntityRecord> scattered_lines(int n, unsigned seed) {
  std::vector<EntityRecord> lines;
  unsigned state = seed;
  const auto next = [&] {
    // The state is fed through a fixed multiply-and-add, so a seed always gives the same lines.
    // Each value is (state >> 8) % 100000 / 100, which lies in [0, 999.99].
    state = state * 1103515245u + 12345u;
    return double((state >> 8) % 100000) / 100.0;
  };
  for (int i = 0; i < n; ++i) {
    const double x = next(), y = next();
    // Each line ends less than 10 units from its start in x and in y, since next() / 100 is under
    // 10.
    lines.push_back(make::line({x, y, 0}, {x + next() / 100.0, y + next() / 100.0, 0}));
  }
  return lines;
}

// Compares draw order, each id's handle, and both kinds of index answer over four boxes: the whole
// area, a block, a thin strip and a corner.
void expect_same_answers(const EntityStore& batched, const EntityStore& single, const std::string& what) {
  EXPECT_EQ(batched.ordered_ids(), single.ordered_ids()) << what;
  for (const EntityId& id : single.ordered_ids())
    ASSERT_EQ(batched.placement_of(id)->handle, single.placement_of(id)->handle) << what;
  for (const Box2& box : {Box2{-10, -10, 2000, 2000}, Box2{100, 100, 300, 250}, Box2{500, 0, 520, 1000},
                          Box2{999, 999, 1001, 1001}}) {
    EXPECT_EQ(sorted(batched.query_intersecting(box)), sorted(single.query_intersecting(box))) << what;
    EXPECT_EQ(sorted(batched.query_within(box)), sorted(single.query_within(box))) << what;
  }
}
}  // namespace

// A batch goes into the index packed with what it held or entity by entity,
// depending on its share of the index; either way the store answers what
// inserting the entities one at a time gives.
TEST(EntityStore, BatchInsertAnswersWhatOneByOneInsertsAnswer) {
  // Stores of 0 to 6,000 entities meet batches of 3 to 2,000, so the batch's share of the index
  // ranges from tiny to all of it.
  for (const int before : {0, 1, 300, 6000})
    for (const int batch : {3, 300, 2000}) {
      EntityStore batched, single;
      for (const EntityRecord& e : scattered_lines(before, 1)) {
        batched.insert(e);
        single.insert(e);
      }
      std::vector<EntityRecord> added = scattered_lines(batch, 2);
      added.push_back(make::circle({NAN, 0, 0}, 1));  // never indexed
      if (before > 0) {
        // An id already stored is replaced and moves to the end.
        added.push_back(*single.get(single.ordered_ids()[before / 2]));
        entity_as<Line>(added.back()).end = {1500, 1500, 0};
      }
      for (const EntityRecord& e : added) single.insert(e);
      // insert_batch returns one placement per record, in the order given; each is checked against
      // placement_of.
      const auto placements = batched.insert_batch(added);
      ASSERT_EQ(placements.size(), added.size());
      for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(batched.placement_of(id_of(added[i]))->handle, placements[i].handle);
      expect_same_answers(batched, single, std::to_string(before) + " stored, batch of " + std::to_string(batch));
    }
}

// Removing a large share repacks the index from what stays; a small share
// takes boxes out one by one. Both answer what single erases answer.
TEST(EntityStore, BatchEraseAnswersWhatOneByOneErasesAnswer) {
  for (const int erased : {2, 400, 3000}) {
    EntityStore batched, single;
    for (const EntityRecord& e : scattered_lines(4000, 3)) {
      batched.insert(e);
      single.insert(e);
    }
    std::vector<EntityId> ids;
    const std::vector<EntityId> order = single.ordered_ids();
    // Stepping by 7 through 4,000 ids never repeats, since 7 and 4,000 share no factor, so each
    // count names that many distinct ids.
    for (int i = 0; i < erased; ++i) ids.push_back(order[(i * 7) % order.size()]);
    ids.push_back(ids.front());       // named twice
    ids.push_back(EntityId::random_v4());  // names nothing
    std::vector<EntityId> handed;
    // The callback gets each record erase_batch removed, once. The id named twice is handed once
    // and the unknown id not at all, matching the single erases that succeed.
    batched.erase_batch(ids, [&](EntityRecord&& e, EntityStore::Placement) { handed.push_back(id_of(e)); });
    std::vector<EntityId> expected;
    for (const EntityId& id : ids)
      if (single.erase(id)) expected.push_back(id);
    EXPECT_EQ(handed, expected);
    expect_same_answers(batched, single, std::to_string(erased) + " erased");
  }
}

// Only the boxes that change move in the index, one by one or, when many
// move, by one repack; either way the store answers what replacing one at a
// time answers, with an id named twice, a box moved and moved back, a box
// leaving the index and a dimension that follows another line.
TEST(EntityStore, BatchReplaceAnswersWhatOneByOneReplacesAnswer) {
  for (const int changed : {2, 400, 3000}) {
    EntityStore batched, single;
    const std::vector<EntityRecord> lines = scattered_lines(4000, 4);
    DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
    dim.association = DimensionAssociation{{id_of(lines[0])}, DimensionAssociation::Kind::Linear, {}};
    for (const EntityRecord& e : lines) {
      batched.insert(e);
      single.insert(e);
    }
    batched.insert(dim);
    single.insert(dim);

    std::vector<EntityRecord> replacements;
    for (int i = 0; i < changed; ++i) {
      EntityRecord e = lines[(i * 7) % lines.size()];
      // Every third replacement changes only the linetype scale, so its box stays put; the rest
      // move their end to (i % 1000, 999).
      if (i % 3 == 0) props(e).linetype_scale = 2.0;  // the same box
      else entity_as<Line>(e).end = {double(i % 1000), 999.0, 0};
      replacements.push_back(std::move(e));
    }
    EntityRecord twice = replacements.back();
    entity_as<Line>(twice).start = {1, 1, 0};
    replacements.push_back(std::move(twice));
    replacements.push_back(lines[7]);  // moved above, now back where it was
    EntityRecord unindexable = lines[9];
    entity_as<Line>(unindexable).start = {NAN, 0, 0};
    replacements.push_back(std::move(unindexable));
    dim.association->entity_refs = {id_of(lines[1])};
    replacements.push_back(dim);
    replacements.push_back(make::point({3, 3, 0}));  // stored nowhere

    std::vector<EntityId> handed, expected;
    // The callback must fire once per replacement whose id is stored, in input order; the point
    // stored nowhere gets no call.
    batched.replace_batch(replacements, [&](EntityRecord&& e) { handed.push_back(id_of(e)); });
    for (const EntityRecord& e : replacements)
      if (single.replace(id_of(e), e)) expected.push_back(id_of(e));
    EXPECT_EQ(handed, expected);
    const std::string what = std::to_string(changed) + " replaced";
    expect_same_answers(batched, single, what);
    for (const EntityRecord& e : replacements) {
      // The box of each stored replacement must match. This covers lines[9], whose NaN start takes
      // it out of the index.
      if (single.contains(id_of(e))) EXPECT_EQ(*batched.box_of(id_of(e)), *single.box_of(id_of(e))) << what;
    }
    // Replacing the dimension moves it from following lines[0] to following lines[1].
    EXPECT_TRUE(batched.followers_of(id_of(lines[0])).empty()) << what;
    EXPECT_EQ(batched.followers_of(id_of(lines[1])), std::vector<EntityId>{dim.props.id}) << what;
  }
}

// A load large enough to have its values put in grid order before packing
// still indexes every box exactly once, into an empty store as into one
// whose index already holds boxes (only the loaded values are ordered then).
TEST(EntityStore, ALargeLoadIndexesEveryBoxOnce) {
  // The grid fills x and y from 0 to 374. The line at y = −1 spans the same x range, so it lies
  // under every column.
  constexpr int kSide = 375;  // 140,625 points, and a line under them all
  for (const int held : {0, 3000}) {
    EntityStore store;
    // With held at 3,000 the index already holds small circles at (500 + i, 500) when the load
    // starts.
    for (int i = 0; i < held; ++i) store.insert(make::circle({500.0 + i, 500.0, 0}, 0.25));
    store.begin_bulk_load();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) store.insert(make::point({double(x), double(y), 0}));
    store.insert(make::line({0, -1, 0}, {kSide - 1, -1, 0}));
    store.end_bulk_load();
    const std::vector<EntityId> all = sorted(store.query_intersecting({-10, -10, 400, 400}));
    EXPECT_EQ(all.size(), std::size_t{kSide * kSide + 1}) << held;
    // The answer is sorted, so a repeated id would sit next to itself; adjacent_find finding none
    // shows each box was indexed once.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << held;
    // The window from 10.5 to 30.5 by 20.5 to 40.5 holds a 20 × 20 block of grid points, 400 in
    // all.
    EXPECT_EQ(store.query_intersecting({10.5, 20.5, 30.5, 40.5}).size(), 400u) << held;
    // The box holds the ten points at y = 0, x 0 to 9. The line at y = −1 crosses it but runs on
    // to x = 374, so it only intersects.
    EXPECT_EQ(store.query_within({-0.5, -1.5, 9.5, 0.5}).size(), 10u) << held;  // the line reaches past it
    EXPECT_EQ(store.query_intersecting({-0.5, -1.5, 9.5, 0.5}).size(), 11u) << held;
    // This box covers every pre-held circle and no grid point, since the grid stops at 374. With
    // held at 0 it finds nothing.
    EXPECT_EQ(store.query_intersecting({499, 499, 500.0 + held, 501}).size(), std::size_t(held)) << held;
  }
}

namespace {
// Everything the store answers about its entities, ids and handles; the
// index's answers come from expect_same_answers.
void expect_same_store(const EntityStore& bulk, const EntityStore& single, const std::string& what) {
  // Beyond the index answers, the stores must agree on each id's seq, record and followers, on the
  // next handle, and on every handle from 1 up to two past the counter.
  ASSERT_EQ(bulk.size(), single.size()) << what;
  expect_same_answers(bulk, single, what);
  for (const EntityId& id : single.ordered_ids()) {
    const auto placed = single.placement_of(id);
    EXPECT_EQ(bulk.placement_of(id)->seq, placed->seq) << what;
    EXPECT_EQ(*bulk.get(id), *single.get(id)) << what;
    EXPECT_EQ(bulk.followers_of(id), single.followers_of(id)) << what;
  }
  ASSERT_EQ(bulk.next_handle(), single.next_handle()) << what;
  for (Handle h = 1; h < single.next_handle() + 3; ++h)
    EXPECT_EQ(bulk.id_of_handle(h), single.id_of_handle(h)) << what << ", handle " << h;
}
}  // namespace

// A bulk load files its entities under their ids and handles later than it
// stores them; whatever happens during the load, the store then answers,
// during the load and after it, what inserting one by one gives.
TEST(EntityStore, BulkLoadAnswersWhatOneByOneInsertsAnswer) {
  using Step = std::function<void(EntityStore&, const std::vector<EntityRecord>&)>;
  DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
  // Copies a line under the same id with its end moved to (x, 999), so inserting it re-adds a
  // stored id at a new box.
  const auto again = [](const EntityRecord& e, double x) {
    EntityRecord moved = e;
    entity_as<Line>(moved).end = {x, 999.0, 0};
    return moved;
  };
  const std::vector<std::pair<const char*, Step>> cases = {
      {"an id twice within the load",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) { s.insert(again(lines[45], 1)); }},
      {"an id three times within the load",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) {
         s.insert(again(lines[41], 2));
         s.insert(again(lines[41], 3));
       }},
      {"an id stored before the load",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) { s.insert(again(lines[3], 4)); }},
      {"a handle given twice within the load",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) {
         // Handle 500 is given twice, first to lines[30] and then to lines[31]'s moved copy.
         s.insert_with_handle(lines[30], 500);
         s.insert_with_handle(again(lines[31], 5), 500);
       }},
      {"a handle taken from an entity stored before the load",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) { s.insert_with_handle(lines[32], 5); }},
      {"an id given again after another took its handle",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) {
         s.insert_with_handle(lines[33], 700);
         s.insert_with_handle(lines[34], 700);
         s.insert(again(lines[33], 6));
       }},
      {"an id given again after it took another's handle",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) {
         s.insert_with_handle(lines[35], 5);
         s.insert(again(lines[35], 7));
       }},
      {"look-ups between the inserts",
       [&](EntityStore& s, const std::vector<EntityRecord>& lines) {
         s.insert(again(lines[46], 8));
         EXPECT_EQ(s.id_of_handle(50), id_of(lines[46]));
         EXPECT_EQ(s.id_of_handle(47), std::nullopt);  // its entity was given again
         s.insert(dim);
         // Re-inserting the dimension under its stored id leaves the count at 48 lines plus one
         // dimension.
         EXPECT_EQ(s.size(), 49u);
         EXPECT_EQ(s.followers_of(id_of(lines[45])), std::vector<EntityId>{id_of(dim)});
         s.insert(again(lines[44], 14));
         EXPECT_EQ(entity_as<Line>(*s.get(id_of(lines[44]))).end.x, 14);
         s.insert(again(lines[47], 9));
         EXPECT_EQ(s.ordered_ids().back(), id_of(lines[47]));
       }},
      {"an erase and a replace", [&](EntityStore& s, const std::vector<EntityRecord>& lines) {
         s.erase(id_of(lines[44]));
         s.replace(id_of(lines[4]), again(lines[4], 10));
         s.insert(again(lines[44], 11));
       }}};
  for (const auto& [name, step] : cases) {
    // 10 stored before the load, 40 loaded (the last one twice over), then
    // the case's own steps, a dimension that follows one of them, and more.
    std::vector<EntityRecord> lines = scattered_lines(60, 7);
    // The dimension is shared by all cases, so its association to lines[45] is set afresh each
    // time.
    dim.association = DimensionAssociation{{id_of(lines[45])}, DimensionAssociation::Kind::Linear, {}};
    EntityStore bulk, single;
    const auto both = [&](const std::function<void(EntityStore&)>& act) {
      act(bulk);
      act(single);
    };
    for (int i = 0; i < 10; ++i) both([&](EntityStore& s) { s.insert(lines[i]); });
    bulk.begin_bulk_load();
    for (int i = 10; i < 48; ++i) both([&](EntityStore& s) { s.insert(lines[i]); });
    both([&](EntityStore& s) { s.insert(dim); });
    both([&](EntityStore& s) { step(s, lines); });
    for (int i = 48; i < 60; ++i) both([&](EntityStore& s) { s.insert_with_handle(lines[i], 900 + i % 4); });
    bulk.end_bulk_load();
    expect_same_store(bulk, single, name);

    // After the load: erased slots are made again for new entities, and
    // boxes move; the index must name only what is stored now.
    const std::vector<EntityRecord> added = scattered_lines(5, 8);
    both([&](EntityStore& s) {
      for (int i = 12; i < 20; ++i) s.erase(id_of(lines[i]));
      for (const EntityRecord& e : added) s.insert(e);
      s.replace(id_of(lines[25]), again(lines[25], 12));
    });
    expect_same_store(bulk, single, std::string(name) + ", then erased, added and replaced");
  }
}
