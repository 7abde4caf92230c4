// HATCH clicks in the rooms of a small plan whose walls cross and end on
// one another, a room with a column, a plate with filleted corners and a
// circle in a square: each click fills the region clicked (its loops'
// areas), and the saved file, read by ezdxf (python3-ezdxf, skipped when
// missing), holds each hatch as the same region, path by path.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cad/core/entity_factory.h"
#include "cad/engine/engine.h"
#include "ezdxf_peer.h"

using namespace cad;

namespace hatch_regions {

void add(Engine& engine, EntityRecord entity) { engine.drawing().doc().add_entity(std::move(entity)); }
void line(Engine& e, double x0, double y0, double x1, double y1) { add(e, make::line({x0, y0, 0}, {x1, y1, 0})); }
void rectangle(Engine& e, double x0, double y0, double x1, double y1) {
  add(e, make::polyline({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true));
}

constexpr double kPi = std::numbers::pi;
// What a curve's 256 pieces a turn leave out of a quarter circle of radius r
// (the area between the arc and its chords).
double quarter_polygon(double r) { return 32 * r * r * std::sin(kPi / 128); }
double circle_polygon(double r) { return 128 * r * r * std::sin(kPi / 128); }

struct Click {
  const char* room;
  double x, y;
  std::vector<double> areas;  // signed, outer first
  double true_area;           // of the region the curves bound, islands taken out
};

// A square with a crossing divider; four rooms whose walls end on walls; a
// room with a column; a plate with R80 filleted corners; a circle in a square.
void draw_plan(Engine& e) {
  line(e, 20000, 0, 21000, 0);
  line(e, 21000, 0, 21000, 1000);
  line(e, 21000, 1000, 20000, 1000);
  line(e, 20000, 1000, 20000, 0);
  line(e, 20500, -100, 20500, 1100);

  rectangle(e, 0, 2000, 1000, 2600);
  line(e, 500, 2000, 500, 2600);
  line(e, 0, 2300, 500, 2300);
  line(e, 500, 2400, 1000, 2400);

  rectangle(e, 4860, 3120, 7760, 5760);
  rectangle(e, 6000, 4000, 6400, 4400);

  const double b = std::tan(kPi / 8);
  Polyline plate = make::polyline({{80, 4000, 0},
                                   {920, 4000, 0},
                                   {1000, 4080, 0},
                                   {1000, 4520, 0},
                                   {920, 4600, 0},
                                   {80, 4600, 0},
                                   {0, 4520, 0},
                                   {0, 4080, 0}},
                                  true);
  plate.bulges = {0, b, 0, b, 0, b, 0, b};
  add(e, plate);

  rectangle(e, 2000, 0, 2200, 200);
  add(e, make::circle({2100, 100, 0}, 30));
}

std::vector<Click> clicks() {
  const double corner = 80 * 80 * (1 - kPi / 4);
  const double corner_polygon = 80 * 80 - quarter_polygon(80);
  return {
      {"left of the divider", 20250, 500, {500000}, 500000},
      {"right of the divider", 20750, 500, {500000}, 500000},
      {"bottom left room", 200, 2100, {150000}, 150000},
      {"top left room", 200, 2500, {150000}, 150000},
      {"bottom right room", 800, 2100, {200000}, 200000},
      {"top right room", 800, 2500, {100000}, 100000},
      {"room with a column", 5000, 3500, {2900.0 * 2640, -160000}, 2900.0 * 2640 - 160000},
      {"filleted plate", 500, 4300, {600000 - 4 * corner_polygon}, 600000 - 4 * corner},
      {"square round the circle", 2010, 10, {40000, -circle_polygon(30)}, 40000 - kPi * 900},
      {"inside the circle", 2100, 100, {circle_polygon(30)}, kPi * 900},
  };
}

double signed_area(const std::vector<Point3D>& loop) {
  double twice = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point3D& a = loop[i];
    const Point3D& b = loop[(i + 1) % loop.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

std::vector<const Hatch*> hatches(const Engine& engine) {
  std::vector<const Hatch*> out;
  for (const EntityId& id : entities_of_type(engine.drawing().doc(), "HATCH"))
    out.push_back(entity_if<Hatch>(*engine.drawing().doc().get_entity(id)));
  return out;
}

TEST(HatchRegions, EachClickFillsItsRoomAndEzdxfReadsTheSameRegions) {
  Engine engine;
  draw_plan(engine);
  const std::vector<Click> all = clicks();
  for (const Click& c : all) {
    SCOPED_TRACE(c.room);
    const std::size_t before = hatches(engine).size();
    engine.begin_command("HATCH");
    engine.click(c.x, c.y, false);
    const auto made = hatches(engine);
    ASSERT_EQ(made.size(), before + 1) << "no hatch was made";
    const Hatch& hatch = *made.back();
    ASSERT_EQ(hatch.boundaries.size(), c.areas.size());
    double region = 0;
    for (std::size_t k = 0; k < c.areas.size(); ++k) {
      EXPECT_NEAR(signed_area(hatch.boundaries[k]), c.areas[k], 1e-6 * std::abs(c.areas[k])) << "loop " << k;
      region += signed_area(hatch.boundaries[k]);
    }
    // Curves are followed as finely as the screen draws them: 256 chords a
    // turn keep a circle's area to 1e-4 of it, where the plate's corners
    // taken as single chords would lose 1.2 % of the plate.
    EXPECT_NEAR(region, c.true_area, 2e-4 * c.true_area) << "the region the curves bound";
  }

  const cad::testing::EzdxfOutput read =
      cad::testing::read_with_ezdxf(VANTREL_HATCH_PATH_AREAS, engine.save_dxf_to_string(), "hatch-regions");
  if (read.missing) GTEST_SKIP() << read.text;
  ASSERT_TRUE(read.ok) << read.text;
  const std::string& output = read.text;

  std::istringstream lines(output);
  std::string text;
  for (const Click& c : all) {
    SCOPED_TRACE(c.room);
    ASSERT_TRUE(std::getline(lines, text)) << "ezdxf read fewer hatches:\n" << output;
    std::istringstream read(text);
    std::vector<double> areas;
    for (double a; read >> a;) areas.push_back(a);
    ASSERT_EQ(areas.size(), c.areas.size()) << text;
    for (std::size_t k = 0; k < areas.size(); ++k)
      EXPECT_NEAR(areas[k], c.areas[k], 1e-6 * std::abs(c.areas[k]) + 1e-6) << "path " << k;
  }
}

}  // namespace hatch_regions
