// The whole-entity edits on a drawing where a picture says less than code:
// which ids take part, refused input that changes nothing, new ids for
// copies and reflections, and text that stays readable when mirrored.
#include "cad/geom/edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "cad/core/entity_factory.h"
#include "sample_entities.h"
#include "cad/core/non_finite.h"

using namespace cad;
using namespace cad::geom;

namespace {

using cad::kNaN;
using cad::kInf;

// Copies every entity in ordered_entities order; comparing two snapshots shows whether an edit
// changed anything.
std::vector<EntityRecord> everything(const Document& doc) {
  std::vector<EntityRecord> all;
  for (const EntityRecord* e : doc.ordered_entities()) all.push_back(*e);
  return all;
}

}  // namespace

TEST(EditEntities, PassOverMissingLockedAndRepeatedIds) {
  Document doc;
  // The tests below require lines on this layer to stay untouched by edits.
  const LayerId locked = samples::add_layer(doc, "Locked", true, false, true);
  const EntityId free_line = samples::add_on_layer_zero(doc, make::line({1, 0, 0}, {2, 0, 0}));
  auto held = make::line({1, 0, 0}, {2, 0, 0});
  held.props.layer = locked;
  const EntityId locked_line = doc.add_entity(held);
  // A random id not in the document, a line on the locked layer, and the free line listed twice.
  const std::vector<EntityId> ids{Uuid::random_v4(), locked_line, free_line, free_line};

  // Only the free line is reported, once.
  EXPECT_EQ(rotate_entities(doc, ids, {0, 0}, std::numbers::pi).ids, std::vector<EntityId>{free_line});
  // A half turn about the origin takes x 1 to -1; a second turn would bring it back to 1.
  EXPECT_NEAR(entity_as<Line>(*doc.get_entity(free_line)).start.x, -1, 1e-12) << "turned once, not twice";
  EXPECT_EQ(entity_as<Line>(*doc.get_entity(locked_line)).start.x, 1);
  EXPECT_EQ(copy_entities(doc, ids, {0, 0}, {0, 1}).ids.size(), 1u);
  EXPECT_EQ(mirror_entities(doc, ids, {0, 0}, {1, 0}, true).ids.size(), 1u);
  // Two lines, plus one copy and one kept mirror image of the free line, make 4.
  EXPECT_EQ(doc.entity_count(), 4u);
}

TEST(EditEntities, InputThatIsNotFiniteChangesNothing) {
  Document doc;
  // A polyline reaching 1e10, so scaling by 1e300 overflows.
  const EntityId id = samples::add_on_layer_zero(doc, make::polyline({{0, 0, 0}, {1e10, 0, 0}}, false));
  const auto before = everything(doc);
  const std::vector<EntityId> ids{id};
  EXPECT_FALSE(copy_entities(doc, ids, {0, 0}, {kNaN, 0}).status);
  EXPECT_FALSE(rotate_entities(doc, ids, {0, 0}, kInf).status);
  EXPECT_FALSE(scale_entities(doc, ids, {0, 0}, kNaN).status);
  // A factor of 1e-13 is refused as zero.
  EXPECT_FALSE(scale_entities(doc, ids, {0, 0}, 1e-13).status) << "a zero factor";
  EXPECT_FALSE(scale_entities(doc, ids, {kInf, 0}, 2).status);
  EXPECT_FALSE(mirror_entities(doc, ids, {0, 0}, {kNaN, 1}, false).status);
  EXPECT_FALSE(mirror_entities(doc, ids, {1, 1}, {1, 1}, false).status) << "coincident axis points";
  EXPECT_FALSE(stretch_entities(doc, ids, {-1, -1}, {2, 2}, kInf, 0).status);
  EXPECT_FALSE(align_entities(doc, ids, {0, 0}, {1, 0}, {kNaN, 0}, {1, 1}).status);
  // For the overflow only the empty id list is checked, not the status.
  EXPECT_TRUE(scale_entities(doc, ids, {0, 0}, 1e300).ids.empty()) << "a coordinate would overflow";
  // The snapshot must match for each refused call above.
  EXPECT_EQ(everything(doc), before);
}

