// A hatch keeps following the outline it was traced from after save and
// open: the file names the boundary objects of each path and the objects
// name the hatch among their reactors, as ezdxf (python3-ezdxf, skipped when
// missing) reads them; a file naming objects it lacks gives a hatch that
// follows those it has, or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"
#include "ezdxf_peer.h"

using namespace cad;

namespace saved_hatch_association {

EntityId add(Engine& engine, EntityRecord entity) { return engine.drawing().doc().add_entity(std::move(entity)); }

const Hatch& only_hatch(const Engine& engine) {
  for (const EntityRecord* e : engine.drawing().doc().ordered_entities())
    if (const auto* hatch = entity_if<Hatch>(*e)) return *hatch;
  throw std::runtime_error("no hatch");
}

// The largest x of the loop.
double right_of(const std::vector<Point3D>& loop) {
  return std::max_element(loop.begin(), loop.end(), [](const auto& a, const auto& b) { return a.x < b.x; })->x;
}

std::string ids_json(const std::vector<EntityId>& ids) {
  std::string out = "[";
  for (const EntityId& id : ids) out += (out.size() > 1 ? ",\"" : "\"") + id.to_string() + "\"";
  return out + "]";
}

// A room of four walls with a round column, hatched by a click between them.
std::string saved_hatched_room() {
  Engine engine;
  add(engine, make::line({0, 0, 0}, {10, 0, 0}));
  add(engine, make::line({10, 0, 0}, {10, 10, 0}));
  add(engine, make::line({10, 10, 0}, {0, 10, 0}));
  add(engine, make::line({0, 10, 0}, {0, 0, 0}));
  add(engine, make::circle({5, 5, 0}, 1));
  engine.begin_command("HATCH");
  engine.click(2, 2, false);
  engine.enter_text("");
  return engine.save_dxf_to_string();
}

TEST(SavedHatchAssociation, AReopenedHatchFollowsItsWallsAndColumn) {
  const std::string saved = saved_hatched_room();
  Engine reopened;
  ASSERT_EQ(Json::parse(reopened.load_dxf(saved))["status"], "ok");
  const Hatch& read = only_hatch(reopened);
  ASSERT_TRUE(read.associative);
  ASSERT_EQ(read.boundary_refs.size(), 5u);
  ASSERT_EQ(read.boundaries.size(), 2u);
  std::vector<EntityId> walls, all;
  for (const EntityRecord* e : reopened.drawing().doc().ordered_entities()) {
    if (entity_is<Line>(*e)) walls.push_back(id_of(*e));
    if (!entity_is<Hatch>(*e)) all.push_back(id_of(*e));
  }

  // The right wall pulled out by 5: the walls it meets stretch with it.
  ASSERT_EQ(Json::parse(reopened.modify_stretch(ids_json(walls), 8, -1, 12, 11, 5, 0))["count"], 3);
  EXPECT_NEAR(right_of(only_hatch(reopened).boundaries[0]), 15, 1e-9) << "the outer loop follows the wall";
  // The column moved: the island follows it.
  const EntityId column = all.back();
  ASSERT_EQ(Json::parse(reopened.modify_move(ids_json({column}), 0, 0, 2, 0))["count"], 1);
  EXPECT_NEAR(right_of(only_hatch(reopened).boundaries[1]), 8, 1e-6) << "the island follows the column";
}

TEST(SavedHatchAssociation, EzdxfReadsTheSourceObjectsOfEachPath) {
  const cad::testing::EzdxfOutput read =
      cad::testing::read_with_ezdxf(VANTREL_HATCH_PATH_AREAS, saved_hatched_room(), "hatch-association");
  if (read.missing) GTEST_SKIP() << read.text;
  ASSERT_TRUE(read.ok) << read.text;
  const auto bar = read.text.find(" | ");
  ASSERT_NE(bar, std::string::npos) << "ezdxf reads the hatch as associative: " << read.text;
  EXPECT_EQ(read.text.substr(bar + 3), "LINE,LINE,LINE,LINE;CIRCLE\n");
}

// A file's hatch naming a line it holds, a handle it lacks and a kind kept
// only as read (an OLE frame).
std::string file_naming(const std::string& sources) {
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n5\nA1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
         "0\nOLE2FRAME\n5\nA2\n8\n0\n"
         "0\nHATCH\n5\nA3\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n1\n91\n1\n"
         "92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n10\n20\n0\n10\n5\n20\n5\n" +
         sources + "75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
}

TEST(SavedHatchAssociation, HandlesThatNameNothingKeptAreDropped) {
  struct Case {
    const char* what;
    std::string sources;
    std::size_t refs;
  };
  const Case cases[] = {
      {"a line and a missing handle", "97\n2\n330\nA1\n330\nFF\n", 1},
      {"a missing handle and a kept record", "97\n2\n330\nFF\n330\nA2\n", 0},
      {"no objects at all", "97\n0\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    ASSERT_EQ(Json::parse(engine.load_dxf(file_naming(c.sources)))["status"], "ok");
    const Hatch& read = only_hatch(engine);
    EXPECT_EQ(read.boundaries.size(), 1u) << "the hatch is read all the same";
    EXPECT_EQ(read.boundary_refs.size(), c.refs);
    EXPECT_EQ(read.associative, c.refs > 0);
  }
}

}  // namespace saved_hatch_association
