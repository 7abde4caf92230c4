// What a step of the interactive loop costs the display: a step that changes
// nothing in the drawing keeps the data version and leaves an empty delta, so
// the page keeps its display list; a step that changes entities hands over
// exactly their records; a change of a table the display reads asks for the
// whole list.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace step_delta {

// A line along the x axis, a circle and a closed square, with the display's
// changes taken: the page holds the list of this version.
struct SmallDrawing {
  Engine engine;
  EntityId line, circle, square;

  SmallDrawing() {
    // The starting entities are added straight to the document rather than through commands. The
    // first test relies on this: after its steps it expects nothing on the undo stack.
    Document& doc = engine.drawing().doc();
    line = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
    circle = doc.add_entity(make::circle({50, 50, 0}, 5));
    Polyline pl;
    // These are the corners of a 10-by-10 square from (100,0) to (110,10). The first pair fixes
    // the element type as a pair of doubles, and the braced integer pairs after it convert to that
    // type. The AREA case later clicks (110,5), which lies on the right edge.
    for (auto [x, y] : {std::pair{100.0, 0.0}, {110, 0}, {110, 10}, {100, 10}}) pl.vertices.push_back({x, y, 0});
    pl.closed = true;
    square = doc.add_entity(EntityRecord{pl});
    // Version 0 comes before the version a new engine starts at, which is 1. Asking for the delta
    // since 0 therefore covers everything added above.
    engine.display_list_delta(0);
  }
  std::uint64_t version() const { return engine.data_version(); }
  // Each call parses a fresh delta. The tests always pass the version read before their steps, so
  // the delta covers exactly those steps.
  Json delta(std::uint64_t since) { return Json::parse(engine.display_list_delta(since)); }
};

// The ids are gathered into a set, so record order in the delta does not matter and a repeated id
// counts once.
std::set<std::string> ids_of(const Json& records) {
  std::set<std::string> ids;
  for (const Json& r : records) ids.insert(r.at("id").get<std::string>());
  return ids;
}

using Steps = std::function<void(SmallDrawing&)>;

// `what` labels each case in failure messages. `steps` runs against a freshly built drawing.
struct Unchanging {
  const char* what;
  Steps steps;
};

}  // namespace step_delta

using namespace step_delta;

TEST(StepDelta, StepsThatChangeNothingKeepTheVersionAndGiveAnEmptyDelta) {
  const Unchanging cases[] = {
      {"LIST of a picked line, then Enter",
       [](SmallDrawing& d) {
         d.engine.begin_command("LIST");
         // The point (5,0) is the midpoint of the line from (0,0) to (10,0), so this click picks
         // it.
         d.engine.click(5, 0, false);
         d.engine.enter_text("");
       }},
      {"LIST of the preselection",
       [](SmallDrawing& d) {
         // The selection is passed as a JSON array of id strings, built by hand here, for example
         // ["<id>"].
         d.engine.select_by_ids("[\"" + d.line.to_string() + "\"]");
         d.engine.begin_command("LIST");
       }},
      {"AREA of a picked square and of a circle, then Enter",
       [](SmallDrawing& d) {
         d.engine.begin_command("AREA");
         // (110,5) lies on the square's right edge, and (55,50) lies on the circle of radius 5
         // centred at (50,50). Both picks only measure.
         d.engine.click(110, 5, false);
         d.engine.enter_text("A");
         d.engine.click(55, 50, false);
         d.engine.enter_text("");
       }},
      {"MEASUREGEOM distance between two typed points",
       [](SmallDrawing& d) {
         d.engine.begin_command("MEASUREGEOM");
         d.engine.enter_text("D");
         // The two typed points are 5 apart, from a 3-4-5 triangle. The distance is only reported.
         d.engine.enter_text("0,0");
         d.engine.enter_text("3,4");
       }},
      {"MEASUREGEOM radius of a picked circle",
       [](SmallDrawing& d) {
         d.engine.begin_command("MEASUREGEOM");
         d.engine.enter_text("R");
         d.engine.click(55, 50, false);
       }},
      {"MEASUREGEOM with an unknown option",
       [](SmallDrawing& d) {
         d.engine.begin_command("MEASUREGEOM");
         d.engine.enter_text("Q");
         // The right click comes after the unknown option was answered. Neither input may touch
         // the drawing.
         d.engine.right_click(0, 0);
       }},
      {"a LINE point, pointer moves and Escape",
       [](SmallDrawing& d) {
         d.engine.begin_command("LINE");
         d.engine.click(0, 20, false);
         // Pointer moves after the first point only drive the preview. Escape before a second
         // point leaves no segment behind.
         d.engine.pointer_move(5, 25);
         d.engine.cancel_command();
       }},
      {"a CIRCLE centre, a refused radius, text that is no input, Escape",
       [](SmallDrawing& d) {
         d.engine.begin_command("CIRCLE");
         d.engine.enter_text("20,20");
         // The negative radius and the text "abc" are both not accepted. The command keeps waiting
         // until Escape.
         d.engine.enter_text("-5");
         d.engine.enter_text("abc");
         d.engine.cancel_command();
       }},
      {"a CIRCLE option, then Enter and a right click it ignores",
       [](SmallDrawing& d) {
         d.engine.begin_command("CIRCLE");
         d.engine.click(20, 20, false);
         d.engine.enter_text("D");
         d.engine.enter_text("");
         d.engine.right_click(1, 1);
         d.engine.cancel_command();
       }},
      {"MOVE with nothing picked, then Enter",
       [](SmallDrawing& d) {
         d.engine.begin_command("MOVE");
         // (300,300) is far from all three entities, so the pick selects nothing and Enter ends
         // MOVE with nothing to move.
         d.engine.click(300, 300, false);
         d.engine.enter_text("");
         d.engine.cancel_command();
       }},
      {"an unknown command and Escape while idle",
       [](SmallDrawing& d) {
         d.engine.begin_command("NOSUCHCOMMAND");
         d.engine.cancel_command();
       }},
  };
  for (const Unchanging& c : cases) {
    // A fresh drawing per case keeps each case's version, delta and undo stack independent of the
    // others.
    SmallDrawing d;
    const auto version = d.version();
    c.steps(d);
    EXPECT_EQ(d.version(), version) << c.what;
    const Json delta = d.delta(version);
    EXPECT_FALSE(delta.at("fullResync").get<bool>()) << c.what;
    EXPECT_TRUE(delta.at("upserted").empty()) << c.what;
    EXPECT_TRUE(delta.at("removed").empty()) << c.what;
    // Even an unchanged version could hide an empty undo step, so the undo stack is checked
    // separately.
    EXPECT_FALSE(d.engine.can_undo()) << c.what << ": nothing to undo";
  }
}

