// Leaders and dimensions as other programs write them: each record read,
// saved, read again field by field, and saved twice more to the same text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/core/dimension_file_block.h"
#include "dxf_test_util.h"
#include "dxf_writer_test_support.h"

namespace cad::dxf {
namespace dxf_annotation_records_test {

using testing::pairs_text;
using testing::read_ok;
using testing::written;
using PairList = std::initializer_list<std::pair<int, std::string>>;

// What a load gives anew taken out: ids (and the properties of a multileader's text, which are not its own), and the entity a leader names
// replaced by that entity's kind and position in draw order.
struct Comparable {
  // Each entity of the load in draw order, with the values that differ from load to load taken
  // out.
  std::vector<EntityRecord> entities;
  // One entry per plain leader: the kind and draw-order index of the entity it names, or "none".
  std::vector<std::string> annotations;
};

Comparable comparable(const Document& doc) {
  Comparable out;
  const auto ordered = doc.ordered_entities();
  for (const EntityRecord* entity : ordered) {
    EntityRecord copy = *entity;
    // Ids are cleared because each load assigns its own.
    props(copy).id = EntityId{};
    if (auto* leader = entity_if<MLeader>(copy))
      if (auto* text = std::get_if<MLeaderMText>(&leader->content); text && text->text) text->text->props = EntityProperties{};
    // The leader's annotation id becomes a name such as "Text #1" (a Text entity second in draw
    // order) and is then reset, so records compare equal across loads even though the id changes.
    if (auto* leader = entity_if<MLeader>(copy); leader && leader->plain) {
      std::string named = "none";
      if (leader->plain->annotation)
        for (std::size_t i = 0; i < ordered.size(); ++i)
          if (props(*ordered[i]).id == *leader->plain->annotation)
            named = std::string(entity_kind_name(kind_of(*ordered[i]))) + " #" + std::to_string(i);
      out.annotations.push_back(named);
      leader->plain->annotation.reset();
    }
    out.entities.push_back(std::move(copy));
  }
  return out;
}

std::string entities_file(const std::string& entities, const std::string& blocks = {}) {
  std::string text;
  if (!blocks.empty()) text += testing::section_text("BLOCKS", blocks).substr(0, std::string::npos);
  // Both sections in one file: the helper's EOF comes only once, at the end.
  const std::string eof = "0\nEOF\n";
  // The erase removes exactly the last six characters, so it relies on the blocks text ending in
  // "0\nEOF\n"; the ENTITIES section then follows BLOCKS and the file ends with a single EOF.
  if (!text.empty()) text.erase(text.size() - eof.size());
  return text + testing::section_text("ENTITIES", entities);
}

// Read, save, read: the same entities; saved again twice: the same text.
Comparable read_and_cycle(const std::string& original) {
  const DxfReadOutcome first = read_ok(original);
  const Comparable read = comparable(first.document);
  // The first save is checked only by what it reads back; equal text is required only from the
  // second save on, where saved2 must match the save of its own reread.
  const std::string saved1 = written(first.document);
  const DxfReadOutcome second = read_ok(saved1);
  const Comparable reread = comparable(second.document);
  EXPECT_EQ(reread.entities.size(), read.entities.size());
  for (std::size_t i = 0; i < read.entities.size() && i < reread.entities.size(); ++i)
    EXPECT_TRUE(reread.entities[i] == read.entities[i]) << "entity " << i << " changed through a save";
  EXPECT_EQ(reread.annotations, read.annotations);
  const std::string saved2 = written(second.document);
  const std::string saved3 = written(read_ok(saved2).document);
  EXPECT_EQ(saved2, saved3) << "a save of what a save gave is the same text";
  // The first read's values are returned, so callers check what was read from the other program's
  // text.
  return read;
}

// A LEADER whose 340 pair names handle 2B, the MTEXT that follows it; its three 10/20/30 triples
// are the vertices and 213/223/233 the annotation offset, as the next test checks.
const PairList kLeaderWithText = {
    {0, "LEADER"},      {5, "2A"},       {8, "0"},         {100, "AcDbEntity"}, {100, "AcDbLeader"},
    {3, "Standard"},    {71, "0"},       {72, "1"},        {73, "0"},           {74, "1"},
    {75, "1"},          {40, "0.18"},    {41, "0.83"},     {76, "3"},           {10, "9.5"},
    {20, "10"},         {30, "0"},       {10, "12.5"},     {20, "12.75"},       {30, "0"},
    {10, "15.5"},       {20, "12.75"},   {30, "0"},        {340, "2B"},         {211, "1"},
    {221, "0"},         {231, "0"},      {213, "0"},       {223, "-0.09"},      {233, "0"},
    {0, "MTEXT"},       {5, "2B"},       {8, "0"},         {100, "AcDbEntity"}, {100, "AcDbMText"},
    {10, "15.6"},       {20, "12.8"},    {30, "0"},        {40, "0.18"},        {71, "1"},
    {1, "NOTE"},
};

TEST(DxfAnnotationRecords, ALeaderKeepsItsVerticesArrowheadHookPathAndText) {
  const Comparable read = read_and_cycle(entities_file(pairs_text(kLeaderWithText)));
  ASSERT_EQ(read.entities.size(), 2u);
  const MLeader& leader = entity_as<MLeader>(read.entities[0]);
  ASSERT_TRUE(leader.plain);
  const PlainLeader& plain = *leader.plain;
  EXPECT_FALSE(plain.arrowhead);
  EXPECT_EQ(plain.path_type, 1);
  EXPECT_EQ(plain.annotation_type, 0);
  EXPECT_EQ(plain.hook_direction, 1);
  EXPECT_TRUE(plain.hook_line);
  EXPECT_DOUBLE_EQ(plain.text_height, 0.18);
  EXPECT_DOUBLE_EQ(plain.text_width, 0.83);
  // The record's 213, 223 and 233 carry 0, -0.09 and 0.
  EXPECT_EQ(plain.annotation_offset, (Point3D{0, -0.09, 0}));
  EXPECT_FALSE(plain.annotation_handle) << "the file's handle is replaced by the text's id";
  ASSERT_EQ(leader.leaders.size(), 1u);
  EXPECT_EQ(leader.leaders[0].vertices,
            (std::vector<Point3D>{{9.5, 10, 0}, {12.5, 12.75, 0}, {15.5, 12.75, 0}}));
  EXPECT_EQ(leader.leaders[0].arrow_head_position, (Point3D{9.5, 10, 0}));
  // The MTEXT is the second entity in draw order, hence index 1.
  EXPECT_EQ(read.annotations, std::vector<std::string>{"Text #1"});
}

TEST(DxfAnnotationRecords, ALeaderSavedIsALeaderAgain) {
  const DxfReadOutcome read = read_ok(entities_file(pairs_text(kLeaderWithText)));
  const std::string saved = testing::section_body(written(read.document), "ENTITIES");
  EXPECT_NE(saved.find("  0\nLEADER\n"), std::string::npos);
  EXPECT_EQ(saved.find("MULTILEADER"), std::string::npos);
  // The text it names is named by the handle it is written with.
  const std::size_t named = saved.find("340\n");
  ASSERT_NE(named, std::string::npos);
  // named + 4 skips "340\n"; the substring runs to the end of the value line.
  const std::string handle = saved.substr(named + 4, saved.find('\n', named + 4) - named - 4);
  const std::size_t text = saved.find("\n  5\n" + handle + "\n");
  ASSERT_NE(text, std::string::npos) << saved;
  // The last "  0\n" before the handle line opens the record that carries it; + 4 moves past it to
  // the type line.
  const std::size_t record = saved.rfind("  0\n", text) + 4;
  const std::string type = saved.substr(record, saved.find('\n', record) - record);
  EXPECT_TRUE(type == "TEXT" || type == "MTEXT") << type;
}

TEST(DxfAnnotationRecords, ALeaderWithoutTextHasItsArrowAndNamesNothing) {
  // No 340 and no 5 pair; 73 "3" reads as annotation type 3, and the two 10/20 pairs read as
  // vertices with z 0.
  const Comparable read = read_and_cycle(entities_file(pairs_text({
      {0, "LEADER"}, {8, "0"}, {100, "AcDbLeader"}, {3, "Standard"}, {73, "3"}, {76, "2"},
      {10, "0"},     {20, "100"}, {10, "20"},      {20, "120"},
  })));
  ASSERT_EQ(read.entities.size(), 1u);
  const MLeader& leader = entity_as<MLeader>(read.entities[0]);
  ASSERT_TRUE(leader.plain);
  // The record has no 71 pair, and the arrowhead is expected on.
  EXPECT_TRUE(leader.plain->arrowhead);
  EXPECT_EQ(leader.plain->annotation_type, 3);
  EXPECT_EQ(read.annotations, std::vector<std::string>{"none"});
  EXPECT_EQ(leader.leaders.at(0).vertices, (std::vector<Point3D>{{0, 100, 0}, {20, 120, 0}}));
}

// A multileader as other programs write it: its text and leaders inside
// the context block, its own values after it.
const PairList kMultileader = {
    {0, "MULTILEADER"}, {8, "0"},          {100, "AcDbEntity"}, {100, "AcDbMLeader"}, {270, "2"},
    {300, "CONTEXT_DATA{"}, {40, "1.0"},   {10, "78"},          {20, "113.75"},      {30, "0"},
    {41, "2.5"},        {140, "4"},         {145, "2"},          {290, "1"},          {304, "MLeader text"},
    {11, "0"},          {21, "0"},          {31, "1"},           {12, "80"},          {22, "115"},
    {32, "0"},          {13, "1"},          {23, "0"},           {33, "0"},           {42, "0"},
    {43, "0"},          {171, "1"},         {291, "0"},          {110, "0"},          {120, "0"},
    {130, "0"},         {302, "LEADER{"},   {290, "1"},          {291, "1"},          {10, "70"},
    {20, "113.75"},     {30, "0"},          {11, "1"},           {21, "0"},           {31, "0"},
    {90, "0"},          {40, "8"},          {304, "LEADER_LINE{"}, {10, "60"},        {20, "100"},
    {30, "0"},          {91, "0"},          {305, "}"},          {303, "}"},          {301, "}"},
    {340, "2C"},        {170, "1"},         {291, "1"},          {41, "8"},           {42, "4"},
    {172, "2"},         {10, "1"},          {20, "1"},           {30, "1"},
};

TEST(DxfAnnotationRecords, AMultileaderRunsFromItsArrowToItsLandingAndKeepsItsText) {
  const Comparable read = read_and_cycle(entities_file(pairs_text(kMultileader)));
  ASSERT_EQ(read.entities.size(), 1u);
  const MLeader& m = entity_as<MLeader>(read.entities[0]);
  EXPECT_FALSE(m.plain);
  ASSERT_EQ(m.leaders.size(), 1u);
  // The arrow is the LEADER_LINE vertex 60,100.
  EXPECT_EQ(m.leaders[0].arrow_head_position, (Point3D{60, 100, 0}));
  // Arrow, landing, and on along the dogleg.
  EXPECT_EQ(m.leaders[0].vertices, (std::vector<Point3D>{{60, 100, 0}, {70, 113.75, 0}, {78, 113.75, 0}}));
  // The third vertex is the landing 70,113.75 moved the dogleg length 8 along the 11/21/31
  // direction 1,0,0: 70 + 8 = 78, matching the context block's 10/20 of 78,113.75.
  EXPECT_TRUE(m.leaders[0].has_dogleg);
  EXPECT_DOUBLE_EQ(m.style.arrow_size, 4.0);
  EXPECT_DOUBLE_EQ(m.style.dogleg_length, 8.0);
  const auto* content = std::get_if<MLeaderMText>(&m.content);
  ASSERT_TRUE(content && content->text);
  EXPECT_EQ(content->text->text, "MLeader text");
  // The position 80,115 is the context block's 12/22 pair, and the height 2.5 its 41.
  EXPECT_EQ(content->text->position, (Point3D{80, 115, 0}));
  EXPECT_DOUBLE_EQ(content->text->height, 2.5);
}

// The numbers that define a dimension of any kind, in a fixed order.
std::vector<double> dimension_numbers(const DimensionEntity& d) {
  std::vector<double> n = {d.definition_point.x, d.definition_point.y, d.text_position.x, d.text_position.y};
  const auto xy = [&](const Point3D& p) { n.insert(n.end(), {p.x, p.y}); };
  std::visit(
      [&](const auto& k) {
        using T = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<T, dimension::Linear> || std::is_same_v<T, dimension::Aligned>) {
          xy(k.start);
          xy(k.end);
        } else if constexpr (std::is_same_v<T, dimension::Angular>) {
          xy(k.center);
          n.insert(n.end(), {k.start_angle, k.end_angle});
        } else if constexpr (std::is_same_v<T, dimension::Radial> || std::is_same_v<T, dimension::Diametric>) {
          xy(k.center);
          n.push_back(k.radius);
        } else if constexpr (std::is_same_v<T, dimension::Ordinate>) {
          xy(k.feature);
          xy(k.leader_end);
        } else if constexpr (std::is_same_v<T, dimension::ArcLength>) {
          xy(k.center);
          n.insert(n.end(), {k.start_angle, k.end_angle, k.radius});
        } else {
          // This branch takes whichever alternative is left, read through its center, radius,
          // jog_angle and jog_distance.
          xy(k.center);
          n.insert(n.end(), {k.radius, k.jog_angle, k.jog_distance});
        }
      },
      d.dimension_type);
  return n;
}

// Expects exactly one dimension and returns the last one found, or null when there is none.
const DimensionEntity* only_dimension(const Document& doc) {
  const DimensionEntity* found = nullptr;
  int count = 0;
  for (const EntityRecord* e : doc.ordered_entities())
    if (const auto* d = entity_if<DimensionEntity>(*e)) found = d, ++count;
  EXPECT_EQ(count, 1);
  return found;
}

struct DimensionCase {
  const char* name;
  std::string record;  // the pairs of the record, after its type
  // The index of the alternative in the dimension_type variant, as variant::index() gives it.
  std::size_t kind;    // index in DimensionType
  std::vector<double> numbers;
};

// Records as other programs write them, each kind under its class marker,
// with no geometry block: read by the points DXF gives each kind.
std::vector<DimensionCase> dimension_cases() {
  // The pairs shared after the type line; each case appends its points, its 70 flags and its
  // subclass marker.
  const std::string head = "8\n0\n100\nAcDbEntity\n100\nAcDbDimension\n";
  // In the radius case the center is the 10 pair -100,0 and 15 gives the point -40,80, 60 across
  // and 80 up, so the radius is 100. In the diameter case the ends -10,0 and 10,0 give center 0,0
  // and radius 10, while definition point and text position both come out as the 11/21 value 20,5.
  return {
      {"radius: centre 10, a point of the circle 15",
       head + pairs_text({{10, "-100"}, {20, "0"}, {11, "0"}, {21, "0"}, {70, "4"}, {100, "AcDbRadialDimension"},
                          {15, "-40"}, {25, "80"}, {40, "0"}}),
       3, {0, 0, 0, 0, -100, 0, 100}},
      {"diameter: the two ends 10 and 15",
       head + pairs_text({{10, "-10"}, {20, "0"}, {11, "20"}, {21, "5"}, {70, "3"}, {100, "AcDbDiametricDimension"},
                          {15, "10"}, {25, "0"}, {40, "0"}}),
       4, {20, 5, 20, 5, 0, 0, 10}},
      {"angle of two lines",
       head + pairs_text({{10, "0"}, {20, "10"}, {11, "5"}, {21, "5"}, {70, "2"}, {100, "AcDb2LineAngularDimension"},
                          {13, "0"}, {23, "0"}, {14, "10"}, {24, "0"}, {15, "0"}, {25, "0"}, {16, "8"}, {26, "8"}}),
       2, {8, 8, 5, 5, 0, 0, 0, 1.5707963267948966}},
      {"angle of three points",
       head + pairs_text({{10, "8"}, {20, "8"}, {11, "5"}, {21, "5"}, {70, "5"},
                          {100, "AcDb3PointAngularDimension"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"},
                          {15, "0"}, {25, "0"}}),
       2, {8, 8, 5, 5, 0, 0, 0, 1.5707963267948966}},
      {"aligned",
       head + pairs_text({{10, "6"}, {20, "8"}, {11, "3"}, {21, "4"}, {70, "1"}, {100, "AcDbAlignedDimension"},
                          {13, "0"}, {23, "0"}, {14, "3"}, {24, "4"}}),
       1, {6, 8, 3, 4, 0, 0, 3, 4}},
  };
}

TEST(DxfAnnotationRecords, DimensionsWithoutBlocksReadByTheirKindsPoints) {
  // Each case is checked as read, then after one save in which the dimension gains a block, then
  // for a stable second save.
  for (const DimensionCase& c : dimension_cases()) {
    SCOPED_TRACE(c.name);
    const std::string file = testing::section_text("ENTITIES", "0\nDIMENSION\n" + c.record);
    const DxfReadOutcome first = read_ok(file);
    const DimensionEntity* dim = only_dimension(first.document);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->dimension_type.index(), c.kind);
    // Without a geometry block, the reader leaves block_name empty.
    EXPECT_TRUE(dim->block_name.empty());
    const std::vector<double> got = dimension_numbers(*dim);
    ASSERT_EQ(got.size(), c.numbers.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.numbers[i], 1e-9) << "number " << i;
    // Saved with a block of its own picture, read back the same, and saved
    // again to the same text.
    const std::string saved1 = written(first.document);
    const DxfReadOutcome second = read_ok(saved1);
    const DimensionEntity* again = only_dimension(second.document);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->dimension_type.index(), c.kind);
    const std::vector<double> reread = dimension_numbers(*again);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(reread[i], got[i], 1e-9) << "number " << i;
    EXPECT_FALSE(again->block_name.empty()) << "read back with the block the save gave it";
    const std::string saved2 = written(second.document);
    EXPECT_EQ(saved2, written(read_ok(saved2).document));
  }
}

