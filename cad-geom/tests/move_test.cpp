/*
 * Checks move_entities, which moves entities by the destination minus the base point and answers a
 * status and the ids it moved. Ids that are missing, on a locked layer or given again are skipped.
 * The spatial lookup used by pick_edit_entity follows the move, and a non-finite displacement is
 * refused without any change.
 */
#include "cad/geom/move.h"

#include <cmath>
#include <gtest/gtest.h>

#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/geom/pick.h"
#include "sample_entities.h"

using namespace cad;
using namespace cad::geom;

// Each sample is put on LayerId{} before it is added, and the displacement is (11,6) − (1,1) =
// (10,5), so every tracked position must shift by exactly that.
TEST(MoveEntities, MovesEveryKindAndAnswersWhatMoved) {
  Document doc;
  std::vector<EntityId> ids;
  for (EntityRecord e : samples::one_of_each_kind()) {
    props(e).layer = LayerId{};
    ids.push_back(doc.add_entity(e));
  }
  const MoveOutcome outcome = move_entities(doc, ids, {1, 1}, {11, 6});
  ASSERT_TRUE(outcome.status.ok);
  EXPECT_EQ(outcome.moved, ids);
  // The samples are built afresh because the loop above changed its own copies.
  const auto originals = samples::one_of_each_kind();
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const auto before = samples::tracked_positions(originals[k]);
    const auto after = samples::tracked_positions(*doc.get_entity(ids[k]));
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x + 10) << entity_kind_name(kind_of(originals[k])) << " position " << i;
      EXPECT_EQ(after[i].y, before[i].y + 5) << entity_kind_name(kind_of(originals[k])) << " position " << i;
    }
  }
}

// The ids are a random missing one, the locked line, and the free line twice. Only the free line
// moves, and only once, so its start.x ends at 3, not 6.
TEST(MoveEntities, SkipsMissingLockedAndRepeatedIds) {
  Document doc;
  const LayerId locked = samples::add_layer(doc, "Locked", true, false, true);

  const EntityId free_line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {1, 0, 0}));
  auto held = make::line({0, 0, 0}, {1, 0, 0});
  held.props.layer = locked;
  const EntityId locked_line = doc.add_entity(held);

  const MoveOutcome outcome =
      move_entities(doc, {Uuid::random_v4(), locked_line, free_line, free_line}, {0, 0}, {3, 0});
  ASSERT_TRUE(outcome.status.ok);
  EXPECT_EQ(outcome.moved, std::vector<EntityId>{free_line});
  EXPECT_EQ(entity_as<Line>(*doc.get_entity(free_line)).start.x, 3) << "moved once, not twice";
  EXPECT_EQ(entity_as<Line>(*doc.get_entity(locked_line)).start.x, 0);
}

// The solid starts at (0,0)–(2,2) and ends at (100,100)–(102,102). A pick at (1,1) is then well
// beyond the pick limit from it.
TEST(MoveEntities, RefreshesTheSpatialIndex) {
  Document doc;
  const EntityId solid = samples::add_on_layer_zero(doc, make::solid({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}));
  ASSERT_EQ(move_entities(doc, {solid}, {0, 0}, {100, 100}).moved.size(), 1u);
  EXPECT_EQ(pick_edit_entity(doc, {101, 101}), solid) << "found at its new place";
  EXPECT_FALSE(pick_edit_entity(doc, {1, 1})) << "gone from its old place";
}

// A NaN in the destination fails the status, moves nothing and leaves the line's end at 1.
TEST(MoveEntities, RefusesANonFiniteDisplacement) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {1, 0, 0}));
  const MoveOutcome outcome = move_entities(doc, {line}, {0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0});
  EXPECT_FALSE(outcome.status.ok);
  EXPECT_TRUE(outcome.moved.empty());
  EXPECT_EQ(entity_as<Line>(*doc.get_entity(line)).end.x, 1);
}
