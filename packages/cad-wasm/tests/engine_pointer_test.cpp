// Where the engine puts the points of pointer moves and clicks: the polar
// increment taken from POLARANG (in degrees) by the
// pointer constraint and by polar tracking, after set_sysvar and after a DXF
// load; and XCLIP's rectangle from two clicked corners, driven as the page
// drives it (pointer moves, then the click; the option chosen from the
// context menu), with the object tracking that may align those clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

Point2D effective_of(const std::string& pointer_move_answer) {
  const Json answer = Json::parse(pointer_move_answer);
  return {answer["effective"]["x"].get<double>(), answer["effective"]["y"].get<double>()};
}

// The page's road to a click: the frame loop's pointer move, then the click.
Json page_click(Engine& engine, double x, double y) {
  engine.pointer_move(x, y);
  return Json::parse(engine.click(x, y, false));
}

// Where a POINT placed by one click lands.
Point2D point_placed_by_click(Engine& engine, Point2D at) {
  engine.begin_command("POINT");
  const Json placed = page_click(engine, at.x, at.y);
  const Json entity = Json::parse(engine.entity_json(placed.at("entityId").get<std::string>()));
  return {entity["x"].get<double>(), entity["y"].get<double>()};
}

::testing::AssertionResult near(Point2D actual, Point2D expected) {
  if (std::hypot(actual.x - expected.x, actual.y - expected.y) < 1e-9) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of (" << expected.x << ", "
                                       << expected.y << ")";
}

// On the ray from `from` at `degrees`, `distance` along it and `aside` to its left.
Point2D beside_ray(Point2D from, double degrees, double distance, double aside) {
  const double a = degrees * kDegree;
  return {from.x + distance * std::cos(a) - aside * std::sin(a), from.y + distance * std::sin(a) + aside * std::cos(a)};
}

// A LINE from (0, 0) to (10, 0), drawn with clicks and ended.
void line_along_x(Engine& engine) {
  engine.begin_command("LINE");
  engine.click(0, 0, false);
  engine.click(10, 0, false);
  engine.cancel_command();
}

// The end (10, 0) of that line becomes a tracked point: a pointer move during
// a command finds it as an endpoint snap.
void track_the_line_end(Engine& engine) {
  engine.begin_command("POINT");
  const Json moved = Json::parse(engine.pointer_move(10.3, 0.2));
  ASSERT_EQ(moved["snap"]["type"], "endpoint");
  engine.cancel_command();
}

}  // namespace

// --- POLARANG -----------------------------------------------------------------------

TEST(EnginePolar, PointerMovesFollowPolarangAsSet) {
  Engine engine;
  ASSERT_EQ(engine.set_sysvar("POLARMODE", "1"), R"({"status":"ok"})");
  engine.begin_command("LINE");
  engine.click(0, 0, false);

  const Json at_90 = Json::parse(engine.pointer_move(10, 9));
  EXPECT_EQ(at_90["polarApplied"], true);
  EXPECT_TRUE(near(effective_of(at_90.dump()), {10, 0})) << "90 degrees, the default";

  engine.set_sysvar("POLARANG", "45");
  EXPECT_TRUE(near(effective_of(engine.pointer_move(10, 9)), {9.5, 9.5})) << "45 degrees";

  engine.set_sysvar("POLARANG", "30");
  const double along = 10 * std::cos(30 * kDegree) + 9 * std::sin(30 * kDegree);
  EXPECT_TRUE(near(effective_of(engine.pointer_move(10, 9)), beside_ray({0, 0}, 30, along, 0)))
      << "degrees, not radians: the 30 degree ray";

  engine.set_sysvar("POLARANG", "0");
  EXPECT_TRUE(near(effective_of(engine.pointer_move(10, 9)), {10, 9})) << "no usable increment: no projection";
}

TEST(EnginePolar, ClicksAlignOnThePolarTrackingLinesOfPolarang) {
  Engine engine;
  line_along_x(engine);
  engine.set_sysvar("POLARMODE", "1");
  track_the_line_end(engine);
  const Point2D clicked = beside_ray({10, 0}, 30, 40, 1);

  engine.set_sysvar("POLARANG", "30");
  EXPECT_TRUE(near(point_placed_by_click(engine, clicked), beside_ray({10, 0}, 30, 40, 0)))
      << "on the 30 degree tracking line through (10, 0)";
  const Json lines = Json::parse(engine.tracking_json())["trackingLines"];
  ASSERT_EQ(lines.size(), 2u + 12u) << "horizontal, vertical and one polar line per 30 degrees";
  EXPECT_EQ(lines[3]["alignment"], "polar:30.0");

  // Further out, clear of the point just placed (a node snap).
  const Point2D further = beside_ray({10, 0}, 30, 80, 1);
  engine.set_sysvar("POLARANG", "45");
  EXPECT_TRUE(near(point_placed_by_click(engine, further), further)) << "no 45 degree line passes near it";
}

