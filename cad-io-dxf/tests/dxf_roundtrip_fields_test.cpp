// Save and load of the codes a drawing loses most easily: the angles and
// radii of dimensions, the axis of an ordinate, and names and references
// holding characters the writer has to escape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/io_dxf/dxf_reader.h"
#include "dxf_writer_test_support.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace dxf_roundtrip_fields_test {

// On a refused read this records a failure and returns an empty outcome. The caller's ASSERT on
// counts then ends the case instead of reading missing entities.
DxfReadOutcome read_back(const std::string& dxf) {
  auto read = read_dxf(dxf);
  if (auto* error = std::get_if<std::string>(&read)) {
    ADD_FAILURE() << "the written text does not load: " << *error;
    return {};
  }
  return std::move(std::get<DxfReadOutcome>(read));
}

template <class E>
std::vector<const E*> all_of(const Document& doc) {
  std::vector<const E*> out;
  for (const EntityRecord* e : without_dimension_pictures(doc))
    if (const auto* x = entity_if<E>(*e)) out.push_back(x);
  return out;
}

// The numbers that define a dimension of any kind, in a fixed order.
std::vector<double> numbers_of(const DimensionType& type) {
  const auto xy = [](const Point3D& p) { return std::vector<double>{p.x, p.y}; };
  const auto join = [](std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Each kind is flattened to the x and y of its points, then its angles, radius or axis, with z
  // dropped. Angular{{1, 2, 0}, 0.3, 1.9} gives {1, 2, 0.3, 1.9}. The ordinate axis is 1.0 for Y
  // and 0.0 for X. The last branch serves every remaining kind, the jogged one among them.
  return std::visit(
      [&](const auto& d) -> std::vector<double> {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, dimension::Linear> || std::is_same_v<T, dimension::Aligned>)
          return join(xy(d.start), xy(d.end));
        else if constexpr (std::is_same_v<T, dimension::Angular>)
          return join(xy(d.center), {d.start_angle, d.end_angle});
        else if constexpr (std::is_same_v<T, dimension::Radial> || std::is_same_v<T, dimension::Diametric>)
          return join(xy(d.center), {d.radius});
        else if constexpr (std::is_same_v<T, dimension::Ordinate>)
          return join(join(xy(d.feature), xy(d.leader_end)), {d.axis == dimension::Ordinate::Axis::Y ? 1.0 : 0.0});
        else if constexpr (std::is_same_v<T, dimension::ArcLength>)
          return join(xy(d.center), {d.start_angle, d.end_angle, d.radius});
        else
          return join(xy(d.center), {d.radius, d.jog_angle, d.jog_distance});
      },
      type);
}

// One dimension to write and read back. The rotation is set on the entity and must return
// unchanged.
struct DimensionCase {
  const char* name;
  DimensionType type;
  double rotation;
};

TEST(DxfRoundTripFields, EveryKindOfDimensionComesBackWithItsAnglesRadiusAndAxis) {
  const std::vector<DimensionCase> cases = {
      {"linear", dimension::Linear{{0, 0, 0}, {10, 0, 0}}, 0.5},
      // An aligned dimension runs along its points; it has no rotation of its
      // own (the file's 50 is their direction, for other readers).
      {"aligned", dimension::Aligned{{0, 0, 0}, {10, 4, 0}}, 0.0},
      {"angular", dimension::Angular{{1, 2, 0}, 0.3, 1.9}, 0.0},
      {"radial", dimension::Radial{{3, 4, 0}, 7.5}, 1.2},
      {"diametric", dimension::Diametric{{3, 4, 0}, 2.25}, -0.75},
      {"ordinate x", dimension::Ordinate{{2, 3, 0}, {2, 9, 0}, dimension::Ordinate::Axis::X}, 0.1},
      {"ordinate y", dimension::Ordinate{{2, 3, 0}, {8, 3, 0}, dimension::Ordinate::Axis::Y}, 0.2},
      {"arc length", dimension::ArcLength{{0, 0, 0}, 0.5, 2.0, 6.0}, 0.0},
      {"jogged", dimension::Jogged{{1, 1, 0}, 12.0, 0.7, 1.5}, 0.4},
  };
  for (const DimensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    DimensionEntity dim = make::dimension(c.type);
    // Far from the centre, so the radius cannot be guessed from the points.
    dim.definition_point = {20, 30, 0};
    dim.text_position = {25, 35, 0};
    dim.rotation = c.rotation;
    doc.add_entity(dim);
    // The document is written through the support helper and read back.
    const DxfReadOutcome loaded = read_back(written(doc));
    const auto dims = all_of<DimensionEntity>(loaded.document);
    ASSERT_EQ(dims.size(), 1u);
    // Comparing the variant index checks that the same kind of dimension came back before its
    // numbers are compared.
    EXPECT_EQ(dims[0]->dimension_type.index(), c.type.index());
    const std::vector<double> want = numbers_of(c.type), got = numbers_of(dims[0]->dimension_type);
    ASSERT_EQ(got.size(), want.size());
    // The numbers are written to and read from text, so a small tolerance is allowed.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "number " << i;
    EXPECT_NEAR(dims[0]->rotation, c.rotation, 1e-9);
  }
}

