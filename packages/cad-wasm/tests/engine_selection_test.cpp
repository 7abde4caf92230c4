// The selection and grip answers exactly as the page reads them.
#include <gtest/gtest.h>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"

using namespace cad;

// Each test starts with one line from (0, 0) to (10, 0), added straight to the document.
class SelectionAnswers : public ::testing::Test {
 protected:
  void SetUp() override { line = engine.drawing().doc().add_entity(make::line({0, 0, 0}, {10, 0, 0})); }
  // Builds compact JSON array text to match the engine's answers: {"a", "b"} gives ["a","b"], and
  // an empty list gives []. A size above 1 means an element already follows the bracket.
  std::string id_list(std::initializer_list<std::string> ids) {
    std::string out = "[";
    for (const std::string& id : ids) out += (out.size() > 1 ? ",\"" : "\"") + id + "\"";
    return out + "]";
  }
  Engine engine;
  EntityId line;
};

TEST_F(SelectionAnswers, PicksAndWindows) {
  const std::string id = line.to_string();
  // A click one unit above the line picks it at the default view. The answer's keys come in sorted
  // order.
  EXPECT_EQ(engine.click(5, 1, false),
            R"({"pickadd":1,"picked":")" + id + R"(","pickfirst":true,"selection":[")" + id + R"("],"status":"ok"})");
  EXPECT_EQ(engine.selection_ids(), id_list({id}));
  // A click on empty space picks nothing and empties the selection.
  EXPECT_EQ(engine.click(500, 500, false),
            R"({"pickadd":1,"picked":null,"pickfirst":true,"selection":[],"status":"ok"})");
  EXPECT_EQ(engine.select_window(-1, -1, 11, 1, false), id_list({id}));
  EXPECT_EQ(engine.clear_selection(), "[]");
  // This window covers only half the line and selects nothing, while the one before it encloses
  // the whole line and selects it.
  EXPECT_EQ(engine.select_window(-1, -1, 5, 1, false), "[]");
  engine.set_sysvar("PICKFIRST", "0");
  // With PICKFIRST off, the same click picks nothing and adds pickfirst_disabled to the answer.
  EXPECT_EQ(engine.click(5, 1, false),
            R"({"pickadd":1,"picked":null,"pickfirst":false,"pickfirst_disabled":true,"selection":[],"status":"ok"})");
}

TEST_F(SelectionAnswers, SelectByIdsKeepsEveryIdTextThatReads) {
  const std::string id = line.to_string();
  const std::string gone = Uuid::random_v4().to_string();
  const struct {
    std::string given, selected;
  } cases[] = {
      {"[\"junk\",\"" + id + "\",3,\"" + id + "\"]", id_list({id})},
      {id_list({gone, id}), id_list({gone, id})},
      {"not json", "[]"},
      {R"({"a":"b"})", "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine.select_by_ids(c.given), c.selected) << c.given;
    EXPECT_EQ(engine.selection_ids(), c.selected) << c.given;
  }
}

TEST_F(SelectionAnswers, GripsAndGripModes) {
  EXPECT_EQ(engine.grip_select(0), R"({"message":"no grips","status":"error"})");
  EXPECT_EQ(engine.grip_cycle_mode(), R"({"message":"no grips","status":"error"})");
  EXPECT_EQ(engine.grips_for("bad"), "[]");
  // A line has three grips: its two endpoints, then its midpoint, indexed 0 to 2. An index of 9 is
  // therefore out of range.
  EXPECT_EQ(engine.grips_for(line.to_string()),
            R"([{"index":0,"type":"Endpoint","x":0.0,"y":0.0},{"index":1,"type":"Endpoint","x":10.0,"y":0.0},)"
            R"({"index":2,"type":"Midpoint","x":5.0,"y":0.0}])");
  EXPECT_EQ(engine.grip_edit_drag(1, 1), R"({"message":"no active grip","status":"error"})");
  EXPECT_EQ(engine.grip_set_mode(7), R"({"message":"bad mode","status":"error"})");
  EXPECT_EQ(engine.grip_select(9), R"({"message":"grip index out of range","status":"error"})");
  EXPECT_EQ(engine.grip_set_mode(2), R"({"activeGrip":null,"mode":"Rotate","status":"ok"})");
  EXPECT_EQ(engine.grip_select(1), R"({"activeGrip":1,"mode":"Rotate","status":"ok"})");
  engine.grip_set_mode(4);
  // Cycling from mode 4 answers Stretch.
  EXPECT_EQ(engine.grip_cycle_mode(), R"({"activeGrip":1,"mode":"Stretch","status":"ok"})");
  EXPECT_EQ(engine.grip_drag(7, 0, 0), R"({"status":"error"})");
  EXPECT_EQ(engine.grip_drag(1, 20, 5), R"({"status":"ok"})");
  engine.grip_select(2);
  engine.grip_set_mode(1);
  EXPECT_EQ(engine.grip_edit_drag(5, 10), R"({"mode":"Move","status":"ok"})");
  EXPECT_TRUE(engine.grips_for_ids("not json").empty());
  // The number 3 in the list is skipped, so only the line's three grips count, five each.
  EXPECT_EQ(engine.grips_for_ids("[3,\"" + line.to_string() + "\"]").size(), 3u * 5u);
}
