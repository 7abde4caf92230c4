/*
 * Checks the two pickers. pick_edit_entity takes the nearest drawn entity within 6 units, and
 * pick_trim_entity takes the nearest within 2, with a skip list and a TrimPick mode. Distance is
 * measured by each entity's own shape: segments with their ends, an arc's sweep, a text box or the
 * text's glyphs. Entities that are hidden, on an off or frozen layer, or members of a block
 * definition are never picked.
 */
#include "cad/geom/pick.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "sample_entities.h"

using namespace cad;
using namespace cad::geom;

// The line runs along y = 0 from x = 0 to 100. At (105.9, 0) the pick is 5.9 beyond the end, so
// the distance counts to the end point.
TEST(PickEditEntity, DistanceLimitIsSixUnits) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {100, 0, 0}));
  struct Case {
    Point2D at;
    bool picked;
  } cases[] = {{{50, 5.9}, true}, {{50, -5.9}, true}, {{50, 6.1}, false}, {{105.9, 0}, true}, {{106.1, 0}, false}};
  for (const Case& c : cases) {
    const auto got = pick_edit_entity(doc, c.at);
    EXPECT_EQ(got.has_value(), c.picked) << "at (" << c.at.x << ", " << c.at.y << ")";
    if (got) {
      EXPECT_EQ(*got, line);
    }
  }
}

// In each case a line lies 3 units below (5,0) and the candidate lies 1 unit from it, so the
// candidate must win. The circle's centre is 6 from the pick and its radius is 5. The arc from π
// to 2π is the lower half, which passes through (5,1).
TEST(PickEditEntity, NearestByKind) {
  struct Case {
    const char* name;
    EntityRecord near;  // 1 unit from the pick point by its own measure
  } cases[] = {
      {"line", make::line({0, 1, 0}, {10, 1, 0})},
      {"circle", make::circle({5, 6, 0}, 5)},
      {"arc on its sweep", make::arc({5, 6, 0}, 5, 3.141592653589793, 6.283185307179586)},
      {"polyline", make::polyline({{0, 10, 0}, {0, 1, 0}, {10, 1, 0}}, false)},
      {"point", make::point({5, 1, 0})},
      {"text, by its box", make::text({0, 1, 0}, "ABCDEFGHIJ", 2)},
  };
  for (Case& c : cases) {
    Document doc;
    samples::add_on_layer_zero(doc, make::line({0, -3, 0}, {10, -3, 0}));  // 3 units away
    // visit_entity hands the record's concrete kind to add_on_layer_zero.
    const EntityId near = visit_entity([&](auto e) { return samples::add_on_layer_zero(doc, e); }, c.near);
    const auto got = pick_edit_entity(doc, {5, 0});
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, near) << c.name;
  }
}

TEST(PickEditEntity, ClickInsideATextBoxHasDistanceZero) {
  Document doc;
  samples::add_on_layer_zero(doc, make::line({0, 0.5, 0}, {10, 0.5, 0}));
  const EntityId text = samples::add_on_layer_zero(doc, make::text({0, 0, 0}, "AB", 10));  // box (0,0)-(12,10)
  EXPECT_EQ(pick_edit_entity(doc, {6, 5}), text);
}

// Three lines at y = 0, each hidden in a different way: its own visible flag, a layer added with
// false as the second flag, and a layer added with true as the third flag.
TEST(PickEditEntity, HiddenEntitiesAreNeverPicked) {
  Document doc;
  const LayerId off = samples::add_layer(doc, "Off", false, false, false);
  const LayerId frozen = samples::add_layer(doc, "Frozen", true, true, false);
  auto invisible = make::line({0, 0, 0}, {10, 0, 0});
  invisible.props.visible = false;
  auto on_off = make::line({0, 0, 0}, {10, 0, 0});
  auto on_frozen = make::line({0, 0, 0}, {10, 0, 0});
  invisible.props.layer = LayerId{};
  on_off.props.layer = off;
  on_frozen.props.layer = frozen;
  doc.add_entity(invisible);
  doc.add_entity(on_off);
  doc.add_entity(on_frozen);
  EXPECT_FALSE(pick_edit_entity(doc, {5, 0}));

  const EntityId shown = samples::add_on_layer_zero(doc, make::line({0, 4, 0}, {10, 4, 0}));
  EXPECT_EQ(pick_edit_entity(doc, {5, 0}), shown) << "the shown line further away is the pick";
}

