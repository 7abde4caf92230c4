// Picks made inside commands, as the page makes them (a pointer move, then
// the click) with the object snaps of a new drawing on: each drawing is the
// same picture on screen at every zoom (its coordinates are screen pixels
// divided by the zoom), so a click a given number of pixels from an entity
// has to pick the same at 1 unit = 0.1, 1 and 9 pixels. Within PICKBOX (3)
// pixels of what is drawn the entity is picked; one pixel farther nothing is
// (or what the click lies inside of), and the command says so and stays.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cad/core/block_ops.h"
#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace command_picks {

// A picture in screen pixels, put into the drawing at a zoom.
class Picture {
 public:
  Picture(Engine& engine, double scale) : engine_(engine), scale_(scale) {}

  Point3D at(double x, double y) const { return {x / scale_, y / scale_, 0}; }
  double length(double pixels) const { return pixels / scale_; }

  Document& doc() { return engine_.drawing().doc(); }
  EntityId add(EntityRecord entity) { return doc().add_entity(std::move(entity)); }
  EntityId rectangle(double x0, double y0, double x1, double y1) {
    return add(make::polyline({at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, true));
  }
  std::vector<Point3D> loop(double x0, double y0, double x1, double y1) const {
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
  }

 private:
  Engine& engine_;
  double scale_;
};

// One click of a row: where it lands on the picture, the way its offsets go,
// and what it picks at 0, 1, 2 and 4 pixels (empty: nothing).
struct Click {
  const char* what;
  double x, y;    // on the entity, in screen pixels
  double dx, dy;  // the unit direction the offsets go
  const char* picks[4];
};

struct Drawing {
  const char* name;
  // Draws the picture; answers the ids by the names the clicks use.
  std::vector<std::pair<std::string, EntityId>> (*draw)(Picture&);
  std::vector<Click> clicks;
};

const std::vector<Drawing>& drawings() {
  static const std::vector<Drawing> all = {
      {"plate with holes",
       [](Picture& p) {
         std::vector<std::pair<std::string, EntityId>> ids{{"plate", p.rectangle(0, 0, 120, 80)}};
         ids.emplace_back("hole", p.add(make::circle(p.at(108, 68), p.length(5))));
         for (const auto& [x, y] : {std::pair{12.0, 12.0}, {108.0, 12.0}, {12.0, 68.0}})
           p.add(make::circle(p.at(x, y), p.length(5)));
         ids.emplace_back("tab", p.add(make::line(p.at(112, 80), p.at(120, 80))));
         return ids;
       },
       {{"the top of a hole, towards its centre", 108, 73, 0, -1, {"hole", "hole", "hole", nullptr}},
        {"the plate's left edge, outwards", 0, 40, -1, 0, {"plate", "plate", "plate", nullptr}}}},
      {"nested rectangles",
       [](Picture& p) {
         return std::vector<std::pair<std::string, EntityId>>{{"outer", p.rectangle(0, 0, 100, 100)},
                                                              {"inner", p.rectangle(20, 20, 80, 80)}};
       },
       {{"the inner one's edge, inwards", 20, 50, 1, 0, {"inner", "inner", "inner", nullptr}},
        {"the outer one's edge, outwards", 0, 50, -1, 0, {"outer", "outer", "outer", nullptr}}}},
      {"text over lines",
       [](Picture& p) {
         std::vector<std::pair<std::string, EntityId>> ids{{"below", p.add(make::line(p.at(0, 0), p.at(200, 0)))},
                                                           {"above", p.add(make::line(p.at(0, 60), p.at(200, 60)))}};
         // Five letters 20 high: glyphs from (40, 5) to (100, 25).
         ids.emplace_back("title", p.add(make::text(p.at(40, 5), "TITLE", p.length(20))));
         return ids;
       },
       {{"a letter", 70, 15, 0, 1, {"title", "title", "title", "title"}},
        {"the letters' top, upwards", 70, 25, 0, 1, {"title", "title", "title", nullptr}},
        {"the line below the letters, downwards", 70, 0, 0, -1, {"below", "below", "below", nullptr}}}},
      {"hatched room with a column",
       [](Picture& p) {
         std::vector<std::pair<std::string, EntityId>> ids{{"room", p.rectangle(0, 0, 200, 150)},
                                                           {"column", p.rectangle(90, 65, 110, 85)}};
         ids.emplace_back("hatch", p.add(make::hatch("SOLID", {p.loop(0, 0, 200, 150), p.loop(90, 65, 110, 85)})));
         return ids;
       },
       {{"the column's edge, into the hatch", 90, 75, -1, 0, {"column", "column", "column", "hatch"}},
        {"the room's wall, outwards", 0, 75, -1, 0, {"room", "room", "room", nullptr}},
        {"the hatch between the walls", 40, 40, 1, 0, {"hatch", "hatch", "hatch", "hatch"}}}},
      {"door block",
       [](Picture& p) {
         // A leaf and its quarter-circle swing, 90 pixels across.
         const EntityId leaf = p.add(make::line(p.at(0, 0), p.at(0, 90)));
         const EntityId swing = p.add(make::arc(p.at(0, 0), p.length(90), 0, std::numbers::pi / 2));
         define_block(p.doc(), "DOOR", {leaf, swing});
         return std::vector<std::pair<std::string, EntityId>>{
             {"door", p.add(make::block_reference("DOOR", p.at(300, 100), {}))}};
       },
       {{"the swing, outwards", 300 + 90 * std::sqrt(0.5), 100 + 90 * std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5),
         {"door", "door", "door", nullptr}},
        {"where the swing's whole circle would be", 300 - 90 * std::sqrt(0.5), 100 - 90 * std::sqrt(0.5),
         -std::sqrt(0.5), -std::sqrt(0.5), {nullptr, nullptr, nullptr, nullptr}}}},
  };
  return all;
}

}  // namespace command_picks

