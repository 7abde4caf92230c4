/*
 * Tests edit_entity_property, which takes a document, an entity record and an edit (key, value
 * text, clip outline) and returns a variant holding either the edited EntityRecord or a
 * PropertyEditError. Two helpers wrap the call: refusal turns the result into the error message or
 * "ok", and edited expects success and returns the record. The cases cover refused keys and
 * values, the properties every entity shares, geometry keys per kind, and the forms clip_boundary
 * takes for block references, underlays and viewports.
 */
#include "cad/core/entity_property_edit.h"

#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {

// Returns "ok" on success, so a table row can expect either a refusal text or success as one
// string.
std::string refusal(const Document& doc, const EntityRecord& e, const char* key, const char* value,
                    ClipOutline outline = {}) {
  auto result = edit_entity_property(doc, e, {key, value, std::move(outline)});
  if (auto* error = std::get_if<PropertyEditError>(&result)) return error->message;
  return "ok";
}

// A failed edit is recorded with its key and value, after which std::get throws bad_variant_access
// and ends the test.
EntityRecord edited(const Document& doc, const EntityRecord& e, const char* key, const char* value,
                    ClipOutline outline = {}) {
  auto result = edit_entity_property(doc, e, {key, value, std::move(outline)});
  EXPECT_TRUE(std::holds_alternative<EntityRecord>(result)) << key << "=" << value;
  return std::get<EntityRecord>(result);
}

}  // namespace

TEST(EntityPropertyEdit, RefusalsByKeyAndValue) {
  Document doc;
  const EntityRecord line = make::line({0, 0, 0}, {1, 1, 0});
  const EntityRecord circle = make::circle({0, 0, 0}, 1);
  const EntityRecord block = make::block_reference("B", {0, 0, 0}, {});
  const EntityRecord viewport = ViewportEntity{EntityProperties::fresh()};
  struct Case { const EntityRecord* entity; const char* key; const char* value; const char* answer; };
  // Keys are case-sensitive ("Color" is unknown), and colours need six hex digits. A key from
  // another kind (cx on a line, x1 on a circle) is not applicable. A radius of zero or less gets
  // that same message, while a radius that is not a number is a bad number, as is "inf". A
  // viewport's clip_boundary takes a plain handle id, so "12a" and "-5" are refused.
  const Case cases[] = {
      {&line, "Color", "#FF8000", "unknown key"},
      {&line, "color", "FF80", "bad color"},
      {&line, "color", "GG8000", "bad color"},
      {&line, "layer", "nope", "layer not found"},
      {&line, "linetype", "Center", "unknown linetype"},
      {&line, "lineweight", "-1", "bad lineweight"},
      {&line, "lineweight", "thin", "bad lineweight"},
      {&line, "x1", "abc", "bad number"},
      {&line, "x1", "inf", "bad number"},
      {&line, "cx", "1", "geometry key not applicable"},
      {&circle, "x1", "1", "geometry key not applicable"},
      {&circle, "r", "-2", "geometry key not applicable"},
      {&circle, "r", "0", "geometry key not applicable"},
      {&circle, "r", "big", "bad number"},
      {&line, "clip_boundary", "null", "clip_boundary not applicable to this entity type"},
      {&viewport, "clip_boundary", "12a", "viewport clip_boundary expects entity handle id"},
      {&viewport, "clip_boundary", "-5", "viewport clip_boundary expects entity handle id"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(doc, *c.entity, c.key, c.value), c.answer) << c.key << "=" << c.value;
  // An outline its caller could not read is refused with the reader's words;
  // a kind without a clip is refused before the outline is looked at.
  EXPECT_EQ(refusal(doc, block, "clip_boundary", "[{}]", PropertyEditError{"vertex.x"}), "vertex.x");
  EXPECT_EQ(refusal(doc, line, "clip_boundary", "[{}]", PropertyEditError{"vertex.x"}),
            "clip_boundary not applicable to this entity type");
}

TEST(EntityPropertyEdit, CommonProperties) {
  Document doc;
  const EntityRecord line = make::line({0, 0, 0}, {1, 1, 0});
  // The colour text "##FF8000" is accepted and gives rgb(255,128,0).
  EXPECT_EQ(props(edited(doc, line, "color", "##FF8000")).color, Color::rgb(255, 128, 0));
  EXPECT_EQ(props(edited(doc, line, "linetype", "DASHED")).linetype, Linetype::Dashed);
  EXPECT_EQ(props(edited(doc, line, "lineweight", "0.35")).lineweight, Lineweight::value(0.35));
  EXPECT_TRUE(props(edited(doc, line, "lineweight", "ByLayer")).lineweight.is_by_layer());
  // Layer "0" gives the nil layer id in an empty document, while "nope" is refused as not found.
  EXPECT_TRUE(props(edited(doc, line, "layer", "0")).layer.is_nil());
  EXPECT_TRUE(props(edited(doc, line, "visible", "1")).visible);
  // Only "1" is shown to turn visibility on; "TRUE" leaves it off.
  EXPECT_FALSE(props(edited(doc, line, "visible", "TRUE")).visible);
}

TEST(EntityPropertyEdit, GeometryKeys) {
  Document doc;
  const EntityRecord line = make::line({0, 0, 0}, {1, 1, 0});
  // y2 sets the line's end y, and r and cy set the arc's radius and centre y.
  EXPECT_EQ(entity_as<Line>(edited(doc, line, "y2", "-7.5")).end.y, -7.5);
  const EntityRecord arc = make::arc({0, 0, 0}, 1, 0, 1);
  EXPECT_EQ(entity_as<Arc>(edited(doc, arc, "r", "4")).radius, 4);
  EXPECT_EQ(entity_as<Arc>(edited(doc, arc, "cy", "3")).center.y, 3);
}

TEST(EntityPropertyEdit, ClipBoundaryForms) {
  Document doc;
  const EntityRecord block = make::block_reference("B", {0, 0, 0}, {});
  const std::vector<Point3D> outline{{1, 2, 3}, {4.5, 5, 0}, {0, 5, 0}};
  // The value text "[...]" is not read; the outline handed in beside it is stored as given, z
  // values included.
  const auto clipped = entity_as<BlockEntity>(edited(doc, block, "clip_boundary", "[...]", outline));
  EXPECT_EQ(clipped.clip_boundary, outline);
  UnderlayEntity underlay{EntityProperties::fresh()};
  EXPECT_EQ(entity_as<UnderlayEntity>(edited(doc, underlay, "clip_boundary", "[...]", outline)).clip_boundary, outline);
  // "null" takes the clip away whatever outline comes with it.
  EXPECT_TRUE(entity_as<BlockEntity>(edited(doc, clipped, "clip_boundary", "null", outline)).clip_boundary.empty());

  const EntityRecord viewport = ViewportEntity{EntityProperties::fresh()};
  // A viewport's clip takes the handle from the value text; "+42" with its leading plus is read as
  // 42.
  EXPECT_EQ(entity_as<ViewportEntity>(edited(doc, viewport, "clip_boundary", "+42")).clip_boundary, 42u);
}