TEST(DxfRoundTripFields, NamesAndReferencesWithEscapedCharactersComeBackAsTheyWere) {
  // A character outside the BMP is written as a surrogate pair of escapes.
  const std::string block = "Bolt \xC3\xBC \xF0\x9F\x94\xA9";
  const std::string style = "Stil \xC3\x9F";
  // "E" is a separate literal because a \x escape takes every hex digit that follows. The same
  // holds for "0.1" and "e" below.
  const std::string tag =
      "GR\xC3\x96\xC3\x9F"
      "E";
  const std::string override_text = "\xE2\x8C\x80<> \xF0\x9F\x93\x90";
  const std::string path = "C:/Pl\xC3\xA4ne/\xE5\x9B\xB3.pdf";
  const std::string tolerance_text =
      "\xE2\x8C\x80"
      "0.1";
  const std::string dim_style =
      "Ma\xC3\x9F"
      "e";

  Document doc;
  // DIMSTYLE is a header variable, so this checks escaping in the header as well as in entities.
  doc.change_sysvars().set_text("DIMSTYLE", dim_style);
  TextEntity text = make::text({0, 0, 0}, "x", 2.5);
  text.set_style_name(style);
  doc.add_entity(text);
  const EntityId member = doc.add_entity(make::circle({0, 0, 0}, 1));
  // The circle becomes the block's only member. The insert then carries one attribute whose tag
  // and value hold non-ASCII characters.
  ASSERT_TRUE(define_block(doc, block, {member}).ok);
  doc.add_entity(make::block_reference(block, {5, 5, 0}, {{tag, "w\xC3\xA4rt", 0, {5, 7, 0}, 2.5}}));
  DimensionEntity dim = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
  dim.definition_point = {10, 5, 0};
  dim.text_position = {5, 5, 0};
  dim.text_override = override_text;
  doc.add_entity(dim);
  UnderlayEntity underlay;
  underlay.props = EntityProperties::fresh();
  underlay.path = path;
  doc.add_entity(underlay);
  ToleranceEntity tolerance;
  tolerance.props = EntityProperties::fresh();
  tolerance.tolerance_values = {tolerance_text};
  doc.add_entity(tolerance);

  AttDefEntity attdef;
  attdef.props = EntityProperties::fresh();
  attdef.tag = tag;
  attdef.text_style = style;
  attdef.rotation = 0.5;
  doc.add_entity(attdef);
  // The copy gets fresh properties so it is a separate entity. Its rotation of 1.25 tells it apart
  // from the drawn one, which has 0.5.
  AttDefEntity block_attdef = attdef;
  block_attdef.props = EntityProperties::fresh();
  block_attdef.rotation = 1.25;
  // The block now holds both the circle and the copied attribute definition.
  ASSERT_TRUE(set_block_members(doc, block, {member, doc.add_entity(block_attdef)}).ok);

  const DxfReadOutcome loaded = read_back(written(doc));
  const Document& back = loaded.document;
  EXPECT_EQ(back.sysvars().get_text("DIMSTYLE").value_or("<none>"), dim_style);
  ASSERT_EQ(all_of<TextEntity>(back).size(), 1u);
  EXPECT_EQ(all_of<TextEntity>(back)[0]->style_name(), style);
  EXPECT_NE(back.blocks().definitions.find(block), nullptr);
  const auto inserts = all_of<BlockEntity>(back);
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]->name, block);
  ASSERT_EQ(inserts[0]->attributes.size(), 1u);
  EXPECT_EQ(inserts[0]->attributes[0].tag, tag);
  EXPECT_EQ(inserts[0]->attributes[0].value, "w\xC3\xA4rt");
  ASSERT_EQ(all_of<DimensionEntity>(back).size(), 1u);
  EXPECT_EQ(all_of<DimensionEntity>(back)[0]->text_override, override_text);
  ASSERT_EQ(all_of<UnderlayEntity>(back).size(), 1u);
  EXPECT_EQ(all_of<UnderlayEntity>(back)[0]->path, path);
  ASSERT_EQ(all_of<ToleranceEntity>(back).size(), 1u);
  EXPECT_EQ(all_of<ToleranceEntity>(back)[0]->tolerance_values, std::vector<std::string>{tolerance_text});
  // These are the block's own attribute definitions, so the rotation of 1.25 shows that the
  // member, not the drawn copy, was found.
  const auto defs = attribute_definitions(back, block);
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0]->tag, tag);
  EXPECT_EQ(defs[0]->text_style, style);
  EXPECT_NEAR(defs[0]->rotation, 1.25, 1e-12);
  const auto attdefs = all_of<AttDefEntity>(back);
  ASSERT_EQ(attdefs.size(), 2u);
  // The two definitions may come back in either order, so the drawn one is the one that is not a
  // block member.
  const AttDefEntity* drawn = back.is_block_member(attdefs[0]->props.id) ? attdefs[1] : attdefs[0];
  EXPECT_EQ(drawn->tag, tag);
  EXPECT_EQ(drawn->text_style, style);
  EXPECT_NEAR(drawn->rotation, 0.5, 1e-12);
}

}  // namespace dxf_roundtrip_fields_test
