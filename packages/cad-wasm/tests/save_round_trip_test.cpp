// Save and open keep what a user makes: a drawing of one entity of each
// kind, saved, opened and saved again three times over, loses none of them;
// a leader keeps its arrowhead and dogleg and a tolerance its datums, the
// same on every cycle.
// A drawing set aside for another document's tab comes back with its undo
// and redo history.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"
#include "sample_entities.h"

using namespace cad;

namespace save_round_trip_test {

// An id that stands for the entity at this place in the comparable list.
EntityId place_id(std::size_t place) {
  std::array<std::uint8_t, 16> bytes{};
  bytes[0] = 1;
  bytes[1] = static_cast<std::uint8_t>(place);
  bytes[2] = static_cast<std::uint8_t>(place >> 8);
  return EntityId(bytes);
}

// The entities in draw order, with what a load gives anew (ids, the ids
// entities keep of one another) taken out; a hatch's boundary entities are
// named by their places in the list.
// Dimensions are saved with the pictures of their geometry blocks, which a
// load keeps as blocks of their own: their members are left out.
std::vector<EntityRecord> comparable_entities(const Engine& engine) {
  const Document& doc = engine.drawing().doc();
  std::unordered_set<EntityId> pictures;
  for (const BlockDefinition& block : doc.blocks().definitions.records())
    if (block.kind == BlockDefinition::Kind::Dimension) pictures.insert(block.members.begin(), block.members.end());
  std::unordered_map<EntityId, std::size_t> places;
  for (const EntityRecord* entity : doc.ordered_entities())
    if (!pictures.count(id_of(*entity))) places.emplace(id_of(*entity), places.size());
  std::vector<EntityRecord> out;
  for (const EntityRecord* entity : doc.ordered_entities()) {
    if (pictures.count(id_of(*entity))) continue;
    EntityRecord copy = *entity;
    props(copy).id = EntityId{};
    if (auto* hatch = entity_if<Hatch>(copy))
      for (EntityId& ref : hatch->boundary_refs) ref = places.count(ref) ? place_id(places.at(ref)) : EntityId{};
    if (auto* block = entity_if<BlockEntity>(copy)) {
      block->entity_ids.clear();
      block->definition_ref.reset();  // the handle of the file's block record
    }
    // A leader's text has no properties of its own in a file.
    if (auto* leader = entity_if<MLeader>(copy))
      if (auto* content = std::get_if<MLeaderMText>(&leader->content); content && content->text)
        content->text->props = EntityProperties{};
    if (auto* dim = entity_if<DimensionEntity>(copy)) {
      dim->association.reset();
      // Opened, a dimension is drawn from the block its save wrote for it.
      dim->block_name.clear();
      dim->block_fingerprint = 0;
    }
    if (auto* leader = entity_if<MLeader>(copy)) {
      if (auto* text = std::get_if<MLeaderMText>(&leader->content); text && text->text) text->text->props = EntityProperties{};
      if (leader->plain) leader->plain->annotation.reset();
    }
    out.push_back(std::move(copy));
  }
  return out;
}

std::map<std::string, int> kinds(const std::vector<EntityRecord>& entities) {
  std::map<std::string, int> count;
  for (const EntityRecord& e : entities) ++count[std::string(entity_kind_name(kind_of(e)))];
  return count;
}

void add(Engine& engine, EntityRecord entity) {
  props(entity).layer = LayerId{};
  engine.drawing().doc().add_entity(std::move(entity));
}

TEST(SaveRoundTrip, ThreeCyclesOfSaveAndOpenDropNothing) {
  Engine first;
  for (EntityRecord& e : geom::samples::one_of_each_kind()) {
    // A reference to a block the drawing lacks and a sheet's viewport in
    // model space are no entities a command makes.
    if (entity_is<BlockEntity>(e) || entity_is<ViewportEntity>(e)) continue;
    add(first, std::move(e));
  }
  ToleranceEntity frame{EntityProperties::fresh(), {20, 20, 0}};
  frame.geom_char = "{\\Fgdt;j}";
  frame.tolerance_values = {"0.05"};
  frame.datum_refs = {"A"};
  add(first, frame);

  std::string saved = first.save_dxf_to_string();
  for (int cycle = 1; cycle <= 3; ++cycle) {
    Engine next;
    const Json answer = Json::parse(next.load_dxf(saved));
    ASSERT_EQ(answer["status"], "ok") << "cycle " << cycle;
    EXPECT_FALSE(answer.contains("warnings")) << "cycle " << cycle << ": " << answer.dump();
    const std::vector<EntityRecord> entities = comparable_entities(next);
    EXPECT_EQ(kinds(entities), kinds(comparable_entities(first)))
        << "cycle " << cycle << ": nothing written is dropped on reading";
    saved = next.save_dxf_to_string();
  }
}

// One entity of each kind the commands make, with the fields they set:
// the geometric samples, multiline text, a 3D face, every kind of
// dimension, and a block of a line and an attribute definition with a
// reference holding its value, a clipped reference and an array of them.
void add_one_of_each_made_kind(Engine& engine) {
  for (EntityRecord& e : geom::samples::one_of_each_kind()) {
    if (entity_is<BlockEntity>(e) || entity_is<ViewportEntity>(e)) continue;
    add(engine, std::move(e));
  }
  TextEntity paragraph = make::text({30, 30, 0}, "first\\Psecond", 2.5);
  paragraph.reference_width = 40;
  add(engine, paragraph);
  SolidEntity face = make::solid({0, 0, 1}, {5, 0, 2}, {0, 5, 3}, {5, 5, 4});
  face.is_3dface = true;
  add(engine, face);
  const std::vector<DimensionType> dimensions{
      dimension::Aligned{{0, 0, 0}, {8, 6, 0}},
      dimension::Angular{{0, 0, 0}, 0.25, 1.25},
      dimension::Radial{{50, 50, 0}, 5},
      dimension::Diametric{{60, 50, 0}, 4},
      dimension::Ordinate{{40, 10, 0}, {40, 30, 0}, dimension::Ordinate::Axis::X},
      dimension::ArcLength{{70, 70, 0}, 0.5, 1.5, 6},
      dimension::Jogged{{80, 80, 0}, 7, 0.7, 3},
  };
  for (const DimensionType& type : dimensions) {
    DimensionEntity d = make::dimension(type);
    d.definition_point = {12, 9, 0};
    d.text_position = {6, 9, 0};
    add(engine, d);
  }
  Document& doc = engine.drawing().doc();
  AttDefEntity title{EntityProperties::fresh()};
  title.tag = "TITLE";
  title.prompt = "Title?";
  title.default_value = "Plan";
  title.position = {1, 2, 0};
  title.height = 2.5;
  title.props.layer = LayerId{};
  Line edge = make::line({0, 0, 0}, {10, 0, 0});
  edge.props.layer = LayerId{};
  ASSERT_TRUE(define_block(doc, "Frame", {doc.add_entity(edge), doc.add_entity(title)}).ok);
  BlockEntity reference = reference_to_block(doc, "Frame", {100, 100, 0});
  reference.attributes[0].value = "Ground floor";
  add(engine, reference);
  BlockEntity clipped = reference_to_block(doc, "Frame", {150, 100, 0});
  clipped.clip_boundary = {{150, 99, 0}, {155, 99, 0}, {155, 104, 0}, {150, 104, 0}};
  add(engine, clipped);
  BlockEntity array = reference_to_block(doc, "Frame", {200, 100, 0});
  array.columns = 3;
  array.rows = 2;
  array.column_spacing = 12;
  array.row_spacing = 5;
  add(engine, array);
}

// Names what differs between two lists of comparable entities.
std::string differences(const std::vector<EntityRecord>& a, const std::vector<EntityRecord>& b) {
  std::string out;
  if (a.size() != b.size()) out += "counts " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "; ";
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (!(a[i] == b[i]))
      out += std::string(entity_kind_name(kind_of(a[i]))) + " #" + std::to_string(i) + " differs; ";
  return out;
}

TEST(SaveRoundTrip, AnEntityOfEachKindIsAFixedPointOfSaveAndOpen) {
  Engine first;
  add_one_of_each_made_kind(first);
  const auto made = comparable_entities(first);

  std::vector<std::string> files{first.save_dxf_to_string()};
  std::vector<std::vector<EntityRecord>> opened;
  for (int cycle = 1; cycle <= 3; ++cycle) {
    Engine next;
    const Json answer = Json::parse(next.load_dxf(files.back()));
    ASSERT_EQ(answer["status"], "ok") << "cycle " << cycle;
    EXPECT_FALSE(answer.contains("warnings")) << "cycle " << cycle << ": " << answer.dump();
    opened.push_back(comparable_entities(next));
    files.push_back(next.save_dxf_to_string());
  }
  EXPECT_EQ(kinds(opened[0]), kinds(made)) << "nothing written is dropped on reading";
  EXPECT_EQ(differences(opened[0], opened[1]), "") << "the second open gives what the first gave";
  EXPECT_EQ(differences(opened[1], opened[2]), "");
  EXPECT_TRUE(files[2] == files[3]) << "the second and third saves are the same bytes";
}

// Annotations, texts and a hatch as their commands and operations make them
// come back from the first open exactly as made, and stay so.
TEST(SaveRoundTrip, WhatCommandsMakeComesBackAsMade) {
  Engine first;
  first.begin_command("MLEADER");
  first.enter_text("0,0");
  first.enter_text("5,5");
  first.right_click(5, 5);
  first.enter_text("note");
  first.begin_command("TOLERANCE");
  first.enter_text("{\\Fgdt;j};0.05;A");
  first.enter_text("30,30");
  ASSERT_EQ(Json::parse(first.dim_linear(0, -10, 10, -10, 5, -15))["status"], "ok");
  ASSERT_EQ(Json::parse(first.dim_aligned(0, -20, 8, -14, 2, -12))["status"], "ok");
  ASSERT_EQ(Json::parse(first.dim_angular(50, 0, 60, 0, 50, 10, 8))["status"], "ok");
  ASSERT_EQ(Json::parse(first.dim_radius(80, 0, 5))["status"], "ok");
  ASSERT_EQ(Json::parse(first.dim_diameter(100, 0, 4))["status"], "ok");
  first.begin_command("TEXT");
  for (const char* input : {"20,20", "3", "0", "hello"}) first.enter_text(input);
  first.begin_command("MTEXT");
  for (const char* input : {"40,40", "first line"}) first.enter_text(input);
  add(first, make::polyline({{0, 50, 0}, {10, 50, 0}, {10, 60, 0}, {0, 60, 0}}, true));
  first.begin_command("HATCH");
  first.click(5, 55, false);
  first.enter_text("");
  auto made = comparable_entities(first);
  ASSERT_EQ(kinds(made), (std::map<std::string, int>{{"Dimension", 5}, {"Hatch", 1}, {"MLeader", 1}, {"Polyline", 1},
                                                     {"Text", 2}, {"Tolerance", 1}}));
  // A file gives each loop of the hatch the flags of a polyline loop traced
  // from objects; the hatch still follows the polyline it was traced from.
  for (EntityRecord& e : made)
    if (auto* hatch = entity_if<Hatch>(e)) {
      ASSERT_TRUE(hatch->associative);
      ASSERT_EQ(hatch->boundary_refs.size(), 1u);
      hatch->boundary_flags.assign(hatch->boundaries.size(), 6);
    }

  std::vector<std::string> files{first.save_dxf_to_string()};
  for (int cycle = 1; cycle <= 3; ++cycle) {
    Engine next;
    ASSERT_EQ(Json::parse(next.load_dxf(files.back()))["status"], "ok") << "cycle " << cycle;
    EXPECT_EQ(differences(made, comparable_entities(next)), "") << "cycle " << cycle;
    files.push_back(next.save_dxf_to_string());
  }
  EXPECT_TRUE(files[2] == files[3]) << "the second and third saves are the same bytes";
}

TEST(SaveRoundTrip, LeaderDoglegArrowheadAndToleranceDatumsAreKeptAsMade) {
  Engine engine;
  MLeader leader{EntityProperties::fresh()};
  leader.leaders.push_back({{0, 0, 0}, {{0, 0, 0}, {4, 2, 0}}, true, {2.5, 0}});
  MLeaderMText content;
  content.text = make::text({7, 2, 0}, "note", 2);
  leader.content = content;
  add(engine, leader);
  ToleranceEntity frame{EntityProperties::fresh(), {20, 20, 0}};
  frame.datum_refs = {"A"};
  add(engine, frame);

  std::string saved = engine.save_dxf_to_string();
  for (int cycle = 1; cycle <= 3; ++cycle) {
    Engine next;
    ASSERT_EQ(Json::parse(next.load_dxf(saved))["status"], "ok");
    const auto entities = next.drawing().doc().ordered_entities();
    ASSERT_EQ(entities.size(), 2u);
    const MLeader& read = entity_as<MLeader>(*entities[0]);
    ASSERT_EQ(read.leaders.size(), 1u);
    EXPECT_EQ(read.leaders[0].vertices.size(), 2u) << "cycle " << cycle;
    EXPECT_TRUE(read.leaders[0].has_dogleg) << "cycle " << cycle;
    EXPECT_EQ(read.leaders[0].dogleg_vector, (Point2D{2.5, 0})) << "cycle " << cycle;
    EXPECT_EQ(entity_as<ToleranceEntity>(*entities[1]).datum_refs, std::vector<std::string>{"A"}) << "cycle " << cycle;
    saved = next.save_dxf_to_string();
  }
}

// A LEADER from another program's file with the text it names.
constexpr const char* kLeaderFile =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLEADER\n5\n2A\n8\n0\n100\nAcDbEntity\n100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n73\n0\n74\n0\n"
    "75\n1\n40\n2.5\n41\n12\n76\n3\n10\n0\n20\n0\n30\n0\n10\n10\n20\n10\n30\n0\n10\n14\n20\n10\n30\n0\n"
    "340\n2B\n211\n1\n221\n0\n231\n0\n213\n0\n223\n-1.25\n233\n0\n"
    "0\nMTEXT\n5\n2B\n8\n0\n100\nAcDbEntity\n100\nAcDbMText\n10\n14.5\n20\n11.25\n30\n0\n40\n2.5\n41\n12\n"
    "71\n1\n1\nSEE NOTE 3\n"
    "0\nENDSEC\n0\nEOF\n";

// The text with every handle-valued pair taken out (handles, owners,
// references and the handle seed's value).
std::string without_handles(const std::string& text) {
  std::string out;
  bool seed = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t code_end = text.find('\n', at);
    const std::size_t value_end = text.find('\n', code_end + 1);
    if (code_end == std::string::npos || value_end == std::string::npos) break;
    const std::string code = text.substr(at, code_end - at);
    const std::string value = text.substr(code_end + 1, value_end - code_end - 1);
    const bool handle = code == "  5" || code == "105" || code == "330" || code == "340" || code == "350" ||
                        code == "360" || (seed && code == "  5");
    if (!handle) out.append(text, at, value_end + 1 - at);
    seed = code == "  9" && value == "$HANDSEED";
    at = value_end + 1;
  }
  return out;
}

