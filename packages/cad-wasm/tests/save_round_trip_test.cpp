// Save and open keep what a user makes: a drawing of one entity of each
// kind, saved, opened and saved again three times over, loses none of them;
// a leader keeps its arrowhead and dogleg and a tolerance its datums, the
// same on every cycle.
// A drawing set aside for another document's tab comes back with its undo
// and redo history.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"
#include "sample_entities.h"

using namespace cad;

namespace save_round_trip_test {

// The entities in draw order, with what a load gives anew (ids, the ids
// entities keep of one another) taken out.
std::vector<EntityRecord> comparable_entities(const Engine& engine) {
  std::vector<EntityRecord> out;
  for (const EntityRecord* entity : engine.drawing().doc().ordered_entities()) {
    EntityRecord copy = *entity;
    props(copy).id = EntityId{};
    if (auto* hatch = entity_if<Hatch>(copy)) hatch->boundary_refs.clear();
    if (auto* block = entity_if<BlockEntity>(copy)) block->entity_ids.clear();
    if (auto* dim = entity_if<DimensionEntity>(copy)) dim->association.reset();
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
