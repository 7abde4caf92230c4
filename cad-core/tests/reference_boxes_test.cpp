// The boxes of block references: what the reference draws, placed by its
// insertion point, scales and rotation, nested references and attributes
// included, cut to its clip; and how they follow a changed definition.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/core/block_ops.h"
#include "cad/core/document.h"
#include "cad/core/entity_factory.h"

using namespace cad;

namespace reference_boxes_test {

// Block "B" holds the line (0,0)-(50,0) and the circle at (10,10) radius 5:
// its box is (0,0)-(50,15). Block "N" holds a reference to B at (100,0) and
// the point (0,-20).
struct Blocks {
  Document doc;
  // Members are added to the document before define_block takes them; B placed at (100,0) spans
  // (100,0)-(150,15), so with the point N's content spans (0,-20)-(150,15).
  Blocks() {
    define_block(doc, "B",
                 {doc.add_entity(make::line({0, 0, 0}, {50, 0, 0})), doc.add_entity(make::circle({10, 10, 0}, 5))});
    define_block(doc, "N",
                 {doc.add_entity(make::block_reference("B", {100, 0, 0}, {})), doc.add_entity(make::point({0, -20, 0}))});
  }
  // Adds the reference and dereferences the store's box without a check, so each case expects the
  // store to box every reference it holds.
  Box3 box_of(const BlockEntity& ref) {
    const EntityId id = doc.add_entity(ref);
    return *doc.store().box_of(id);
  }
};

struct BoxCase {
  const char* name;
  BlockEntity ref;
  Box3 expected;
};

// Rotation is given in degrees and stored in radians: 90 becomes pi/2.
BlockEntity reference(std::string name, Point3D at, double sx = 1, double sy = 1, double degrees = 0) {
  BlockEntity ref = make::block_reference(std::move(name), at, {});
  ref.scale_x = sx;
  ref.scale_y = sy;
  ref.rotation = degrees * std::numbers::pi / 180.0;
  return ref;
}

// Below, two boundary points act as opposite corners of a rectangle (x 20 to 30 cuts B's box to
// that span), and three act as a polygon.
BlockEntity clipped(BlockEntity ref, std::vector<Point3D> boundary) {
  ref.clip_boundary = std::move(boundary);
  return ref;
}

BlockEntity with_attribute(BlockEntity ref, AttributeRef attribute) {
  ref.attributes.push_back(std::move(attribute));
  return ref;
}

// Only x and y are compared, each within 1e-9 because the rotated cases involve sqrt(2); z is not
// checked.
void expect_box(const Box3& actual, const Box3& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-9);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-9);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-9);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-9);
}

TEST(ReferenceBoxes, AReferenceIsBoxedByWhatItDraws) {
  // At 45 degrees B's box corners (50,0), (0,15) and (50,15) go to (50/√2,50/√2), (-15/√2,15/√2)
  // and (35/√2,65/√2), giving x from -15/√2 to 50/√2 and y from 0 to 65/√2. With y scale -2 at
  // (10,10), y 0..15 maps to 10..-20.
  const BoxCase cases[] = {
      {"translated", reference("B", {100, 100, 0}), {{100, 100, 0}, {150, 115, 0}}},
      {"scaled", reference("B", {0, 0, 0}, 2, 3), {{0, 0, 0}, {100, 45, 0}}},
      {"mirrored by a negative x scale", reference("B", {0, 0, 0}, -1, 1), {{-50, 0, 0}, {0, 15, 0}}},
      {"mirrored by a negative y scale", reference("B", {10, 10, 0}, 1, -2), {{10, -20, 0}, {60, 10, 0}}},
      {"rotated a quarter turn", reference("B", {0, 0, 0}, 1, 1, 90), {{-15, 0, 0}, {0, 50, 0}}},
      {"rotated by its box's placed corners", reference("B", {0, 0, 0}, 1, 1, 45),
       {{-15 / std::sqrt(2.0), 0, 0}, {50 / std::sqrt(2.0), 65 / std::sqrt(2.0), 0}}},
      {"nested", reference("N", {0, 0, 0}), {{0, -20, 0}, {150, 15, 0}}},
      {"nested and scaled", reference("N", {0, 0, 0}, 0.5, 0.5), {{0, -10, 0}, {75, 7.5, 0}}},
      {"clipped", clipped(reference("B", {0, 0, 0}), {{20, -5, 0}, {30, 50, 0}}), {{20, 0, 0}, {30, 15, 0}}},
      {"clipped by a polygon", clipped(reference("B", {0, 0, 0}), {{-5, 5, 0}, {40, 5, 0}, {40, 40, 0}}),
       {{0, 5, 0}, {40, 15, 0}}},
      {"with an attribute past its content", with_attribute(reference("B", {0, 0, 0}), {"TAG", "ABCD", 0, {60, 0, 0}, 2.5}),
       {{0, 0, 0}, {66, 15, 0}}},
      {"an invisible attribute adds nothing", with_attribute(reference("B", {0, 0, 0}), {"TAG", "ABCD", 1, {60, 0, 0}, 2.5}),
       {{0, 0, 0}, {50, 15, 0}}},
      {"of a missing definition: its insertion point", reference("NONE", {7, 8, 0}), {{7, 8, 0}, {7, 8, 0}}},
  };
  // A fresh Blocks for each case keeps one case's added reference out of the next case's document.
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Blocks blocks;
    expect_box(blocks.box_of(c.ref), c.expected);
  }
}