TEST(EnginePolar, ADxfLoadCarriesPolarang) {
  Engine engine;
  const std::string dxf =
      "0\nSECTION\n2\nHEADER\n9\n$POLARMODE\n70\n1\n9\n$POLARANG\n40\n30.0\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n0\nENDSEC\n"
      "0\nEOF\n";
  ASSERT_EQ(Json::parse(engine.load_dxf(dxf))["status"], "ok");
  EXPECT_EQ(engine.get_sysvar("POLARANG"), R"({"status":"ok","value":30.0})");

  track_the_line_end(engine);
  const Point2D clicked = beside_ray({10, 0}, 30, 40, 1);
  EXPECT_TRUE(near(point_placed_by_click(engine, clicked), beside_ray({10, 0}, 30, 40, 0)));

  // Away from the line, whose end would be snapped to.
  engine.begin_command("LINE");
  engine.click(-50, 0, false);
  const double along = 10 * std::cos(30 * kDegree) + 9 * std::sin(30 * kDegree);
  EXPECT_TRUE(near(effective_of(engine.pointer_move(-40, 9)), beside_ray({-50, 0}, 30, along, 0)));
}

// --- XCLIP by clicks ------------------------------------------------------------------

class EngineXclip : public ::testing::Test {
 protected:
  // The page test's drawing: a line from (0, 0) to (10, 0) made into a block
  // by clicks at (0, 0) and (5, 0), its reference standing at the origin.
  // The base point snaps to the line's endpoint, which object tracking then
  // holds; the second click picks the line where it is, unsnapped.
  EngineXclip() {
    line_along_x(engine);
    engine.begin_command("BLOCK");
    page_click(engine, 0, 0);
    page_click(engine, 5, 0);
    const Json made = Json::parse(engine.right_click(5, 0));
    reference = Uuid::parse(made.at("entityId").get<std::string>()).value();
  }

  // XCLIP on the reference, the rectangle option chosen from the context
  // menu: the page sends the option text as it is ("新建矩形(NR)").
  void start_rectangle() {
    ASSERT_EQ(Json::parse(engine.begin_command("XCLIP"))["prompt"], "选择要剪裁的外部参照");
    page_click(engine, 0, 0);
    ASSERT_EQ(Json::parse(engine.command_state())["options"][1], "新建矩形(NR)");
    ASSERT_EQ(Json::parse(engine.enter_text("新建矩形(NR)"))["prompt"], "指定第一角点");
  }

  std::vector<Point3D> boundary() {
    return entity_as<BlockEntity>(*engine.drawing().doc().get_entity(reference)).clip_boundary;
  }

  Engine engine;
  EntityId reference;
};

TEST_F(EngineXclip, TwoClickedCornersSetTheRectangle) {
  start_rectangle();
  EXPECT_EQ(page_click(engine, -3, -4)["prompt"], "指定对角点");
  const Json set = page_click(engine, 8, 5);
  EXPECT_EQ(set["message"], "[OK] 已设置矩形剪裁边界: UnnamedBlock");
  EXPECT_EQ(Json::parse(engine.command_state())["status"], "idle");
  EXPECT_EQ(boundary(), (std::vector<Point3D>{{-3, -4, 0}, {8, -4, 0}, {8, 5, 0}, {-3, 5, 0}}));
}

// Corners 1.5 units beside the line on either side: the tracked endpoint
// (0, 0) aligns each click onto its horizontal (within the tracking
// tolerance, a sixth of the 10-pixel aperture: 1.67 units at a pixel a
// unit), so the rectangle has no height. XCLIP refuses it and asks again;
// without tracking the same clicks set the rectangle.
TEST_F(EngineXclip, ObjectTrackingCanAlignBothCornersOntoOneLine) {
  start_rectangle();
  page_click(engine, 3, -1.5);
  const Json refused = page_click(engine, 7, 1.5);
  EXPECT_EQ(refused["message"], "剪裁边界点不完整");
  EXPECT_EQ(Json::parse(engine.command_state())["prompt"], "指定对角点");
  EXPECT_TRUE(boundary().empty());
  engine.cancel_command();

  engine.set_sysvar("OTRACKMODE", "0");
  start_rectangle();
  page_click(engine, 3, -1.5);
  EXPECT_EQ(page_click(engine, 7, 1.5)["message"], "[OK] 已设置矩形剪裁边界: UnnamedBlock");
  EXPECT_EQ(boundary(), (std::vector<Point3D>{{3, -1.5, 0}, {7, -1.5, 0}, {7, 1.5, 0}, {3, 1.5, 0}}));
}