TEST(EditEntities, AlignRefusesCoincidentPoints) {
  Document doc;
  const std::vector<EntityId> ids{samples::add_on_layer_zero(doc, make::line({0, 0, 0}, {1, 0, 0}))};
  // The refusal messages are compared word for word.
  EXPECT_EQ(align_entities(doc, ids, {1, 1}, {1, 1}, {0, 0}, {1, 0}).status.message,
            "Source points are degenerate (coincident)");
  EXPECT_EQ(align_entities(doc, ids, {0, 0}, {1, 0}, {2, 2}, {2, 2}).status.message,
            "Destination points are degenerate (coincident)");
}

TEST(EditEntities, MirrorWithoutKeepingReplacesEachSourceUnderANewId) {
  Document doc;
  const EntityId id = samples::add_on_layer_zero(doc, make::circle({2, 0, 0}, 1));
  // Mirrors in the y axis without keeping the source.
  const EditOutcome out = mirror_entities(doc, {id}, {0, 0}, {0, 1}, false);
  ASSERT_EQ(out.ids.size(), 1u);
  // The reflection gets a new id, and the source id is gone from the document.
  EXPECT_NE(out.ids[0], id);
  EXPECT_EQ(doc.get_entity(id), nullptr);
  // The center x of 2 maps to -2.
  EXPECT_EQ(entity_as<Circle>(*doc.get_entity(out.ids[0])).center.x, -2);
  EXPECT_EQ(doc.entity_count(), 1u);
}

// Mirrored text is not written backwards: its angle is reflected and its
// width factor kept.
TEST(EditEntities, MirroredTextStaysReadable) {
  Document doc;
  auto text = make::text({1, 1, 0}, "AB", 2.5);
  text.rotation = 0.5;
  const EntityId id = samples::add_on_layer_zero(doc, text);
  const EditOutcome out = mirror_entities(doc, {id}, {0, 0}, {1, 0}, true);
  const auto& mirrored = entity_as<TextEntity>(*doc.get_entity(out.ids.at(0)));
  // Mirrored in the x axis, rotation 0.5 becomes -0.5 and the insertion point (1,1) becomes
  // (1,-1). Height and width factor stay, so the text is not written backwards.
  EXPECT_NEAR(mirrored.rotation, -0.5, 1e-12);
  EXPECT_EQ(mirrored.width_factor(), text.width_factor());
  EXPECT_NEAR(mirrored.height, 2.5, 1e-12);
  EXPECT_NEAR(mirrored.position.y, -1, 1e-12);
}

TEST(EditEntities, MirrorMovesPolylineWidthsWithTheirSegments) {
  Document doc;
  auto p = make::polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, false);
  // Per the assertions below, each entry is a point, a bulge, then a start and end width; only the
  // first segment bulges.
  p.vertex_widths = {{{0, 0, 0}, 1, 0.1, 0.2}, {{2, 0, 0}, 0, 0.3, 0.4}, {{2, 2, 0}, 0, 0, 0}};
  const EntityId id = samples::add_on_layer_zero(doc, p);
  const EditOutcome out = mirror_entities(doc, {id}, {0, 0}, {1, 0}, false);
  const auto& m = entity_as<Polyline>(*doc.get_entity(out.ids.at(0)));
  // The x-axis mirror turns the vertices (0,0),(2,0),(2,2) into (2,-2),(2,0),(0,0), with the order
  // reversed. Entry 1 is the old first segment, so its bulge is still 1 and its widths swap ends.
  // Entry 0 is the old second segment, with widths 0.4 and 0.3.
  ASSERT_EQ(m.vertex_widths.size(), 3u);
  // Segment (2,0)-(0,0) is the first one reversed: its widths swap ends.
  EXPECT_EQ(m.vertex_widths[1].point, (Point3D{2, 0, 0}));
  EXPECT_EQ(m.vertex_widths[1].bulge, 1);
  EXPECT_EQ(m.vertex_widths[1].start_width, 0.2);
  EXPECT_EQ(m.vertex_widths[1].end_width, 0.1);
  EXPECT_EQ(m.vertex_widths[0].start_width, 0.4);
  EXPECT_EQ(m.vertex_widths[0].end_width, 0.3);
}
