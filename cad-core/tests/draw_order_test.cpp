// Draw-order moves: where the entities land, their relative order kept,
// undo and rollback bringing the old order back, the display told to take a
// full list, and erased entities put back by undo keeping their places.
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/core/recorded_step.h"

using namespace cad;

namespace {

class DrawOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; ++i) ids.push_back(d.doc().add_entity(make::line({double(i), 0, 0}, {double(i), 1, 0})));
    d.take_display_changes();
  }
  // The entities' indices in draw order.
  std::vector<int> order() const {
    std::vector<int> out;
    for (const EntityId& id : d.doc().store().ordered_ids())
      out.push_back(static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
    return out;
  }
  DrawSeq seq(int i) const { return d.doc().store().placement_of(ids[i])->seq; }
  std::size_t move(std::vector<int> which, DrawOrderMove where, DrawSeq anchor = 0) {
    std::vector<EntityId> moving;
    for (int i : which) moving.push_back(ids[i]);
    RecordedStep step(d, StepRecord::OneStepWhenChanged);
    return d.doc().move_in_draw_order(moving, where, anchor);
  }

  Drawing d;
  std::vector<EntityId> ids;
};

}  // namespace

TEST_F(DrawOrder, MovesKeepTheirRelativeOrder) {
  struct Case {
    const char* name;
    std::vector<int> which;
    DrawOrderMove where;
    int anchor;  // index of the anchor entity, -1 for none
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {"front", {3, 1}, DrawOrderMove::ToEnd, -1, {0, 2, 4, 5, 1, 3}},
      {"back", {4, 2}, DrawOrderMove::ToStart, -1, {2, 4, 0, 1, 3, 5}},
      {"after", {0, 5}, DrawOrderMove::After, 2, {1, 2, 0, 5, 3, 4}},
      {"before", {5, 4}, DrawOrderMove::Before, 1, {0, 4, 5, 1, 2, 3}},
      {"after the last", {1}, DrawOrderMove::After, 5, {0, 2, 3, 4, 5, 1}},
      {"before the first", {3}, DrawOrderMove::Before, 0, {3, 0, 1, 2, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawSeq anchor = c.anchor < 0 ? 0 : seq(c.anchor);
    EXPECT_EQ(move(c.which, c.where, anchor), c.which.size());
    EXPECT_EQ(order(), c.expected);
    d.undo();
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
}

TEST_F(DrawOrder, OneUndoStepThatTheDisplayTakesAsAFullList) {
  const auto version = d.data_version();
  move({0}, DrawOrderMove::ToEnd);
  EXPECT_EQ(d.history().undo_stack().size(), 1u);
  EXPECT_GT(d.data_version(), version);
  EXPECT_TRUE(d.full_resync());
  d.undo();
  d.redo();
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

TEST_F(DrawOrder, RepeatedMovesIntoOneGapStayInOrder) {
  // Each move halves the room between two neighbours until they must move
  // apart; the order stays right throughout, and undo walks it back.
  for (int round = 0; round < 40; ++round) move({round % 2 == 0 ? 5 : 4}, DrawOrderMove::After, seq(0));
  EXPECT_EQ(order(), (std::vector<int>{0, 4, 5, 1, 2, 3}));
  move({3}, DrawOrderMove::Before, seq(4));
  EXPECT_EQ(order(), (std::vector<int>{0, 3, 4, 5, 1, 2}));
  while (d.history().can_undo()) d.undo();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DrawOrder, RollbackRestoresTheOrder) {
  d.doc().begin_transaction();
  d.doc().move_in_draw_order({ids[0], ids[1]}, DrawOrderMove::ToEnd);
  d.doc().rollback_transaction();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DrawOrder, AnErasedEntityComesBackToItsPlace) {
  {
    RecordedStep step(d);
    d.doc().remove_entity(ids[2]);
  }
  move({4}, DrawOrderMove::ToStart);
  d.undo();
  d.undo();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DrawOrder, NothingStoredMovesNothing) {
  RecordedStep step(d, StepRecord::OneStepWhenChanged);
  EXPECT_EQ(d.doc().move_in_draw_order({Uuid::random_v4()}, DrawOrderMove::ToEnd), 0u);
  EXPECT_FALSE(step.commit());
}
