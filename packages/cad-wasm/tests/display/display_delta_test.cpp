#include <gtest/gtest.h>

#include "cad/core/recorded_step.h"
#include "cad/engine/display/display_lists.h"
#include "display_fixture.h"

using namespace cad;
using namespace cad::display;
using namespace cad::display::testing;

namespace {

Json delta(Drawing& drawing, std::uint64_t since) { return Json::parse(display_list_delta(drawing, since)); }

// A drawing whose display has taken its first full list.
struct Settled : DisplayDrawing {
  Settled() { drawing.take_display_changes(); }
  std::uint64_t version() const { return drawing.data_version(); }

  // One committed step that adds the entity, as a command would.
  template <class E>
  EntityId add_step(E entity, int n, const std::string& layer = "0") {
    RecordedStep step(drawing);
    const EntityId id = add(std::move(entity), n, layer);
    step.commit();
    return id;
  }
  // One committed step that moves the entity by (dx, 0).
  void move_step(const EntityId& id, double dx) {
    RecordedStep step(drawing, StepRecord::OneStep);
    EntityRecord after = *doc().get_entity(id);
    visit_entity(
        [dx](auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, BlockEntity>) e.insert_point.x += dx;
          if constexpr (std::is_same_v<T, PointEntity>) e.location.x += dx;
        },
        after);
    doc().replace_entity(id, after);
    step.commit();
  }
};

}  // namespace

TEST(DisplayDelta, ANewDrawingAsksForAFullList) {
  DisplayDrawing d;
  EXPECT_EQ(display_list_delta(d.drawing, 1), R"({"fullResync":true,"removed":[],"upserted":[],"version":1})");
  EXPECT_EQ(display_list_delta(d.drawing, 1), R"({"fullResync":false,"removed":[],"upserted":[],"version":1})")
      << "the flag is cleared by the answer";
}

TEST(DisplayDelta, SinceAtOrAboveTheVersion) {
  Settled d;
  d.add_step(make::point({0, 0, 0}), 1);
  const std::uint64_t v = d.version();
  EXPECT_EQ(delta(d.drawing, v + 1)["fullResync"], true);
  d.add_step(make::point({0, 0, 0}), 2);
  const Json same = delta(d.drawing, d.version());
  EXPECT_EQ(same["fullResync"], false);
  EXPECT_TRUE(same["upserted"].empty());
  EXPECT_TRUE(d.drawing.dirty().empty()) << "every answer empties the set";
}

TEST(DisplayDelta, AddedAndErasedEntitiesInIdOrder) {
  Settled d;
  const std::uint64_t v0 = d.version();
  d.add_step(make::point({2, 0, 0}), 2);
  d.add_step(make::point({1, 0, 0}), 1);
  const Json added = delta(d.drawing, v0);
  EXPECT_EQ(added["fullResync"], false);
  EXPECT_EQ(added["version"], d.version());
  ASSERT_EQ(added["upserted"].size(), 2u);
  EXPECT_EQ(added["upserted"][0]["id"], fixed_id(1).to_string()) << "ids in ascending text order";
  EXPECT_EQ(added["upserted"][1]["id"], fixed_id(2).to_string());
  EXPECT_EQ(added["upserted"][0]["geometry"]["x"], 1.0) << "full display records";

  const std::uint64_t v1 = d.version();
  RecordedStep erase(d.drawing, StepRecord::OneStep);
  d.doc().remove_entity(fixed_id(2));
  erase.commit();
  const Json removed = delta(d.drawing, v1);
  EXPECT_EQ(json_text(removed["removed"]), "[\"" + fixed_id(2).to_string() + "\"]");
  EXPECT_TRUE(removed["upserted"].empty());
}

TEST(DisplayDelta, AnEntityOnAnOffLayerIsRemoved) {
  Settled d;
  d.add_layer("Off");
  d.layer("Off").on = false;
  const std::uint64_t v = d.version();
  d.add_step(make::point({0, 0, 0}), 1, "Off");
  EXPECT_EQ(json_text(delta(d.drawing, v)["removed"]), "[\"" + fixed_id(1).to_string() + "\"]");
}

TEST(DisplayDelta, MovingABlockReferenceRemovesItAndItsNestedReferences) {
  Settled d;
  d.define("Inner", {d.add(make::point({0, 0, 0}), 1)});
  d.define("Outer", {d.add(make::point({5, 0, 0}), 2), d.add(make::block_reference("Inner", {1, 0, 0}, {}), 3)});
  const EntityId ref = d.add_step(make::block_reference("Outer", {0, 0, 0}, {}), 4);
  d.drawing.take_display_changes();
  const std::uint64_t v = d.version();
  d.move_step(ref, 10);
  const Json moved = delta(d.drawing, v);
  EXPECT_EQ(json_text(moved["removed"]), "[\"" + ref.to_string() + "\",\"" + fixed_id(3).to_string() + "\"]");
  ASSERT_EQ(moved["upserted"].size(), 2u);
  EXPECT_EQ(moved["upserted"][0]["x"], 15.0);
  EXPECT_EQ(moved["upserted"][0]["insert_id"], ref.to_string());
  EXPECT_EQ(moved["upserted"][1]["x"], 11.0);
  EXPECT_EQ(moved["upserted"][1]["insert_id"], fixed_id(3).to_string());
}