// A dimension with the block that draws it, as another program wrote it.
std::string dimension_with_block(const std::string& type) {
  // Block *D7 holds a line and an arc and no text; the entity names it by its 2 pair, and the two
  // types differ only in their subclass marker and the pairs that follow it.
  const std::string block = pairs_text({{0, "BLOCK"}, {8, "0"}, {2, "*D7"}, {70, "1"}, {10, "0"}, {20, "0"},
                                        {30, "0"}, {3, "*D7"}, {0, "LINE"}, {8, "0"}, {62, "0"}, {10, "10"},
                                        {20, "0"}, {11, "0"}, {21, "10"}, {0, "ARC"}, {8, "0"}, {10, "0"},
                                        {20, "0"}, {40, "10"}, {50, "0"}, {51, "90"}, {0, "ENDBLK"}});
  const std::string entity =
      pairs_text({{0, type}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbDimension"}, {2, "*D7"}, {10, "7.07"},
                  {20, "7.07"}, {11, "8"}, {21, "8"}, {70, type == "ARC_DIMENSION" ? "37" : "37"}, {1, "<>"}}) +
      (type == "ARC_DIMENSION"
           ? pairs_text({{100, "AcDbArcDimension"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {15, "0"}, {25, "0"}})
           : pairs_text({{100, "AcDb3PointAngularDimension"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"},
                         {15, "0"}, {25, "0"}}));
  return entities_file(entity, block);
}

TEST(DxfAnnotationRecords, ADimensionWithItsBlockIsDrawnAndSavedFromThatBlock) {
  for (const char* type : {"DIMENSION", "ARC_DIMENSION"}) {
    SCOPED_TRACE(type);
    const DxfReadOutcome first = read_ok(dimension_with_block(type));
    const DimensionEntity* dim = only_dimension(first.document);
    ASSERT_TRUE(dim);
    // DIMENSION with the three-point angular subclass reads as alternative 2, like the angular
    // cases above; ARC_DIMENSION reads as alternative 6.
    EXPECT_EQ(dim->dimension_type.index(), std::string(type) == "DIMENSION" ? 2u : 6u);
    EXPECT_EQ(dim->block_name, "*D7");
    const BlockDefinition* block = file_block_of(first.document, *dim);
    ASSERT_TRUE(block) << "drawn from the block it was read with";
    // The block's line and arc.
    EXPECT_EQ(block->members.size(), 2u);
    // Saved with that block, its line and arc as the file has them.
    const std::string saved1 = written(first.document);
    const std::string blocks = testing::section_body(saved1, "BLOCKS");
    const std::size_t at = blocks.find("  2\n*D7\n");
    ASSERT_NE(at, std::string::npos) << blocks;
    // The slice runs from the block's name pair up to its ENDBLK, so the checks see only this
    // block's entities.
    const std::string own = blocks.substr(at, blocks.find("ENDBLK", at) - at);
    EXPECT_NE(own.find("  0\nLINE\n"), std::string::npos) << own;
    EXPECT_NE(own.find("  0\nARC\n"), std::string::npos) << own;
    EXPECT_EQ(own.find("MTEXT"), std::string::npos) << "not a picture of its own";
    const DxfReadOutcome second = read_ok(saved1);
    const DimensionEntity* again = only_dimension(second.document);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->block_name, "*D7");
    EXPECT_TRUE(file_block_of(second.document, *again));
    // The kind's numbers must survive the save within 1e-9, now that the dimension is drawn from
    // the file's block.
    const std::vector<double> a = dimension_numbers(*dim), b = dimension_numbers(*again);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << "number " << i;
    const std::string saved2 = written(second.document);
    EXPECT_EQ(saved2, written(read_ok(saved2).document));
  }
}

TEST(DxfAnnotationRecords, AnEditedDimensionLeavesItsBlockForItsOwnPicture) {
  DxfReadOutcome read = read_ok(dimension_with_block("DIMENSION"));
  Document& doc = read.document;
  DimensionEntity dim = *only_dimension(doc);
  // Moving the text 5 along x, from 8 to 13, changes the dimension's geometry.
  dim.text_position.x += 5;
  doc.replace_entity(dim.props.id, dim);
  // After that replace_entity, file_block_of no longer finds the file's block.
  EXPECT_FALSE(file_block_of(doc, *only_dimension(doc)));
  const std::string saved = written(doc);
  EXPECT_EQ(saved.find("*D7"), std::string::npos) << "the block no longer drawn is not saved";
  const std::string blocks = testing::section_body(saved, "BLOCKS");
  // The save drops *D7 and writes a fresh block named *D1 instead.
  EXPECT_NE(blocks.find("  2\n*D1\n"), std::string::npos) << "a fresh block of its own picture";
  // A change of layer or colour leaves the picture as it was.
  DxfReadOutcome again = read_ok(dimension_with_block("DIMENSION"));
  DimensionEntity recoloured = *only_dimension(again.document);
  // Only the colour changes, to index 1, and the file's block is still found afterwards.
  recoloured.props.color = Color::aci(1);
  again.document.replace_entity(recoloured.props.id, recoloured);
  EXPECT_TRUE(file_block_of(again.document, *only_dimension(again.document)));
}

}  // namespace dxf_annotation_records_test
}  // namespace cad::dxf