// The entity a leader names, by its kind and place in draw order.
std::string named_by_leader(const Engine& engine) {
  const auto entities = engine.drawing().doc().ordered_entities();
  for (const EntityRecord* e : entities)
    if (const auto* leader = entity_if<MLeader>(*e); leader && leader->plain && leader->plain->annotation)
      for (std::size_t i = 0; i < entities.size(); ++i)
        if (id_of(*entities[i]) == *leader->plain->annotation)
          return std::string(entity_kind_name(kind_of(*entities[i]))) + " #" + std::to_string(i);
  return "nothing";
}

TEST(SaveRoundTrip, ALeaderFromAFileIsTheSameLeaderAfterEachSaveAndSavesToTheSameText) {
  Engine opened;
  ASSERT_EQ(Json::parse(opened.load_dxf(kLeaderFile))["status"], "ok");
  const std::vector<EntityRecord> original = comparable_entities(opened);
  ASSERT_EQ(original.size(), 2u);
  ASSERT_TRUE(entity_as<MLeader>(original[0]).plain);
  EXPECT_EQ(named_by_leader(opened), "Text #1");

  std::vector<std::string> saved = {opened.save_dxf_to_string()};
  for (int cycle = 1; cycle <= 3; ++cycle) {
    Engine next;
    ASSERT_EQ(Json::parse(next.load_dxf(saved.back()))["status"], "ok") << "cycle " << cycle;
    EXPECT_EQ(comparable_entities(next), original) << "cycle " << cycle;
    EXPECT_EQ(named_by_leader(next), "Text #1") << "cycle " << cycle;
    saved.push_back(next.save_dxf_to_string());
  }
  EXPECT_NE(saved[1].find("  0\nLEADER\n"), std::string::npos);
  // Handles are numbered on from those of the file opened, so only they move.
  EXPECT_EQ(without_handles(saved[2]), without_handles(saved[1])) << "a save of what was opened from a save";
  EXPECT_EQ(without_handles(saved[3]), without_handles(saved[2]));
}