TEST(DisplayDelta, FullResyncCases) {
  {
    Settled d;  // more than 2000 touched ids
    const std::uint64_t v = d.version();
    RecordedStep step(d.drawing);
    for (int i = 1; i <= 2001; ++i) d.add(make::point({0, 0, 0}), i);
    step.commit();
    EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);
  }
  {
    Settled d;  // exactly 2000 still goes as a delta
    const std::uint64_t v = d.version();
    RecordedStep step(d.drawing);
    for (int i = 1; i <= 2000; ++i) d.add(make::point({0, 0, 0}), i);
    step.commit();
    const Json answer = delta(d.drawing, v);
    EXPECT_EQ(answer["fullResync"], false);
    EXPECT_EQ(answer["upserted"].size(), 2000u);
  }
}

// Undo and redo tell the display the entities of the step they move, as the
// step's own commit did.
TEST(DisplayDelta, UndoAndRedoAreDeltas) {
  Settled d;
  const std::uint64_t v = d.version();
  const EntityId id = d.add_step(make::point({0, 0, 0}), 1);
  d.drawing.undo();
  const Json undone = delta(d.drawing, v);
  EXPECT_EQ(undone["fullResync"], false);
  EXPECT_EQ(json_text(undone["removed"]), "[\"" + id.to_string() + "\"]");
  EXPECT_TRUE(undone["upserted"].empty());
  const std::uint64_t before_redo = d.version();
  d.drawing.redo();
  const Json redone = delta(d.drawing, before_redo);
  EXPECT_EQ(redone["fullResync"], false);
  ASSERT_EQ(redone["upserted"].size(), 1u);
  EXPECT_EQ(redone["upserted"][0]["id"], id.to_string());
}

// Past 2000 ids a delta is still sent while it holds at most half the
// drawing: moving 2500 of 6000 entities, undoing that, and erasing 2500 are
// deltas; moving 3001 is a full list.
TEST(DisplayDelta, APartOfALargeDrawingIsADelta) {
  Settled d;
  {
    RecordedStep step(d.drawing);
    for (int i = 1; i <= 6000; ++i) d.add(make::point({double(i), 0, 0}), i);
    step.commit();
  }
  d.drawing.take_display_changes();
  const auto move_points = [&](int from, int to) {
    RecordedStep step(d.drawing, StepRecord::OneStep);
    for (int i = from; i <= to; ++i) {
      EntityRecord after = *d.doc().get_entity(fixed_id(i));
      entity_if<PointEntity>(after)->location.y = 5;
      d.doc().replace_entity(fixed_id(i), after);
    }
    step.commit();
  };
  std::uint64_t v = d.version();
  move_points(1, 2500);
  const Json moved = delta(d.drawing, v);
  EXPECT_EQ(moved["fullResync"], false);
  EXPECT_EQ(moved["upserted"].size(), 2500u);
  v = d.version();
  d.drawing.undo();
  const Json undone = delta(d.drawing, v);
  EXPECT_EQ(undone["fullResync"], false);
  EXPECT_EQ(undone["upserted"].size(), 2500u);
  EXPECT_EQ(undone["upserted"][0]["y"], 0.0);
  v = d.version();
  move_points(1, 3001);
  EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);

  // Erasing 2500 of them is measured against the 6000 they were taken from.
  v = d.version();
  {
    RecordedStep step(d.drawing, StepRecord::OneStep);
    for (int i = 1; i <= 2500; ++i) d.doc().remove_entity(fixed_id(i));
    step.commit();
  }
  const Json erased = delta(d.drawing, v);
  EXPECT_EQ(erased["fullResync"], false);
  EXPECT_EQ(erased["removed"].size(), 2500u);
}

// The limit counts the ids of every step since the last answer, each once.
TEST(DisplayDelta, TheLimitCountsEveryStepSinceTheLastAnswer) {
  const auto steps_of = [](Settled& d, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [first, last] : ranges) {
      RecordedStep step(d.drawing, StepRecord::OneStep);
      for (int i = first; i <= last; ++i) {
        if (d.doc().get_entity(fixed_id(i))) d.doc().replace_entity(fixed_id(i), make::point({1, 1, 0}));
        else d.add(make::point({0, 0, 0}), i);
      }
      step.commit();
    }
  };
  {
    Settled d;
    const std::uint64_t v = d.version();
    steps_of(d, {{1, 1000}, {1001, 2000}, {1990, 2000}});
    const Json answer = delta(d.drawing, v);
    EXPECT_EQ(answer["fullResync"], false) << "ids met again count once";
    EXPECT_EQ(answer["upserted"].size(), 2000u);
  }
  {
    Settled d;
    const std::uint64_t v = d.version();
    steps_of(d, {{1, 1000}, {1001, 2001}});
    EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);
    steps_of(d, {{2002, 2002}});
    const Json next = delta(d.drawing, d.version() - 1);
    EXPECT_EQ(next["fullResync"], false) << "the next answer starts counting afresh";
    EXPECT_EQ(next["upserted"].size(), 1u);
  }
}

TEST(DisplayDelta, SinceOlderThanTheLastAnswerIsAFullResync) {
  Settled d;
  const std::uint64_t v0 = d.version();
  d.add_step(make::point({0, 0, 0}), 1);
  EXPECT_EQ(delta(d.drawing, v0)["fullResync"], false);
  EXPECT_EQ(d.drawing.display_taken_version(), d.version());
  d.add_step(make::point({0, 0, 0}), 2);
  // The set no longer holds entity 1: a page still at v0 would miss it.
  EXPECT_EQ(delta(d.drawing, v0)["fullResync"], true);
}

TEST(DisplayDelta, AChangedBlockMemberAsksForAFullList) {
  Settled d;
  const EntityId member = d.add(make::point({0, 0, 0}), 1);
  d.define("B", {member});
  d.add(make::block_reference("B", {0, 0, 0}, {}), 2);
  d.add(make::block_reference("B", {9, 0, 0}, {}), 3);
  const std::uint64_t v = d.version();
  d.move_step(member, 1);
  EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);
}
