// HATCH from an interior click, as the page sends it (a pointer move, then
// the click) with the running object snaps of a new drawing: every point of
// a grid inside each shape finds the shape's outline, and typing the same
// point gives the same hatch. An interior pick is never snapped onto the
// outline it looks for.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace hatch_pick {

struct Shape {
  const char* name;
  void (*draw)(Engine&);
  Box3 box;  // the outer outline's box
  // How many loops a pick at (x, y) gives: 0 for a point outside the shape.
  int (*loops_at)(double x, double y);
};

void add(Engine& engine, EntityRecord entity) { engine.drawing().doc().add_entity(std::move(entity)); }

bool in_circle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) < r - 0.5; }

const Shape kShapes[] = {
    {"a rectangle drawn by RECTANGLE",
     [](Engine& e) {
       e.begin_command("RECTANGLE");
       e.enter_text("0,0");
       e.enter_text("40,20");
     },
     {{0, 0, 0}, {40, 20, 0}},
     [](double, double) { return 1; }},
    {"a closed polyline",
     [](Engine& e) { add(e, make::polyline({{0, 0, 0}, {60, 0, 0}, {60, 30, 0}, {30, 45, 0}, {0, 30, 0}}, true)); },
     {{0, 0, 0}, {60, 45, 0}},
     [](double x, double y) { return y < 30 || (y < 45 - std::abs(x - 30) / 2) ? 1 : 0; }},
    {"four lines meeting at their ends",
     [](Engine& e) {
       add(e, make::line({0, 0, 0}, {30, 0, 0}));
       add(e, make::line({30, 0, 0}, {30, 30, 0}));
       add(e, make::line({30, 30, 0}, {0, 30, 0}));
       add(e, make::line({0, 30, 0}, {0, 0, 0}));
     },
     {{0, 0, 0}, {30, 30, 0}},
     [](double, double) { return 1; }},
    {"a circle", [](Engine& e) { add(e, make::circle({25, 25, 0}, 25)); }, {{0, 0, 0}, {50, 50, 0}},
     [](double x, double y) { return in_circle(x, y, 25, 25, 25) ? 1 : 0; }},
    {"a rectangle holding a circle",
     [](Engine& e) {
       add(e, make::polyline({{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}}, true));
       add(e, make::circle({20, 10, 0}, 4));
     },
     {{0, 0, 0}, {40, 20, 0}},
     [](double x, double y) { return std::hypot(x - 20, y - 10) <= 4.5 ? 0 : 2; }},
};

std::size_t hatch_count(const Engine& engine) { return entities_of_type(engine.drawing().doc(), "HATCH").size(); }

const Hatch* last_hatch(const Engine& engine) {
  const auto ids = entities_of_type(engine.drawing().doc(), "HATCH");
  return ids.empty() ? nullptr : entity_if<Hatch>(*engine.drawing().doc().get_entity(ids.back()));
}

// The loops' count and the outer loop's box, as a pick must find them.
void expect_hatch(const Engine& engine, const Shape& shape, int loops) {
  const Hatch* hatch = last_hatch(engine);
  ASSERT_NE(hatch, nullptr);
  ASSERT_EQ(hatch->boundaries.size(), static_cast<std::size_t>(loops));
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  for (const Point3D& p : hatch->boundaries[0]) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  EXPECT_NEAR(min_x, shape.box.min.x, 1e-9);
  EXPECT_NEAR(min_y, shape.box.min.y, 1e-9);
  EXPECT_NEAR(max_x, shape.box.max.x, 1e-9);
  EXPECT_NEAR(max_y, shape.box.max.y, 1e-9);
}

TEST(HatchPick, EveryInteriorPointOfEachShapeFindsItsOutline) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Engine engine;
    engine.view().set_canvas_size(1000, 800);
    shape.draw(engine);
    engine.cancel_command();
    engine.zoom_extents();
    const Box3& b = shape.box;
    for (const double fx : {0.05, 0.2, 0.33, 0.5, 0.67, 0.75, 0.95})
      for (const double fy : {0.05, 0.25, 0.35, 0.5, 0.75, 0.9}) {
        const double x = b.min.x + fx * (b.max.x - b.min.x), y = b.min.y + fy * (b.max.y - b.min.y);
        const int loops = shape.loops_at(x, y);
        if (loops == 0) continue;
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        for (const bool typed : {false, true}) {
          SCOPED_TRACE(typed ? "typed" : "clicked");
          const std::size_t before = hatch_count(engine);
          engine.begin_command("HATCH");
          if (typed) {
            engine.enter_text(std::to_string(x) + "," + std::to_string(y));
          } else {
            engine.pointer_move(x, y);
            engine.click(x, y, false);
          }
          ASSERT_EQ(hatch_count(engine), before + 1) << "no hatch was made";
          expect_hatch(engine, shape, loops);
          engine.undo();
        }
      }
  }
}

TEST(HatchPick, AnInteriorPickShowsNoSnapMarker) {
  Engine engine;
  engine.view().set_canvas_size(1000, 800);
  engine.begin_command("RECTANGLE");
  engine.enter_text("0,0");
  engine.enter_text("40,20");
  engine.zoom_extents();
  engine.begin_command("HATCH");
  const Json moved = Json::parse(engine.pointer_move(20, 19));
  EXPECT_EQ(moved["snap"]["found"], false) << moved.dump();
  EXPECT_EQ(moved["effective"]["x"], 20.0);
  EXPECT_EQ(moved["effective"]["y"], 19.0);
}

}  // namespace hatch_pick
