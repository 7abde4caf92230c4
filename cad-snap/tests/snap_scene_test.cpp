/*
 * Tests collect_snap_scene, which answers the entities near a pointer in the order they were
 * added. It leaves out entities on layers that are off or frozen, entities that are not visible
 * and block members, and it answers nothing for a pointer that is not finite.
 */
#include "cad/snap/snap_scene.h"

#include <cmath>
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "snap_test_drawing.h"

using namespace cad;

namespace {

// Reduces a scene to entity ids so that whole scenes compare with one EXPECT_EQ.
std::vector<EntityId> ids(const std::vector<EntityRecord>& scene) {
  std::vector<EntityId> out;
  for (const EntityRecord& e : scene) out.push_back(id_of(e));
  return out;
}

}  // namespace

// With the pointer at (0, 0), (-30, 30) is kept and (-38, 0) is not, so the square reaches at
// least 30 but less than 38 along x.
TEST(SnapScene, HoldsTheEntitiesNearThePointerInDrawOrder) {
  Document doc;
  const EntityId a = snap_test::add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId b = snap_test::add(doc, make::circle({5, 5, 0}, 3));
  const EntityId c = snap_test::add(doc, make::point({-30, 30, 0}));
  snap_test::add(doc, make::line({100, 100, 0}, {110, 100, 0}));  // beyond the square
  snap_test::add(doc, make::point({-38, 0, 0}));                  // just outside it
  EXPECT_EQ(ids(collect_snap_scene(doc, {0, 0})), (std::vector<EntityId>{a, b, c}));
}

TEST(SnapScene, HiddenEntitiesAndBlockMembersNeverSnap) {
  Document doc;
  // Arguments are on, then frozen: Off is off and thawed, Frozen is on but frozen, and Shown is on
  // and thawed.
  const LayerId off = snap_test::add_layer(doc, "Off", false, false);
  const LayerId frozen = snap_test::add_layer(doc, "Frozen", true, true);
  const LayerId shown = snap_test::add_layer(doc, "Shown", true, false);

  // Calls add_entity directly because snap_test::add would put the line back on layer "0".
  auto on_layer = [&](LayerId layer) {
    Line line = make::line({0, 0, 0}, {10, 0, 0});
    line.props.layer = layer;
    return doc.add_entity(line);
  };
  on_layer(off);
  on_layer(frozen);
  const EntityId kept = on_layer(shown);
  Line invisible = make::line({0, 0, 0}, {10, 0, 0});
  invisible.props.visible = false;
  snap_test::add(doc, invisible);
  const EntityId member = snap_test::add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  doc.set_block_member(member, true);

  EXPECT_EQ(ids(collect_snap_scene(doc, {1, 1})), std::vector<EntityId>{kept});
}

TEST(SnapScene, PointerThatIsNotFiniteHasNoScene) {
  Document doc;
  snap_test::add(doc, make::line({0, 0, 0}, {10, 0, 0}));
  // A NaN x coordinate must give an empty scene rather than one that holds every entity.
  EXPECT_TRUE(collect_snap_scene(doc, {std::nan(""), 0}).empty());
}
