/*
 * Checks how block references turn into display records. `shown` collects every record the
 * drawing's display list would show, each parsed from its JSON text, and `own_record` gives the
 * record of one entity on its own. DisplayDrawing from the display fixture builds each drawing,
 * and each entity is added under a fixed id from a number, which `fixed_id` turns back into an id.
 * The cases cover property inheritance from the reference, placement, the nesting limit,
 * attributes, clip boundaries and their inversion, MIRRTEXT, visibility, the expansion budget and
 * dimensions drawn from a kept file block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/core/dimension_file_block.h"
#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"
#include "display_fixture.h"

using namespace cad;
using namespace cad::display;
using namespace cad::display::testing;

namespace {

// Parses each shown record from its JSON text, so tests can compare single fields instead of whole
// strings.
std::vector<Json> shown(const Drawing& drawing) {
  std::vector<Json> out;
  for (const DisplayRecord& record : shown_records(DisplayContext(drawing.doc())))
    out.push_back(Json::parse(record_json(record)));
  return out;
}

Json own_record(const Drawing& drawing, const EntityId& id) {
  // The id must name an entity in the drawing, because the lookup result is dereferenced directly.
  return Json::parse(record_json(display_record(DisplayContext(drawing.doc()), *drawing.doc().get_entity(id))));
}

}  // namespace

// The member line has ByBlock colour and sits on layer "0". Shown through a red reference on
// Walls, it takes Walls and #ff0000. The same line added outside any block stays on "0" and is
// shown white.
TEST(BlockExpansion, LayerZeroAndByBlockTakeTheReferenceProperties) {
  DisplayDrawing d;
  d.add_layer("Walls");
  Line line = make::line({0, 0, 0}, {1, 0, 0});
  line.props.color = Color::by_block();
  const EntityId member = d.add(line, 1);
  d.define("B", {member});
  BlockEntity ref = make::block_reference("B", {0, 0, 0}, {});
  ref.props.color = Color::aci(1);
  const EntityId ref_id = d.add(ref, 2, "Walls");
  d.add(line, 3);

  const auto records = shown(d.drawing);
  // Two records from three entities that are not block content: neither the member by itself nor
  // the reference's own record appears.
  ASSERT_EQ(records.size(), 2u) << "the member is shown only through the reference";
  EXPECT_EQ(records[0]["id"], member.to_string()) << "content keeps the block entity's own id";
  EXPECT_EQ(records[0]["layer"], "Walls");
  EXPECT_EQ(records[0]["color"], "#ff0000");
  EXPECT_EQ(records[0]["insert_id"], ref_id.to_string());
  EXPECT_FALSE(records[0]["geometry"].contains("insert_id"));
  EXPECT_EQ(records[1]["layer"], "0");
  EXPECT_EQ(records[1]["color"], "#ffffff");
}

// The transform order is: subtract the block base, scale, rotate, then move to the insertion
// point.
TEST(BlockExpansion, PlacementAppliesInsertRotationScaleAndBase) {
  DisplayDrawing d;
  const EntityId member = d.add(make::line({1, 1, 0}, {2, 1, 0}), 1);
  d.define("B", {member}, {1, 1, 0});
  BlockEntity ref = make::block_reference("B", {10, 0, 0}, {});
  ref.rotation = std::numbers::pi / 2;
  ref.scale_x = 2;
  d.add(ref, 2);
  const auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 1u);
  // (1,1)-(2,1) less the base is (0,0)-(1,0); scaled (0,0)-(2,0); turned (0,0)-(0,2); moved.
  EXPECT_NEAR(records[0]["x1"].get<double>(), 10, 1e-12);
  EXPECT_NEAR(records[0]["y1"].get<double>(), 0, 1e-12);
  EXPECT_NEAR(records[0]["x2"].get<double>(), 10, 1e-12);
  EXPECT_NEAR(records[0]["y2"].get<double>(), 2, 1e-12);
}

// Blocks L0 to L17 are built deepest first. Member lines get ids 100+n and nested references ids
// 200+n. Expanding L0 shows the lines of L0 to L16, 17 records in all, and L17's line is not
// shown.
TEST(BlockExpansion, SeventeenLevelsExpandAndTheEighteenthDoesNot) {
  DisplayDrawing d;
  // Block Ln holds a line and a reference to L(n+1); L17 exists too.
  for (int level = 17; level >= 0; --level) {
    std::vector<EntityId> members = {d.add(make::line({0, 0, 0}, {1, 0, 0}), 100 + level)};
    if (level < 17) members.push_back(d.add(make::block_reference("L" + std::to_string(level + 1), {0, 1, 0}, {}), 200 + level));
    d.define("L" + std::to_string(level), members);
  }
  d.add(make::block_reference("L0", {0, 0, 0}, {}), 1);
  const auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 17u);
  // The last record shown is L16's line, id 116, reached through the reference inside L15, id 215,
  // and lifted one unit per level to y 16.
  EXPECT_EQ(records[16]["id"], fixed_id(116).to_string());
  EXPECT_NEAR(records[16]["y1"].get<double>(), 16, 1e-9) << "each level moves one unit up";
  EXPECT_EQ(records[16]["insert_id"], fixed_id(215).to_string()) << "nested records carry the nested reference";
}

// A reference to a missing definition yields no records at all, and the display list is an empty
// JSON array.
TEST(BlockExpansion, UndefinedBlockShowsNothingNotEvenAttributes) {
  DisplayDrawing d;
  d.add(make::block_reference("Nowhere", {0, 0, 0}, {AttributeRef{"TAG", "value", 0, {}, 1}}), 1);
  EXPECT_TRUE(shown(d.drawing).empty());
  EXPECT_EQ(display_list_json(d.drawing), "[]");
}

TEST(BlockExpansion, VisibleAttributesBecomeTextRecords) {
  DisplayDrawing d;
  d.add_layer("Tags", Color::aci(3));
  d.define("B", {});
  // In these attribute refs the third field 1 marks HIDDEN invisible, and the fourth and fifth
  // fields show up below as the record's x, y and height.
  BlockEntity ref = make::block_reference(
      "B", {0, 0, 0}, {AttributeRef{"NO", "12", 0, {4, 5, 0}, 2}, AttributeRef{"HIDDEN", "x", 1, {}, 1}});
  ref.clip_boundary = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}};
  d.add(ref, 1, "Tags");
  const auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 1u) << "the invisible attribute is left out";
  // The attribute record's id joins "attrib-", the reference's id and the tag. It takes the Tags
  // layer's colour (ACI 3, green) and the reference's clip boundary.
  EXPECT_EQ(json_text(records[0]),
            R"({"alignmentH":0,"alignmentV":0,"clip_boundary":{"inverted":false,"type":"polygonal","vertices":)"
            R"([{"x":0.0,"y":0.0},{"x":9.0,"y":0.0},{"x":9.0,"y":9.0}]},"color":"#00ff00","height":2.0,)"
            R"("id":"attrib-00000000-0000-4000-8000-000000000001-NO","insert_id":)"
            R"("00000000-0000-4000-8000-000000000001","isAttrib":true,"layer":"Tags","mirrorX":false,)"
            R"("rotation":0.0,"tag":"NO","text":"12","type":"Text","widthFactor":1.0,"x":4.0,"y":5.0})");
}

// Only the count decides the kind: one vertex gives no clip, four gives rectangular, and two,
// three or five give polygonal. The vertices all lie on the x axis, so their shape plays no part.
TEST(BlockExpansion, ClipBoundaryKindFollowsTheVertexCount) {
  const std::pair<std::size_t, const char*> cases[] = {
      {1, nullptr}, {2, "polygonal"}, {3, "polygonal"}, {4, "rectangular"}, {5, "polygonal"}};
  for (const auto& [count, kind] : cases) {
    DisplayDrawing d;
    d.define("B", {d.add(make::point({0, 0, 0}), 1)});
    BlockEntity ref = make::block_reference("B", {0, 0, 0}, {});
    for (std::size_t i = 0; i < count; ++i) ref.clip_boundary.push_back({double(i), 0, 0});
    d.add(ref, 2);
    const auto records = shown(d.drawing);
    ASSERT_EQ(records.size(), 1u);
    if (!kind) {
      EXPECT_FALSE(records[0].contains("clip_boundary")) << count << " vertex";
    } else {
      EXPECT_EQ(records[0]["clip_boundary"]["type"], kind) << count << " vertices";
      EXPECT_EQ(records[0]["clip_boundary"]["vertices"].size(), count);
    }
  }
}

// scale_x −1 mirrors the text. With MIRRTEXT 1 it stays mirrored: widthFactor −1, mirrorX true and
// rotation π. With 0 the width factor and mirror flag are restored.
TEST(BlockExpansion, MirrtextZeroKeepsMirroredTextReadable) {
  for (const std::int64_t mirrtext : {0, 1}) {
    DisplayDrawing d;
    d.doc().change_sysvars().set_int("MIRRTEXT", mirrtext);
    d.define("B", {d.add(make::text({1, 0, 0}, "A", 1), 1)});
    BlockEntity ref = make::block_reference("B", {0, 0, 0}, {});
    ref.scale_x = -1;
    d.add(ref, 2);
    const auto records = shown(d.drawing);
    ASSERT_EQ(records.size(), 1u);
    if (mirrtext == 0) {
      EXPECT_EQ(records[0]["widthFactor"], 1.0);
      EXPECT_EQ(records[0]["mirrorX"], false);
      // The mirror turned the baseline to pi; turning by pi more reads left to right again.
      EXPECT_NEAR(std::cos(records[0]["rotation"].get<double>()), 1.0, 1e-12);
    } else {
      EXPECT_EQ(records[0]["widthFactor"], -1.0);
      EXPECT_EQ(records[0]["mirrorX"], true);
      EXPECT_NEAR(records[0]["rotation"].get<double>(), std::numbers::pi, 1e-12);
    }
  }
}

// Left out: a point on a frozen layer, a point on a layer that is off, and an entity marked not
// visible. Of block B's members, id 4 on layer "0" appears only through reference 6; id 5 on the
// off layer never appears.
TEST(BlockExpansion, HiddenEntitiesAndFrozenLayersAreLeftOut) {
  DisplayDrawing d;
  d.add_layer("Frozen");
  d.layer("Frozen").frozen = true;
  d.add_layer("Off");
  d.layer("Off").on = false;
  d.add(make::point({0, 0, 0}), 1, "Frozen");
  d.add(make::point({0, 0, 0}), 2, "Off");
  PointEntity invisible = make::point({0, 0, 0});
  invisible.props.visible = false;
  d.add(invisible, 3);
  // Content on layer "0" moved by the reference onto a frozen layer is hidden too.
  d.define("B", {d.add(make::point({0, 0, 0}), 4), d.add(make::point({1, 0, 0}), 5, "Off")});
  d.add(make::block_reference("B", {0, 0, 0}, {}), 6);
  d.add(make::block_reference("B", {0, 0, 0}, {}), 7, "Frozen");
  const auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["id"], fixed_id(4).to_string());
  EXPECT_EQ(records[0]["insert_id"], fixed_id(6).to_string());
}

TEST(BlockExpansion, ASelfReferencingDefinitionStopsAtTheBudget) {
  DisplayDrawing d;
  // Each level references itself ten times: without a budget, 10^16 expansions.
  std::vector<EntityId> members = {d.add(make::point({0, 0, 0}), 1)};
  for (int i = 0; i < 10; ++i) members.push_back(d.add(make::block_reference("Loop", {1, 0, 0}, {}), 10 + i));
  d.define("Loop", members);
  const EntityRecord* top = d.doc().get_entity(d.add(make::block_reference("Loop", {0, 0, 0}, {}), 2));

  // expand_block_reference is called directly at depth 0 with the identity matrix. The callback
  // counts emitted records and nested collects the references met inside. Records and nested
  // references together must stay within the budget of 5000.
  const DisplayContext ctx(d.doc());
  ExpansionBudget budget(5000);
  std::size_t emitted = 0;
  std::vector<EntityId> nested;
  expand_block_reference(ctx, entity_as<BlockEntity>(*top), 0, geom::Mat4{}, budget,
                         [&emitted](const DisplayRecord&) { ++emitted; }, &nested);
  EXPECT_GT(emitted, 0u);
  EXPECT_LE(emitted + nested.size(), 5000u);
}

// The attribute at (1,0) and the clip vertex (2,0) are moved by the outer placement (100,0) only,
// giving 101 and 102, not by the inner reference's own insertion point. The point inside Inner
// gets both offsets, 100 + 1 = 101.
TEST(BlockExpansion, NestedReferencePlacesItsAttributesAndClipInTheWorld) {
  DisplayDrawing d;
  d.define("Inner", {d.add(make::point({0, 0, 0}), 1)});
  BlockEntity inner = make::block_reference("Inner", {1, 0, 0}, {AttributeRef{"T", "v", 0, {1, 0, 0}, 1}});
  inner.clip_boundary = {{0, 0, 0}, {2, 0, 0}};
  d.define("Outer", {d.add(inner, 2)});
  d.add(make::block_reference("Outer", {100, 0, 0}, {}), 3);
  const auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["x"], 101.0);
  EXPECT_EQ(records[1]["isAttrib"], true);
  EXPECT_EQ(records[1]["x"], 101.0) << "the nested reference's attribute follows the outer placement";
  EXPECT_EQ(records[1]["clip_boundary"]["vertices"][1]["x"], 102.0);
}

// Both references carry a point member and an attribute, so four records. Only the clipped one is
// marked inverted in reference_clips, which is keyed by the reference's id.
TEST(BlockExpansion, AnInvertedClipSaysSoOnEveryRecordOfItsReference) {
  DisplayDrawing d;
  d.define("B", {d.add(make::point({0, 0, 0}), 1)});
  BlockEntity ref = make::block_reference("B", {0, 0, 0}, {AttributeRef{"T", "v", 0, {1, 0, 0}, 1}});
  ref.clip_boundary = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}};
  const EntityId clipped = d.add(ref, 2);
  const EntityId plain = d.add(ref, 3);
  d.drawing.doc().change_reference_clips()[clipped].inverted = true;

  const auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 4u);
  for (const Json& record : records) {
    const bool of_clipped = record["insert_id"] == clipped.to_string();
    EXPECT_EQ(record["clip_boundary"]["inverted"], of_clipped) << json_text(record);
  }
  EXPECT_EQ(own_record(d.drawing, clipped)["clip_boundary"]["inverted"], true) << "the reference's own record too";
  EXPECT_EQ(own_record(d.drawing, plain)["clip_boundary"]["inverted"], false);
}

// The angular dimension keeps its file block *D1, so it is drawn from that block. The arc member's
// ByBlock colour resolves to the Dims layer's green.
TEST(BlockExpansion, ADimensionReadWithItsBlockIsDrawnFromItUntilEdited) {
  DisplayDrawing d;
  d.add_layer("Dims", Color::aci(3));
  Arc arc = make::arc({0, 0, 0}, 10, 0, std::numbers::pi / 2);
  arc.props.color = Color::by_block();
  const EntityId member = d.add(arc, 1);
  d.define("*D1", {member});
  DimensionEntity dim = make::dimension(dimension::Angular{{0, 0, 0}, 0, std::numbers::pi / 2});
  dim.definition_point = {14, 14, 0};
  keep_file_block(dim, "*D1");
  const EntityId id = d.add(dim, 2, "Dims");

  auto records = shown(d.drawing);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"], "Dimension");
  EXPECT_EQ(records[0]["blockDrawn"], true) << "its own record is left undrawn";
  EXPECT_EQ(records[1]["type"], "Arc");
  EXPECT_EQ(records[1]["insert_id"], id.to_string());
  EXPECT_EQ(records[1]["layer"], "Dims");
  EXPECT_EQ(records[1]["color"], "#00ff00") << "the block's ByBlock colour is the dimension's";

  // The dimension is copied, its text position shifted by one unit, and the copy written back,
  // which is enough to stop it being drawn from the block.
  DimensionEntity moved = entity_as<DimensionEntity>(*d.doc().get_entity(id));
  moved.text_position.x += 1;
  d.doc().replace_entity(id, moved);
  records = shown(d.drawing);
  ASSERT_EQ(records.size(), 1u) << "edited, it is drawn from its own geometry";
  EXPECT_FALSE(records[0].contains("blockDrawn"));
}