TEST(SaveRoundTrip, AParkedDrawingComesBackWithItsUndoHistory) {
  Engine engine;
  ASSERT_EQ(Json::parse(engine.run_lisp("(line 0 0 10 0)"))["status"], "ok");
  EXPECT_EQ(Json::parse(engine.park_document("doc-1"))["status"], "ok");
  EXPECT_EQ(engine.entity_count(), 0u);
  ASSERT_EQ(Json::parse(engine.load_dxf("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n2\n"
                                        "0\nENDSEC\n0\nEOF\n"))["status"],
            "ok");
  EXPECT_EQ(Json::parse(engine.park_document("doc-2"))["status"], "ok");

  EXPECT_EQ(Json::parse(engine.resume_document("doc-1"))["status"], "ok");
  EXPECT_EQ(engine.entity_count(), 1u);
  engine.undo();
  EXPECT_EQ(engine.entity_count(), 0u);
  engine.redo();
  EXPECT_EQ(engine.entity_count(), 1u);
  EXPECT_EQ(Json::parse(engine.resume_document("doc-1"))["status"], "empty") << "resumed once, no longer parked";

  engine.park_document("doc-1");
  EXPECT_EQ(Json::parse(engine.resume_document("doc-2"))["status"], "ok");
  engine.undo();
  EXPECT_EQ(engine.entity_count(), 1u) << "the opened drawing has no history of its own";
  EXPECT_EQ(Json::parse(engine.drop_parked_document("doc-1"))["status"], "ok");
  EXPECT_EQ(Json::parse(engine.resume_document("doc-1"))["status"], "empty");
}

}  // namespace save_round_trip_test