namespace command_picks {

constexpr double kZooms[] = {0.1, 1.0, 9.0};       // pixels per drawing unit
constexpr double kOffsets[] = {0.0, 1.0, 2.0, 4.0};  // pixels: 0, 1, 2 and PICKBOX + 1

using Names = std::vector<std::pair<std::string, EntityId>>;

// The name of the id, or "?" for one the picture did not name.
std::string name_of(const Names& names, const std::optional<EntityId>& id) {
  if (!id) return "nothing";
  for (const auto& [name, named] : names)
    if (named == *id) return name;
  return "?";
}

Json page_click(Engine& engine, Point3D at) {
  engine.pointer_move(at.x, at.y);
  return Json::parse(engine.click(at.x, at.y, false));
}

bool says_missed(const Json& answer) { return answer.dump().find("未命中对象") != std::string::npos; }

// What each command picks with one click, found from what it then does.
struct Command {
  const char* name;
  std::optional<EntityId> (*pick)(Engine&, const Names&, Point3D);
};

std::optional<EntityId> still_running_after_a_miss(Engine& engine, const char* name) {
  EXPECT_NE(engine.command_state().find(name), std::string::npos) << "the command stays after a miss";
  return std::nullopt;
}

const Command kCommands[] = {
    {"ERASE",
     [](Engine& engine, const Names& names, Point3D at) -> std::optional<EntityId> {
       engine.begin_command("ERASE");
       const Json answer = page_click(engine, at);
       if (says_missed(answer)) return still_running_after_a_miss(engine, "ERASE");
       engine.enter_text("");
       for (const auto& [name, id] : names)
         if (!engine.drawing().doc().get_entity(id)) return id;
       return std::nullopt;
     }},
    {"LIST",
     [](Engine& engine, const Names& names, Point3D at) -> std::optional<EntityId> {
       engine.begin_command("LIST");
       const Json answer = page_click(engine, at);
       if (says_missed(answer)) return still_running_after_a_miss(engine, "LIST");
       const std::string listed = engine.enter_text("");
       for (const auto& [name, id] : names)
         if (listed.find("LIST " + id.to_string()) != std::string::npos) return id;
       return std::nullopt;
     }},
    {"BLOCK",
     [](Engine& engine, const Names& names, Point3D at) -> std::optional<EntityId> {
       engine.begin_command("BLOCK");
       page_click(engine, {at.x - 1e6, at.y - 1e6, 0});  // the base point, far from everything
       const Json answer = page_click(engine, at);
       if (says_missed(answer)) return still_running_after_a_miss(engine, "BLOCK");
       engine.right_click(at.x, at.y);
       for (const auto& [name, id] : names)
         if (engine.drawing().doc().is_block_member(id)) return id;
       return std::nullopt;
     }},
};

TEST(CommandPicks, PickWhatIsDrawnWithinPickboxPixelsAtEveryZoom) {
  for (const Drawing& drawing : drawings())
    for (const Click& click : drawing.clicks)
      for (const double zoom : kZooms)
        for (std::size_t k = 0; k < std::size(kOffsets); ++k)
          for (const Command& command : kCommands) {
            Engine engine;
            engine.view().set_view(zoom, 0, 0);
            Picture picture(engine, zoom);
            const Names names = drawing.draw(picture);
            const double off = kOffsets[k];
            const Point3D at = picture.at(click.x + click.dx * off, click.y + click.dy * off);
            const std::string expected = click.picks[k] ? click.picks[k] : "nothing";
            EXPECT_EQ(name_of(names, command.pick(engine, names, at)), expected)
                << command.name << " on " << drawing.name << ", " << click.what << ", " << off << " px at " << zoom
                << " px a unit";
          }
}

}  // namespace command_picks