namespace step_delta {

struct Changing {
  const char* what;
  Steps steps;
  // The ids the delta upserts and removes; "new" stands for every entity the
  // steps added.
  std::function<std::set<std::string>(SmallDrawing&)> upserted;
  // Both functions take the drawing after the steps have run, so they can name ids created by the
  // steps.
  std::function<std::set<std::string>(SmallDrawing&)> removed;
  // When this is true, the case expects both id sets empty, because the delta asks for the whole
  // list instead.
  bool full_resync = false;
};

std::set<std::string> none(SmallDrawing&) { return {}; }

// Ids in the drawing that were not in the starting one.
std::set<std::string> added_ids(SmallDrawing& d) {
  std::set<std::string> ids;
  // Every entity whose id is not one of the three starting ones counts as added.
  for (const EntityRecord* e : d.engine.drawing().doc().ordered_entities()) {
    const EntityId id = props(*e).id;
    if (id != d.line && id != d.circle && id != d.square) ids.insert(id.to_string());
  }
  return ids;
}

}  // namespace step_delta

TEST(StepDelta, StepsThatChangeEntitiesGiveTheirDelta) {
  const Changing cases[] = {
      {"a LINE of two clicks",
       [](SmallDrawing& d) {
         d.engine.begin_command("LINE");
         d.engine.click(0, 20, false);
         // Two clicks make one segment. Escape then ends LINE and keeps that segment.
         d.engine.click(10, 20, false);
         d.engine.cancel_command();
       },
       added_ids, none},
      {"a CIRCLE with a typed centre and radius",
       [](SmallDrawing& d) {
         d.engine.begin_command("CIRCLE");
         d.engine.enter_text("20,20");
         // CIRCLE finishes on the radius, so no Escape is needed.
         d.engine.enter_text("3");
       },
       added_ids, none},
      {"ERASE of the preselected circle",
       [](SmallDrawing& d) {
         d.engine.select_by_ids("[\"" + d.circle.to_string() + "\"]");
         // With a preselection, ERASE acts at once. The circle's id appears under removed, not
         // upserted.
         d.engine.begin_command("ERASE");
       },
       none, [](SmallDrawing& d) { return std::set<std::string>{d.circle.to_string()}; }},
      {"MOVE of the preselected line",
       [](SmallDrawing& d) {
         d.engine.select_by_ids("[\"" + d.line.to_string() + "\"]");
         d.engine.begin_command("MOVE");
         d.engine.enter_text("0,0");
         // A base point of 0,0 and a second point of 0,5 move the line up by 5. It keeps its id,
         // so it is upserted rather than removed and re-added.
         d.engine.enter_text("0,5");
       },
       [](SmallDrawing& d) { return std::set<std::string>{d.line.to_string()}; }, none},
      {"a property edit of the square",
       [](SmallDrawing& d) { d.engine.set_entity_property(d.square.to_string(), "color", "#FF8000"); },
       [](SmallDrawing& d) { return std::set<std::string>{d.square.to_string()}; }, none},
      {"LTSCALE, a variable every linetype reads", [](SmallDrawing& d) { d.engine.begin_command("LTSCALE"); d.engine.enter_text("3"); },
       none, none, true},
  };
  for (const Changing& c : cases) {
    SmallDrawing d;
    const auto version = d.version();
    c.steps(d);
    // Every changing case must raise the version, including the full-resync one.
    EXPECT_GT(d.version(), version) << c.what;
    const Json delta = d.delta(version);
    EXPECT_EQ(delta.at("fullResync").get<bool>(), c.full_resync) << c.what;
    EXPECT_EQ(ids_of(delta.at("upserted")), c.upserted(d)) << c.what;
    std::set<std::string> removed;
    // Removed entries are bare id strings, not records, so they are read directly instead of
    // through ids_of.
    for (const Json& id : delta.at("removed")) removed.insert(id.get<std::string>());
    EXPECT_EQ(removed, c.removed(d)) << c.what;
    if (!c.full_resync) {
      // This guards against a case whose expected sets are both empty matching an empty delta and
      // passing without checking anything.
      EXPECT_FALSE(c.upserted(d).empty() && removed.empty()) << c.what << ": the delta names the change";
    }
  }
}
