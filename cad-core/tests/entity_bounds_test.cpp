#include "cad/core/entity_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {
void expect_box(const Box3& box, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(box.min.x, x0);
  EXPECT_DOUBLE_EQ(box.min.y, y0);
  EXPECT_DOUBLE_EQ(box.max.x, x1);
  EXPECT_DOUBLE_EQ(box.max.y, y1);
}
}  // namespace

TEST(EntityBounds, TextWidthCountsUtf8BytesAndFollowsAlignment) {
  auto text = make::text({0, 0, 0}, "AB", 10);
  expect_box(entity_bounds(text), 0, 0, 12, 10);
  text.alignment_h = 1;
  expect_box(entity_bounds(text), -6, 0, 6, 10);
  text.alignment_h = 2;
  expect_box(entity_bounds(text), -12, 0, 0, 10);
  text.alignment_h = 0;
  text.alignment_v = 3;
  expect_box(entity_bounds(text), 0, -10, 12, 0);

  auto chinese = make::text({0, 0, 0}, "中文", 10);
  const Box3 box = entity_bounds(chinese);
  EXPECT_DOUBLE_EQ(box.max.x - box.min.x, 36.0);
}

TEST(EntityBounds, ObliqueTextWidensOnTheShearedSide) {
  auto text = make::text({0, 0, 0}, "AB", 10);
  text.set_oblique_angle(std::atan(0.5));
  expect_box(entity_bounds(text), 0, 0, 17, 10);
  text.set_oblique_angle(-std::atan(0.5));
  expect_box(entity_bounds(text), -5, 0, 12, 10);
}

TEST(EntityBounds, CoarseKinds) {
  // An arc counts as its whole circle, a block reference as its insertion point.
  expect_box(entity_bounds(make::arc({0, 0, 0}, 5, 0, std::numbers::pi / 2)), -5, -5, 5, 5);
  expect_box(entity_bounds(make::block_reference("BIG", {3, 4, 0}, {})), 3, 4, 3, 4);
  XLine xline{EntityProperties::fresh(), {1, 2, 0}, {1, 0, 0}};
  expect_box(entity_bounds(xline), 1 - 1e10, 2 - 1e10, 1 + 1e10, 2 + 1e10);
  Ray ray{EntityProperties::fresh(), {0, 0, 0}, {1, 0, 0}};
  EXPECT_DOUBLE_EQ(entity_bounds(ray).max.z, 1e6);
  expect_box(entity_bounds(make::dimension(dimension::Linear{})), -1, -1, 1, 1);
  ToleranceEntity tolerance;
  tolerance.insertion = {1, 1, 0};
  expect_box(entity_bounds(tolerance), 1, 1, 21, 11);
}

TEST(EntityBounds, TableFromColumnWidthsAndRowHeights) {
  TableEntity table;
  table.rows = 3;
  table.cols = 2;
  table.style.column_widths = {30};
  table.style.header_row_height = 10;
  table.style.data_row_height = 8;
  expect_box(entity_bounds(table), 0, -26, 50, 0);
  table.rows = 0;
  table.position = {4, 5};
  expect_box(entity_bounds(table), 4, 5, 4, 5);
}

TEST(EntityBounds, EmptyPointListsGiveTheZeroBox) {
  EXPECT_EQ(entity_bounds(make::polyline({}, false)), Box3{});
  EXPECT_EQ(entity_bounds(make::hatch("SOLID", {})), Box3{});
  EXPECT_EQ(entity_bounds(MLeader{}), Box3{});
}

TEST(EntityBounds, FlatListsTakeZFromTheFirstPoint) {
  auto wipeout = make::wipeout({{0, 0, 5}, {10, 0, 1}, {10, 10, 9}});
  const Box3 box = entity_bounds(wipeout);
  EXPECT_DOUBLE_EQ(box.min.z, 5);
  EXPECT_DOUBLE_EQ(box.max.z, 5);
  UnderlayEntity underlay;
  underlay.insertion = {7, 8, 0};
  expect_box(entity_bounds(underlay), 7, 8, 7, 8);
}

TEST(EntityBounds, UndefinedCoordinatesAreIgnored) {
  auto line = make::line({NAN, 0, 0}, {4, 3, 0});
  expect_box(entity_bounds(line), 4, 0, 4, 3);
}
