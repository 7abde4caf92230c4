#include <gtest/gtest.h>

#include <numbers>

#include "cad/command/selection/selection_controller.h"
#include "cad/core/entity_factory.h"

using namespace cad;

TEST(Grips, ByKind) {
  const auto line = grips_of(make::line({0, 0, 0}, {10, 0, 0}));
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[2].kind, GripKind::Midpoint);
  EXPECT_EQ(line[2].x, 5);
  EXPECT_EQ(grips_of(make::circle({0, 0, 0}, 2)).size(), 5u);
  const auto arc = grips_of(make::arc({0, 0, 0}, 2, 0, std::numbers::pi / 2));
  EXPECT_EQ(arc[1].kind, GripKind::Start);
  EXPECT_NEAR(arc[2].y, 2, 1e-12);
  auto dim = make::dimension(dimension::Radial{{1, 2, 0}, 3});
  const auto dim_grips = grips_of(dim);
  ASSERT_EQ(dim_grips.size(), 3u);
  EXPECT_EQ(dim_grips[2].kind, GripKind::Center);
  EXPECT_TRUE(grips_of(make::hatch("SOLID", {})).empty());
}

TEST(Grips, ModeEdits) {
  // Scale about the centre with the pointer 30 units away: factor 3.
  EntityRecord circle = make::circle({0, 0, 0}, 2);
  ASSERT_TRUE(mode_edit(circle, GripMode::Scale, {0, 0}, {30, 0}));
  EXPECT_DOUBLE_EQ(entity_as<Circle>(circle).radius, 6);

  // Mirror about a vertical line through the centre: 0-90 degrees becomes 90-180.
  EntityRecord arc = make::arc({0, 0, 0}, 5, 0, std::numbers::pi / 2);
  ASSERT_TRUE(mode_edit(arc, GripMode::Mirror, {0, 0}, {0, 10}));
  EXPECT_NEAR(entity_as<Arc>(arc).start_angle, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(entity_as<Arc>(arc).end_angle, std::numbers::pi, 1e-12);

  EntityRecord line = make::line({0, 0, 3}, {10, 0, 3});
  ASSERT_TRUE(mode_edit(line, GripMode::Rotate, {0, 0}, {0, 5}));
  EXPECT_NEAR(entity_as<Line>(line).end.y, 10, 1e-12);
  EXPECT_EQ(entity_as<Line>(line).end.z, 0);  // written points lie at z 0

  EntityRecord text = make::text({1, 1, 0}, "A", 2);
  ASSERT_TRUE(mode_edit(text, GripMode::Move, {1, 1}, {4, 5}));
  EXPECT_EQ(entity_as<TextEntity>(text).position, (Point3D{4, 5, 0}));

  EntityRecord hatch = make::hatch("SOLID", {});
  EXPECT_FALSE(mode_edit(hatch, GripMode::Move, {0, 0}, {1, 1}));
}

class GripOps : public ::testing::Test {
 protected:
  void SetUp() override { line = d.doc().add_entity(make::line({0, 0, 0}, {10, 0, 0})); }
  Drawing d;
  SelectionController s;
  EntityId line;
};

TEST_F(GripOps, StatusModesAndRefusals) {
  EXPECT_EQ(s.grip_select(0).message, "no grips");
  EXPECT_EQ(s.grip_cycle_mode().message, "no grips");
  EXPECT_TRUE(s.grips_for(d.doc(), "bad").empty());
  EXPECT_TRUE(s.grips_for(d.doc(), Uuid::random_v4().to_string()).empty());
  const auto grips = s.grips_for(d.doc(), line.to_string());
  ASSERT_EQ(grips.size(), 3u);
  EXPECT_EQ(grips[0].kind, GripKind::Endpoint);
  EXPECT_EQ(s.grip_edit_drag(d, 1, 1), GripEdit::NoActiveGrip);
  EXPECT_EQ(s.grip_set_mode(7).message, "bad mode");
  EXPECT_EQ(s.grip_select(9).message, "grip index out of range");
  EXPECT_TRUE(s.grip_select(1).ok);
  EXPECT_EQ(s.grip_state().active, 1u);
  EXPECT_TRUE(s.grip_set_mode(4).ok);
  EXPECT_TRUE(s.grip_cycle_mode().ok);  // past the last mode, back to the first
  EXPECT_EQ(s.grip_state().mode, GripMode::Stretch);
  EXPECT_FALSE(s.grip_drag(d, 7, 0, 0));
}

TEST_F(GripOps, EachDragRecordsOneUndoStep) {
  s.grips_for(d.doc(), line.to_string());
  EXPECT_TRUE(s.grip_drag(d, 1, 20, 5));
  EXPECT_EQ(entity_as<Line>(*d.doc().get_entity(line)).end, (Point3D{20, 5, 0}));
  s.grip_select(2);  // the midpoint grip, which followed the drag to (10, 2.5)
  EXPECT_EQ(s.grip_state().grips[2].x, 10);
  EXPECT_EQ(s.grip_state().grips[2].y, 2.5);
  s.grip_set_mode(1);
  EXPECT_EQ(s.grip_edit_drag(d, 10, 12.5), GripEdit::Edited);
  EXPECT_EQ(s.grip_state().mode, GripMode::Move);
  EXPECT_EQ(entity_as<Line>(*d.doc().get_entity(line)).start, (Point3D{0, 10, 0}));
  EXPECT_EQ(d.history().undo_stack().size(), 2u);
  d.undo();
  d.undo();
  EXPECT_EQ(entity_as<Line>(*d.doc().get_entity(line)).end, (Point3D{10, 0, 0}));
}

// grips_for_ids answers what grips_for of each id in turn would, in one list
// of five numbers a grip, and leaves the last existing entity's grips held.
TEST_F(GripOps, GripsOfManyIdsInOneCall) {
  const EntityId circle = d.doc().add_entity(make::circle({20, 0, 0}, 2));
  const std::vector<double> numbers = s.grips_for_ids(d.doc(), {line, std::nullopt, circle});
  ASSERT_EQ(numbers.size(), (3u + 5u) * 5u);
  // the line's end grip: (10, 0), index 1, Endpoint (0), place 0
  EXPECT_EQ(std::vector<double>(numbers.begin() + 5, numbers.begin() + 10), (std::vector<double>{10, 0, 1, 0, 0}));
  // the circle's centre grip: (20, 0), index 0, Center (2), place 2 (the missing id keeps its place)
  EXPECT_EQ(std::vector<double>(numbers.begin() + 15, numbers.begin() + 20), (std::vector<double>{20, 0, 0, 2, 2}));
  EXPECT_EQ(s.grip_state().held, circle);
  EXPECT_TRUE(s.grips_for_ids(d.doc(), {}).empty());

  // A held entity answers its held grips, hot state and all, as grips_for does.
  s.grip_select(1);
  s.grips_for_ids(d.doc(), {circle});
  EXPECT_EQ(s.grip_state().active, 1u);
}
