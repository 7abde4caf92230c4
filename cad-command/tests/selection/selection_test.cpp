/*
 * Exercises SelectionController's point picks and window selections against a fresh Drawing. It
 * checks how the PICKBOX system variable and the zoom set the pick reach, which entity wins a tie,
 * and how hidden and locked layers, PICKADD, shift and PICKFIRST change the selection. It also
 * checks how window, crossing and select_by_ids build their id lists. Every test adds entities
 * through the fixture and then passes the same Drawing to the controller.
 */
#include <gtest/gtest.h>

#include "cad/command/selection/selection_controller.h"
#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"

using namespace cad;

class Picking : public ::testing::Test {
 protected:
  // Moves the record into the drawing's document and returns the id the document assigns, which
  // the tests compare with the pick answers.
  EntityId add(EntityRecord e) { return d.doc().add_entity(std::move(e)); }
  Drawing d;
  SelectionController s;
};

TEST_F(Picking, ToleranceIsPickboxPixels) {
  const SysvarTable& vars = d.doc().sysvars();
  // With the default PICKBOX the reach is 3 at zoom 1 and 3 / 0.1 = 30 at zoom 0.1, so the pickbox
  // is divided by the zoom.
  EXPECT_EQ(pick_tolerance(vars, 1.0), 3.0);
  EXPECT_EQ(pick_tolerance(vars, 0.1), 30.0);
  EXPECT_EQ(pick_tolerance(vars, 0.0), 3.0);  // no usable zoom: one unit a pixel
  EXPECT_EQ(pick_tolerance(vars, NAN), 3.0);
  const EntityId line = add(make::line({0, 0, 0}, {100, 0, 0}));
  // (50, 3) is exactly 3 units from the line at zoom 1, so a point on the edge of the reach still
  // hits, and the hit joins the selection.
  const PickOutcome answer = s.pick(d, {50, 3}, 1.0, false);
  EXPECT_EQ(answer.picked, line);
  EXPECT_EQ(s.selection().ids().size(), 1u);
  EXPECT_TRUE(answer.pickfirst);
  EXPECT_EQ(s.pick(d, {50, 29}, 0.1, false).picked, line);
  EXPECT_FALSE(s.pick(d, {50, 31}, 0.1, false).picked);
  d.doc().change_sysvars().set_int("PICKBOX", 10);
  // PICKBOX 10 widens the reach at zoom 1 to 10 units.
  EXPECT_EQ(s.pick(d, {50, 9}, 1.0, false).picked, line);
}

TEST_F(Picking, TiesGoToTheOneDrawnOnTop) {
  add(make::line({0, 0, 0}, {10, 0, 0}));
  // Both lines are identical, and the one added later wins the tie.
  const EntityId on_top = add(make::line({0, 0, 0}, {10, 0, 0}));
  EXPECT_EQ(s.pick(d, {5, 1}, 1.0, false).picked, on_top);
}

TEST_F(Picking, HiddenLayers) {
  create_layer(d, "Off");
  set_layer_property(d, "Off", "visible", "0");
  auto line = make::line({0, 20, 0}, {10, 20, 0});
  line.props.layer = d.doc().layers().find("Off")->id;
  add(line);
  EXPECT_FALSE(s.pick(d, {5, 20}, 1.0, false).picked);
  create_layer(d, "Locked");
  set_layer_property(d, "Locked", "locked", "1");
  auto locked = make::line({0, 40, 0}, {10, 40, 0});
  locked.props.layer = d.doc().layers().find("Locked")->id;
  add(locked);
  EXPECT_EQ(s.pick(d, {5, 40}, 1.0, false).picked, locked.props.id);
}

TEST_F(Picking, PickAddAndShift) {
  const EntityId a = add(make::point({0, 0, 0}));
  const EntityId b = add(make::point({100, 0, 0}));
  // With the default PICKADD, each plain pick adds to the selection in pick order.
  s.pick(d, {0, 0}, 1.0, false);
  s.pick(d, {100, 0}, 1.0, false);
  EXPECT_EQ(s.selection().ids(), (std::vector<EntityId>{a, b}));
  s.pick(d, {0, 0}, 1.0, true);  // shift toggles off
  EXPECT_EQ(s.selection().ids(), std::vector<EntityId>{b});
  d.doc().change_sysvars().set_int("PICKADD", 0);
  s.pick(d, {0, 0}, 1.0, false);  // replaces
  EXPECT_EQ(s.selection().ids(), std::vector<EntityId>{a});
  s.pick(d, {100, 0}, 1.0, true);  // shift adds
  EXPECT_EQ(s.selection().ids(), (std::vector<EntityId>{a, b}));
  s.pick(d, {500, 500}, 1.0, true);  // empty space with shift: unchanged
  EXPECT_EQ(s.selection().ids().size(), 2u);
  s.pick(d, {500, 500}, 1.0, false);  // empty space: cleared, grips reset
  EXPECT_TRUE(s.selection().empty());
  EXPECT_FALSE(s.grip_state().held);
}

TEST_F(Picking, PickFirstZeroChangesNothing) {
  const EntityId point = add(make::point({0, 0, 0}));
  s.select_by_ids({point});
  d.doc().change_sysvars().set_int("PICKFIRST", 0);
  d.doc().change_sysvars().set_int("PICKADD", 0);
  const PickOutcome answer = s.pick(d, {50, 50}, 1.0, false);
  EXPECT_FALSE(answer.pickfirst);
  EXPECT_FALSE(answer.picked);
  EXPECT_EQ(answer.pickadd, 0);
  EXPECT_EQ(s.selection().ids(), std::vector<EntityId>{point}) << "a click on nothing would have cleared it";
}

TEST_F(Picking, WindowAndCrossing) {
  const EntityId inside = add(make::line({1, 1, 0}, {9, 9, 0}));
  const EntityId across = add(make::line({5, 5, 0}, {15, 5, 0}));
  add(make::line({5, 5, 5}, {15, 5, 5}));  // crossing but off the z = 0 plane
  auto member = make::point({2, 2, 0});
  d.doc().set_block_member(add(member), true);
  // The corners may come in either order. Window mode keeps only the line wholly inside the 0..10
  // square and leaves out the block member, even though (2, 2) lies inside.
  EXPECT_EQ(s.select_window(d, {10, 10}, {0, 0}, false), std::vector<EntityId>{inside});
  s.reset();
  EXPECT_EQ(s.select_window(d, {0, 0}, {10, 10}, true), (std::vector<EntityId>{inside, across}));
}

TEST_F(Picking, SelectByIds) {
  const EntityId a = add(make::point({0, 0, 0}));
  const EntityId gone = Uuid::random_v4();
  // Each id once, in the order given, whether or not it names an entity.
  EXPECT_EQ(s.select_by_ids({gone, a, gone}), (std::vector<EntityId>{gone, a}));
  EXPECT_TRUE(s.select_by_ids({}).empty());
}
