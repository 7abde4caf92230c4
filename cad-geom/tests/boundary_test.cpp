// Boundary tracing beyond the case files: which entities the search sees
// (one space, no block members, hidden layers included), and the traced
// search against the faces of the whole drawing on crowded random drawings
// where ends meet, nearly meet and cross.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "boundary_walk.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/boundary.h"

using namespace cad;
using cad::geom::trace_boundary;
using cad::geom::testing::DrawingFaces;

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
  EXPECT_EQ(loops[0].size(), 4u);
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

// Short lines, arcs, circles and polylines on a lattice, with some ends
// nudged by less and by more than the tolerance: crossings, junctions, stray
// pieces and figures standing alone, some inside others. The traced search,
// which looks only near the pick, must find exactly what the faces of the
// whole drawing give, at picks all over it.
TEST(TraceBoundary, FindsWhatTheFacesOfTheDrawingGive) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> cell(0, 15);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> nudge(0, 5);
  std::uniform_real_distribution<double> anywhere(-0.5, 16.5);
  const auto jitter = [&] {
    switch (nudge(random)) {
      case 0: return 5e-7;
      case 1: return -2e-6;
      default: return 0.0;
    }
  };
  int found = 0, with_islands = 0;
  for (int drawing = 0; drawing < 6; ++drawing) {
    Document doc;
    for (int i = 0; i < 45; ++i) {
      const double x = cell(random), y = cell(random);
      const int k = kind(random);
      if (k < 4) {
        const double dx = (k % 3) - 1.0, dy = k < 2 ? 1.0 : 0.0;
        doc.add_entity(make::line({x + jitter(), y, 0}, {x + 2 * dx, y + 2 * dy + jitter(), 0}));
      } else if (k < 6) {
        doc.add_entity(make::arc({x, y, 0}, 1, (k - 4) * std::numbers::pi / 2, (k - 3) * std::numbers::pi));
      } else if (k < 8) {
        doc.add_entity(make::circle({x + 0.5, y + 0.5, 0}, 0.25 + 0.25 * (i % 3)));
      } else {
        const double w = 1 + i % 3;
        doc.add_entity(make::polyline({{x, y, 0}, {x + w, y, 0}, {x + w, y + 2, 0}, {x, y + 2, 0}}, k == 9));
        if (k == 9 && i % 2 == 0) doc.add_entity(make::circle({x + w / 2, y + 1, 0}, 0.4));
      }
    }
    const DrawingFaces whole(doc, Space::model(), {0, 0});
    const std::vector<EntityId> ids = doc.store().ordered_ids();
    std::uniform_int_distribution<std::size_t> some(0, ids.size() - 1);
    std::uniform_real_distribution<double> fraction(0.05, 0.95);
    for (int pick = 0; pick < 32; ++pick) {
      // Half the picks in the box of some entity, where figures close.
      Point2D at{anywhere(random), anywhere(random)};
      if (pick % 2 == 0) {
        const Box3 box = *doc.store().box_of(ids[some(random)]);
        at = {box.min.x + fraction(random) * (box.max.x - box.min.x),
              box.min.y + fraction(random) * (box.max.y - box.min.y)};
      }
      for (bool islands : {false, true}) {
        const auto traced = trace_boundary(doc, at, islands, Space::model());
        ASSERT_EQ(traced, whole.loops_around(at, islands))
            << "drawing " << drawing << " pick " << at.x << "," << at.y << (islands ? " with islands" : "");
        found += !traced.empty();
        with_islands += traced.size() > 1;
      }
    }
  }
  EXPECT_GT(found, 100) << "the picks should find many boundaries";
  EXPECT_GT(with_islands, 4) << "and islands in some";
}

}  // namespace