TEST(ReferenceBoxes, AnInvertedClipKeepsTheWholeBox) {
  Blocks blocks;
  const EntityId id = blocks.doc.add_entity(clipped(reference("B", {0, 0, 0}), {{20, -5, 0}, {30, 50, 0}}));
  // The clip is inverted after the reference was boxed, so refresh_reference_boxes is needed
  // before the box reflects it; inverted, the clip leaves the whole (0,0)-(50,15).
  blocks.doc.change_reference_clips()[id].inverted = true;
  blocks.doc.refresh_reference_boxes();
  expect_box(*blocks.doc.store().box_of(id), {{0, 0, 0}, {50, 15, 0}});
}

TEST(ReferenceBoxes, InvisibleMembersAddNothing) {
  Document doc;
  Line hidden = make::line({0, 0, 0}, {500, 0, 0});
  hidden.props.visible = false;
  // Counted, the hidden line would stretch the box to x 500.
  define_block(doc, "B", {doc.add_entity(make::line({0, 0, 0}, {5, 5, 0})), doc.add_entity(hidden)});
  const EntityId id = doc.add_entity(reference("B", {0, 0, 0}));
  expect_box(*doc.store().box_of(id), {{0, 0, 0}, {5, 5, 0}});
}

TEST(ReferenceBoxes, ADefinitionThatHoldsItselfStillGetsABox) {
  Document doc;
  const EntityId line = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId self = doc.add_entity(make::block_reference("LOOP", {5, 5, 0}, {}));
  // As a file may hold it: define_block refuses such a definition.
  BlockDefinition loop = BlockDefinition::named("LOOP");
  loop.members = {line, self};
  doc.change_block_definitions().put(loop);
  doc.set_block_member(line, true);
  doc.set_block_member(self, true);
  const EntityId id = doc.add_entity(reference("LOOP", {0, 0, 0}));
  // The test asks only for a finite box reaching at least the member line's x 10, so the
  // definition's reference to itself must not leave the box unbounded.
  const Box3 box = *doc.store().box_of(id);
  EXPECT_TRUE(std::isfinite(box.max.x));
  EXPECT_GE(box.max.x, 10.0);
}

TEST(ReferenceBoxes, AChangedDefinitionMovesItsReferencesInTheIndex) {
  Blocks blocks;
  Document& doc = blocks.doc;
  const EntityId at_origin = doc.add_entity(reference("B", {0, 0, 0}));
  const EntityId far = doc.add_entity(reference("B", {1000, 0, 0}));
  const EntityId nesting = doc.add_entity(reference("N", {0, 500, 0}));
  // Point query at (x,y) that drops block members, so only top-level references remain.
  const auto found_at = [&](double x, double y) {
    std::vector<EntityId> out;
    for (const EntityId& id : doc.store().query_intersecting({x, y, x, y}))
      if (!doc.is_block_member(id)) out.push_back(id);
    return out;
  };
  EXPECT_EQ(found_at(1025, 0), std::vector<EntityId>{far}) << "a click on the drawn line finds the reference";

  // The line of B grows to (0,0)-(80,0): every reference of B, nested ones
  // too, is boxed anew when the step closes.
  const JournalMark mark = doc.begin_step();
  // members[0] is the line, because B was defined with the line before the circle.
  const EntityId line = doc.blocks().definitions.find("B")->members[0];
  doc.replace_entity(line, make::line({0, 0, 0}, {80, 0, 0}));
  doc.close_step(mark);
  EXPECT_EQ(found_at(1075, 0), std::vector<EntityId>{far});
  EXPECT_EQ(found_at(75, 0), std::vector<EntityId>{at_origin});
  EXPECT_EQ(found_at(175, 500), std::vector<EntityId>{nesting});
  // Inside N, B at (100,0) now spans x 100 to 180; with the point at (0,-20) and N placed at
  // (0,500), that gives (0,480)-(180,515).
  expect_box(*doc.store().box_of(nesting), {{0, 480, 0}, {180, 515, 0}});
}

TEST(ReferenceBoxes, AMovedDocumentStillBoxesItsReferences) {
  Blocks blocks;
  Document moved = std::move(blocks.doc);
  const EntityId id = moved.add_entity(reference("B", {100, 100, 0}));
  // The moved-to document must keep boxing new references from the definitions it took over.
  expect_box(*moved.store().box_of(id), {{100, 100, 0}, {150, 115, 0}});
}

TEST(ReferenceBoxes, ABulkLoadBoxesReferencesOnceTheirDefinitionsAreRead) {
  Document doc;
  EntityStore& store = DocumentLoading(doc).store();
  store.begin_bulk_load();
  // The reference comes before the definition it draws, as in a file whose
  // entities are read in any order.
  const EntityId ref = doc.add_entity(reference("B", {100, 100, 0}));
  define_block(doc, "B", {doc.add_entity(make::line({0, 0, 0}, {50, 0, 0}))});
  store.end_bulk_load();
  expect_box(*doc.store().box_of(ref), {{100, 100, 0}, {150, 100, 0}});
  EXPECT_EQ(doc.store().query_intersecting({125, 100, 125, 100}), std::vector<EntityId>{ref});
  const auto extents = drawing_extents(doc);
  ASSERT_TRUE(extents);
  EXPECT_EQ(extents->max.x, 150.0);
}

}  // namespace reference_boxes_test
