// The one pick rule: how a click meets each kind as it is drawn, which
// entity wins, and the reach a session states for the picks of one input.
#include "cad/geom/entity_pick.h"

#include <gtest/gtest.h>

#include <cmath>

#include <numbers>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/pick.h"
#include "cad/geom/pick_reach.h"
#include "sample_entities.h"

using namespace cad;
using namespace cad::geom;

namespace {

// Bulge 1 makes a half circle of radius 5 below the chord.
Polyline bowed_segment() {  // (0,0) to (10,0), bulging down to (5,-5)
  Polyline p = make::polyline({{0, 0, 0}, {10, 0, 0}}, false);
  p.bulges = {1.0, 0.0};
  return p;
}

// Major axis 10 and ratio 0.5 give a minor axis of 5. Only parameters 0 to π/2 are drawn.
Ellipse quarter_ellipse() {  // from (10,0) to (0,5)
  Ellipse e = make::ellipse({0, 0, 0}, {10, 0, 0}, 0.5);
  e.end_param = std::numbers::pi / 2;
  return e;
}

// Rotation π/2 turns the glyphs upright, into negative x.
TextEntity turned_text() {  // "AB" 10 high, turned upright: glyphs over x -10..0, y 0..12
  TextEntity t = make::text({0, 0, 0}, "AB", 10);
  t.rotation = std::numbers::pi / 2;
  return t;
}

}  // namespace

TEST(PickHit, EachKindIsMetWhereItIsDrawn) {
  struct Case {
    const char* name;
    EntityRecord entity;
    Point2D at;
    double distance;
    bool fill_only;
  } cases[] = {
      {"bulge, at its bow", bowed_segment(), {5, -5}, 0, false},
      {"bulge, at its chord", bowed_segment(), {5, 0}, 5, false},
      {"elliptic arc, on it", quarter_ellipse(), {0, 5}, 0, false},
      {"elliptic arc, where its ellipse is not drawn", quarter_ellipse(), {-10, 0}, std::sqrt(125.0), false},
      {"turned text, on its letters", turned_text(), {-5, 6}, 0, false},
      {"turned text, where it would lie unturned", turned_text(), {6, 5}, 6, false},
      // A quadratic of three control points: its curve passes (10, 5), half way to the middle one.
      {"spline, at a point it passes", make::spline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, 3), {10, 5}, 0, false},
      {"spline, at its middle control point", make::spline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, 3), {10, 10}, 5,
       false},
      {"solid hatch, inside", make::hatch("SOLID", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}), {5, 5}, 0,
       true},
      {"solid hatch, beside it", make::hatch("SOLID", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}), {12, 5},
       2, true},
      {"solid, inside", make::solid({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}), {5, 5}, 0, true},
  };
  // The entities are tested directly and never added to this empty document.
  Document doc;
  for (const Case& c : cases) {
    const auto hit = pick_hit(doc, c.entity, c.at);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-6) << c.name;
    EXPECT_EQ(hit->fill_only, c.fill_only) << c.name;
  }
}

TEST(PickAt, WhatIsDrawnBeatsAFillAndTiesGoOnTop) {
  Document doc;
  const EntityId column =
      samples::add_on_layer_zero(doc, make::polyline({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}, true));
  const EntityId fill =
      samples::add_on_layer_zero(doc, make::hatch("SOLID", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}));
  // The square column is drawn before the fill, yet a point on its edge picks the column, because
  // an edge hit beats a fill-only hit.
  EXPECT_EQ(pick_at(doc, {4, 5}, 1), column) << "on the column's edge, inside the fill drawn after it";
  EXPECT_EQ(pick_at(doc, {3.5, 5}, 1), column) << "near the edge";
  // The column edge is 2 away, beyond reach 1, so the fill that contains the point wins.
  EXPECT_EQ(pick_at(doc, {2, 2}, 1), fill) << "nothing drawn within reach";
  // 1.5 outside the fill is beyond reach 1, so nothing is picked.
  EXPECT_EQ(pick_at(doc, {11.5, 5}, 1), std::nullopt);
  const EntityId first = samples::add_on_layer_zero(doc, make::line({20, 0, 0}, {30, 0, 0}));
  const EntityId on_top = samples::add_on_layer_zero(doc, make::line({20, 0, 0}, {30, 0, 0}));
  // The two lines are equally near, so the one drawn later wins.
  EXPECT_EQ(pick_at(doc, {25, 0.5}, 1), on_top);
  // The filter lets only the first line be picked.
  EXPECT_EQ(pick_at(doc, {25, 0.5}, 1, [&](const EntityId& id, const EntityRecord&) { return id == first; }), first);
}

TEST(PickAt, AReferenceByItsDrawnMembers) {
  Document doc;
  const EntityId swing = doc.add_entity(make::arc({0, 0, 0}, 90, 0, std::numbers::pi / 2));
  // The quarter arc of radius 90 becomes block DOOR, inserted at (1000,0).
  ASSERT_TRUE(define_block(doc, "DOOR", {swing}).ok);
  const EntityId door = samples::add_on_layer_zero(doc, make::block_reference("DOOR", {1000, 0, 0}, {}));
  // d places the point at 45° on the swing, and its mirror point on the undrawn side of the
  // circle.
  const double d = 90 * std::sqrt(0.5);
  EXPECT_EQ(pick_at(doc, {1000 + d, d}, 2), door);
  EXPECT_EQ(pick_at(doc, {1000 - d, -d}, 2), std::nullopt) << "where the swing's circle is not drawn";
  // The reference's box is the arc's box moved by the insertion point: (1000,0) to (1090,90).
  const Box3 box = *doc.store().box_of(door);
  EXPECT_NEAR(box.min.x, 1000, 1e-9);
  EXPECT_NEAR(box.min.y, 0, 1e-9);
  EXPECT_NEAR(box.max.x, 1090, 1e-9);
  EXPECT_NEAR(box.max.y, 90, 1e-9);
}

TEST(PickReach, PixelsAtTheZoomAndTheStatedScope) {
  Document doc;
  // The reach scales inversely with the second argument: 3/0.1 = 30 and 3/9. The aperture gives
  // 10/5 = 2 at 5.0.
  EXPECT_DOUBLE_EQ(pickbox_reach(doc.sysvars(), 0.1), 30.0);
  EXPECT_DOUBLE_EQ(pickbox_reach(doc.sysvars(), 9.0), 3.0 / 9.0);
  EXPECT_DOUBLE_EQ(aperture_reach(doc.sysvars(), 5.0), 2.0);
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {100, 0, 0}));
  EXPECT_EQ(pick_edit_entity(doc, {50, 5}), line) << "without a stated reach: 6 units";
  {
    // While the scope lives the reach is 3 units, so 5 away misses and 2.5 away hits.
    const PickReachScope reach(pickbox_reach(doc.sysvars(), 1.0));
    EXPECT_EQ(pick_edit_entity(doc, {50, 5}), std::nullopt);
    EXPECT_EQ(pick_edit_entity(doc, {50, 2.5}), line);
  }
  // Once the scope is destroyed the 6-unit reach applies again.
  EXPECT_EQ(pick_edit_entity(doc, {50, 5}), line) << "the scope has ended";
}