namespace command_picks {

// The report's plate: LIST and a click exactly on the hole lists the hole at
// every zoom, and the click is answered without a snap.
TEST(CommandPicks, AClickOnAHoleListsTheHoleNotTheSnapBesideIt) {
  for (const double zoom : {0.5, 1.0, 2.0, 5.0}) {
    Engine engine;
    engine.view().set_view(zoom, 0, 0);
    engine.begin_command("RECTANGLE");
    engine.enter_text("0,0");
    engine.enter_text("120,80");
    Document& doc = engine.drawing().doc();
    doc.add_entity(make::line({112, 80, 0}, {120, 80, 0}));
    const EntityId hole = doc.add_entity(make::circle({108, 68, 0}, 5));
    engine.begin_command("LIST");
    const Json clicked = page_click(engine, {108, 73, 0});
    EXPECT_TRUE(clicked["snap"].is_null()) << clicked.dump();
    EXPECT_NE(engine.enter_text("").find("LIST " + hole.to_string()), std::string::npos) << zoom;
  }
}

// Snaps reach APERTURE (10) pixels at the zoom: an endpoint 40 pixels off at
// 5 pixels a unit is out of reach, one 5 pixels off at 9 units a pixel within
// it; the aperture set larger reaches farther.
TEST(CommandPicks, SnapsReachAperturePixelsAtTheZoom) {
  struct Case {
    double zoom;      // pixels per unit
    double pixels;   // from the line's end
    const char* aperture;
    bool snaps;
  } cases[] = {
      {5.0, 40, "10", false}, {5.0, 8, "10", true},  {1.0 / 9, 5, "10", true},
      {1.0 / 9, 12, "10", false}, {1.0, 15, "20", true}, {1.0, 15, "10", false},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.view().set_view(c.zoom, 0, 0);
    engine.set_sysvar("APERTURE", c.aperture);
    engine.drawing().doc().add_entity(make::line({0, 0, 0}, {10000, 0, 0}));
    const double off = c.pixels / c.zoom;
    const Json queried = Json::parse(engine.query_snap(10000 + off, 0));
    engine.begin_command("LINE");
    const Json moved = Json::parse(engine.pointer_move(10000 + off, 0));
    const Json clicked = Json::parse(engine.click(10000 + off, 0, false));
    const std::string what = std::to_string(c.pixels) + " px at " + std::to_string(c.zoom) + ", APERTURE " + c.aperture;
    EXPECT_EQ(!queried.is_null() && queried.value("type", "") == "endpoint", c.snaps) << what << " " << queried.dump();
    EXPECT_EQ(moved["snap"]["found"], c.snaps) << what;
    EXPECT_EQ(clicked["snap"].is_object(), c.snaps) << what;
  }
}

}  // namespace command_picks
