// Boundary tracing beyond the case files: which entities the search sees
// (one space, no block members, hidden layers included), and the traced
// search against the plain walk of the drawing on crowded random drawings
// where ends meet, nearly meet and cross.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "boundary_walk.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/boundary.h"

using namespace cad;
using cad::geom::trace_boundary;
using cad::geom::testing::trace_boundary_by_walk;

namespace {

// The four sides of the square from (x, y) with side `side`, as loose lines.
std::vector<EntityId> add_square(Document& doc, double x, double y, double side, Space space = Space::model()) {
  const Point3D corners[] = {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
  std::vector<EntityId> ids;
  for (int i = 0; i < 4; ++i) {
    Line line = make::line(corners[i], corners[(i + 1) % 4]);
    line.props.space = space;
    ids.push_back(doc.add_entity(line));
  }
  return ids;
}

TEST(TraceBoundary, SearchesOnlyTheGivenSpace) {
  Document doc;
  add_square(doc, 0, 0, 10, Space::paper(1));
  EXPECT_TRUE(trace_boundary(doc, {5, 5}, true, Space::model()).empty());
  const auto loops = trace_boundary(doc, {5, 5}, true, Space::paper(1));
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].size(), 5u);
  EXPECT_TRUE(trace_boundary(doc, {5, 5}, true, Space::paper(2)).empty());
}

TEST(TraceBoundary, LeavesBlockMembersOut) {
  Document doc;
  for (const EntityId& id : add_square(doc, 0, 0, 10)) doc.set_block_member(id, true);
  EXPECT_TRUE(trace_boundary(doc, {5, 5}, false, Space::model()).empty());
  add_square(doc, -10, -10, 30);
  const auto loops = trace_boundary(doc, {5, 5}, true, Space::model());
  ASSERT_EQ(loops.size(), 1u) << "the member square is no island either";
  EXPECT_EQ(loops[0][0].x, -10);
}

TEST(TraceBoundary, KeepsEntitiesOnHiddenLayers) {
  Document doc;
  const std::vector<EntityId> ids = add_square(doc, 0, 0, 10);
  doc.change_layers().find("0")->on = false;
  EXPECT_EQ(trace_boundary(doc, {5, 5}, false, Space::model()).size(), 1u);
}

TEST(TraceBoundary, APickThatIsNotANumberFindsNothing) {
  Document doc;
  add_square(doc, 0, 0, 10);
  EXPECT_TRUE(trace_boundary(doc, {std::nan(""), 5}, true, Space::model()).empty());
  EXPECT_TRUE(trace_boundary(doc, {std::numeric_limits<double>::infinity(), 5}, true, Space::model()).empty());
}

// Short lines, arcs and circles on a small lattice, with some ends nudged
// by less and by more than the join tolerance: many joins, branches, stray
// pieces and nested chains. The traced search must find exactly what the
// walk of the whole drawing finds, at every pick.
TEST(TraceBoundary, FindsWhatTheWalkOfTheDrawingFinds) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> cell(0, 8);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> nudge(0, 5);
  const auto jitter = [&] {
    switch (nudge(random)) {
      case 0: return 5e-7;
      case 1: return -2e-6;
      default: return 0.0;
    }
  };
  int found = 0;
  for (int drawing = 0; drawing < 40; ++drawing) {
    Document doc;
    for (int i = 0; i < 60; ++i) {
      const double x = cell(random), y = cell(random);
      const int k = kind(random);
      if (k < 6) {
        const double dx = (k % 3) - 1.0, dy = k < 3 ? 1.0 : 0.0;
        if (dx == 0 && dy == 0) continue;
        doc.add_entity(make::line({x + jitter(), y, 0}, {x + dx, y + dy + jitter(), 0}));
      } else if (k < 8) {
        doc.add_entity(make::arc({x, y, 0}, 1, (k - 6) * std::numbers::pi / 2, (k - 5) * std::numbers::pi));
      } else if (k == 8) {
        doc.add_entity(make::circle({x + 0.5, y + 0.5, 0}, 0.5));
      } else {
        doc.add_entity(make::polyline({{x, y, 0}, {x + 2, y, 0}, {x + 2, y + 1, 0}}, drawing % 2 == 0));
      }
    }
    for (double px = 0.25; px < 9; px += 0.5) {
      for (double py = 0.3; py < 9; py += 0.5) {
        for (bool islands : {false, true}) {
          const auto traced = trace_boundary(doc, {px, py}, islands, Space::model());
          ASSERT_EQ(traced, trace_boundary_by_walk(doc, {px, py}, islands, Space::model()))
              << "drawing " << drawing << " pick " << px << "," << py << (islands ? " with islands" : "");
          found += !traced.empty();
        }
      }
    }
  }
  EXPECT_GT(found, 1000) << "the drawings should hold many boundaries";
}

}  // namespace