// Once set_block_member marks the line, neither picker will return it.
TEST(Pickers, NeverPickBlockDefinitionMembers) {
  Document doc;
  const EntityId member = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {10, 0, 0}));
  doc.set_block_member(member, true);
  EXPECT_FALSE(pick_edit_entity(doc, {5, 0}));
  EXPECT_FALSE(pick_trim_entity(doc, {5, 0}, {}));

  const EntityId drawn = samples::add_on_layer_zero(doc, make::line({0, 1, 0}, {10, 1, 0}));
  EXPECT_EQ(pick_edit_entity(doc, {5, 0}), drawn);
  EXPECT_EQ(pick_trim_entity(doc, {5, 0}, {}), drawn);
}

TEST(PickEditEntity, ArcBeyondItsSweepIsMeasuredToItsEnds) {
  Document doc;
  // Upper half of the unit circle about (4, 1): its end (5, 1) is 1 from the
  // pick point, while the whole circle would pass 0.41 from it.
  const EntityId arc = samples::add_on_layer_zero(doc, make::arc({4, 1, 0}, 1, 0.0, 3.141592653589793));
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, -0.8, 0}, {10, -0.8, 0}));
  EXPECT_EQ(pick_edit_entity(doc, {5, 0}), line);
  doc.remove_entity(line);
  EXPECT_EQ(pick_edit_entity(doc, {5, 0}), arc);
}

TEST(PickTrimEntity, DistanceLimitIsTwoUnits) {
  Document doc;
  const EntityId line = samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {100, 0, 0}));
  EXPECT_EQ(pick_trim_entity(doc, {50, 1.9}, {}), line);
  EXPECT_FALSE(pick_trim_entity(doc, {50, 2.5}, {}));
}

// {} is an empty skip list. At (5,1) the angle atan(0.2) ≈ 0.2 lies inside the arc's sweep from 0
// to 1 and sits about 0.1 off the arc. (-5,0) lies on the circle but 10 from the arc's nearest
// end. From (10,11) the polyline's segments are 10 and 11 away, so it is not picked.
TEST(PickTrimEntity, MeasuresByKind) {
  struct Case {
    const char* name;
    EntityRecord entity;
    Point2D at;
    TrimPick mode;
    bool picked;
  } cases[] = {
      // What is drawn, as every pick measures it.
      {"an arc by its sweep", make::arc({0, 0, 0}, 5, 0.0, 1.0), {5, 1}, TrimPick::Trim, true},
      {"not where its circle is not drawn", make::arc({0, 0, 0}, 5, 0.0, 1.0), {-5, 0}, TrimPick::Trim, false},
      {"circle", make::circle({0, 0, 0}, 5), {0, 6.5}, TrimPick::Trim, true},
      {"polyline by its segments when trimming",
       make::polyline({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}, false),
       {10, 1},
       TrimPick::Trim,
       true},
      {"not at its box centre",
       make::polyline({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}, false),
       {10, 11},
       TrimPick::Trim,
       false},
      {"polyline by its segments when extending",
       make::polyline({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}}, false),
       {10, 1},
       TrimPick::Extend,
       true},
      {"text by its glyphs", make::text({0, 0, 0}, "AB", 10), {1, 9}, TrimPick::Trim, true},
      {"text beside its glyphs", make::text({0, 0, 0}, "AB", 10), {15, 5}, TrimPick::Trim, false},
  };
  for (Case& c : cases) {
    Document doc;
    const EntityId id = visit_entity([&](auto e) { return samples::add_on_layer_zero(doc, e); }, c.entity);
    const auto got = pick_trim_entity(doc, c.at, {}, c.mode);
    EXPECT_EQ(got.has_value(), c.picked) << c.name;
    if (got) {
      EXPECT_EQ(*got, id) << c.name;
    }
  }
}

// Both lines are 1 from (5,0), and the tie goes to the one added later. The skip list then rules
// lines out one by one.
TEST(PickTrimEntity, SkipListAndDrawOrderTie) {
  Document doc;
  const EntityId first = samples::add_on_layer_zero(doc, make::line({0, 1, 0}, {10, 1, 0}));
  const EntityId second = samples::add_on_layer_zero(doc, make::line({0, -1, 0}, {10, -1, 0}));
  EXPECT_EQ(pick_trim_entity(doc, {5, 0}, {}), second) << "an equal distance goes to the one drawn on top";
  EXPECT_EQ(pick_trim_entity(doc, {5, 0}, {second}), first);
  EXPECT_FALSE(pick_trim_entity(doc, {5, 0}, {first, second}));
}

// A zero-length line is measured to its single point, 1 away, which is within both limits.
TEST(PickTrimEntity, ZeroLengthLineIsMeasuredToItsPoint) {
  Document doc;
  const EntityId dot = samples::add_on_layer_zero(doc, make::line({5, 1, 0}, {5, 1, 0}));
  EXPECT_EQ(pick_trim_entity(doc, {5, 0}, {}), dot);
  EXPECT_EQ(pick_edit_entity(doc, {5, 0}), dot);
}
