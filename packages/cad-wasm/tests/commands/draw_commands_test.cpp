// LINE, CIRCLE, ARC and POINT driven through the session as the page drives
// them: prompts, geometry, refusals and the current properties.
#include <cmath>
#include <numbers>

#include "answer_fixture.h"
#include "cad/command/typed_input.h"
#include "cad/geom/angles.h"

using namespace cad;
using cad::testing::parse;
using cad::testing::text;
using SessionTest = cad::testing::AnswerTest;

namespace {

using cad::geom::kPi;

class DrawCommands : public SessionTest {
 protected:
  // Starts ARC, types each input in order and returns the Arc made by the answer to the last one.
  const Arc& arc_through(std::initializer_list<const char*> inputs) {
    begin("ARC");
    Json last;
    for (const char* text : inputs) last = type(text);
    return entity_as<Arc>(entity(last));
  }
};

// Whether the point lies on the arc: on its circle and within its sweep.
::testing::AssertionResult on_arc(const Arc& arc, Point2D p) {
  const double r = std::hypot(p.x - arc.center.x, p.y - arc.center.y);
  // The angle is normalised so it can be compared with the arc's normalised start and end angles.
  const double a = geom::normalize_angle(std::atan2(p.y - arc.center.y, p.x - arc.center.x));
  if (std::abs(r - arc.radius) > 1e-9) return ::testing::AssertionFailure() << "off the circle by " << r - arc.radius;
  // A point passes if angle_in_arc accepts it, or if it matches the start or end angle within 1e-9
  // modulo 2π. So an end point whose atan2 is −1e-16 still passes against a start angle of 0, even
  // though it normalises to just under 2π.
  if (!geom::angle_in_arc(a, geom::normalize_angle(arc.start_angle), geom::normalize_angle(arc.end_angle)) &&
      std::abs(std::remainder(a - arc.start_angle, 2 * kPi)) > 1e-9 &&
      std::abs(std::remainder(a - arc.end_angle, 2 * kPi)) > 1e-9)
    return ::testing::AssertionFailure() << "outside the sweep";
  return ::testing::AssertionSuccess();
}

}  // namespace

// ORTHOMODE 1 turns ortho on through the system variable alone, with no snapper set. From (0,0),
// the pointer (8,3) is squared to (8,0).
TEST_F(DrawCommands, LineSquaresItsEndWithOrtho) {
  drawing.doc().change_sysvars().set_int("ORTHOMODE", 1);
  begin("LINE");
  click(0, 0);
  EXPECT_EQ(move(8, 3)["rubberBand"]["points"][1], Json::array({8.0, 0.0}));
  const Json made = click(5, 5);  // a tie gives the vertical end
  EXPECT_EQ(entity_as<Line>(entity(made)).end, (Point3D{0, 5, 0}));
}

TEST_F(DrawCommands, CirclePromptsAndRefusals) {
  begin("CIRCLE");
  const Json centre = click(1, 1);
  EXPECT_EQ(centre["prompt"], "指定半径或键入数值 [直径(D)]");
  EXPECT_EQ(centre["expectsValue"], true);
  // A second click on the centre would make a zero radius, so the answer is an error and the
  // command keeps waiting.
  EXPECT_EQ(text(session.click(1, 1, false, 1.0)).find("半径不能为零") != std::string::npos, true);
  EXPECT_EQ(move(4, 5)["rubberBand"],
            parse(R"({"closed":true,"points":[[1.0,1.0],[4.0,5.0]],"previewType":"Circle"})"));
  // From the centre (1,1), a click at (4,5) gives radius hypot(3,4) = 5; after completion the
  // answer's prompt is null.
  const Json made = click(4, 5);
  EXPECT_DOUBLE_EQ(entity_as<Circle>(entity(made)).radius, 5);
  EXPECT_EQ(made["prompt"], nullptr);
  EXPECT_EQ(session.active_command(), nullptr);
}

TEST_F(DrawCommands, ThreePointArcPassesThroughItsPoints) {
  struct Case {
    const char *start, *end, *third;
    Point2D center;
  };
  const Case cases[] = {
      {"0,0", "10,0", "5,5", {5, 0}},   // upper half
      {"0,0", "10,0", "5,-5", {5, 0}},  // lower half
      {"10,0", "0,0", "5,5", {5, 0}},  {"0,0", "4,4", "4,0", {2, 2}},
      {"-3,1", "2,7", "6,-2", {0, 0}},  // centre computed below
  };
  // Every case's three typed points are parsed back and must lie on the arc made from them,
  // whichever order or side of the chord they are given in.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.third);
    const Arc& arc = arc_through({c.start, c.end, c.third});
    for (const char* text : {c.start, c.end, c.third}) {
      // With no last point and no pointer to measure from, each text is taken as an absolute
      // point.
      const auto p = parse_typed_point(text, std::nullopt, std::nullopt);
      EXPECT_TRUE(on_arc(arc, *p));
    }
  }
  // The upper case checked exactly: (0,0), (10,0) and (5,5) lie on the circle centred (5,0) with
  // radius 5.
  const Arc& upper = arc_through({"0,0", "10,0", "5,5"});
  EXPECT_EQ(upper.center, (Point3D{5, 0, 0}));
  EXPECT_DOUBLE_EQ(upper.radius, 5);
}

// The E option asks for the end point first, then the start, then a direction point; (5,5) then
// makes the arc through all three points.
TEST_F(DrawCommands, ArcFromTheEndFirst) {
  begin("ARC");
  EXPECT_EQ(type("E")["prompt"], "指定端点");
  EXPECT_EQ(type("10,0")["prompt"], "指定起点");
  EXPECT_EQ(type("0,0")["prompt"], "指定方向点或键入半径");
  const Arc& arc = entity_as<Arc>(entity(type("5,5")));
  EXPECT_TRUE(on_arc(arc, {5, 5}));
  EXPECT_TRUE(on_arc(arc, {0, 0}));
  EXPECT_TRUE(on_arc(arc, {10, 0}));
}

TEST_F(DrawCommands, ArcFromTheCentre) {
  begin("ARC");
  type("c");
  EXPECT_EQ(type("0,0")["prompt"], "指定起点");
  EXPECT_EQ(move(5, 1)["rubberBand"]["previewType"], "Line");
  // A start point typed on the centre is refused, and ARC stays at the start prompt.
  EXPECT_EQ(type("0,0"), parse(R"({"message":"起点不能与圆心重合","status":"error"})"));
  EXPECT_EQ(type("5,0")["prompt"], "指定端点");
  EXPECT_EQ(move(0, 3)["rubberBand"]["points"].size(), 3u);
  // The start (5,0) fixes radius 5 and start angle 0. The end (0,3) lies off that circle, yet it
  // gives end angle π/2 because only its direction from the centre counts. While the end is being
  // chosen, the preview has three points.
  const Arc& arc = entity_as<Arc>(entity(type("0,3")));
  EXPECT_DOUBLE_EQ(arc.radius, 5);
  EXPECT_DOUBLE_EQ(arc.start_angle, 0);
  EXPECT_DOUBLE_EQ(arc.end_angle, kPi / 2);
}

// The first prompt lists both keywords and requires input. After the start point the prompt takes
// points only.
TEST_F(DrawCommands, ArcKeywordsOnlyAtTheFirstPrompt) {
  begin("ARC");
  const Json start = parse(text(session.command_state()));
  EXPECT_EQ(start["options"], Json::array({"圆心(C)", "端点(E)"}));
  EXPECT_EQ(start["requiresInput"], true);
  type("0,0");
  // A point-only prompt takes no keyword text at all.
  EXPECT_EQ(text(session.enter_text("C")), R"({"message":"unsupported text input","status":"ignored"})");
  EXPECT_EQ(parse(text(session.command_state()))["prompt"], "指定终点");
}

// The page's context menu splits each option text at its first "/" (the
// whole text is the key when there is none) and sends the key as typed text:
// for "圆心(C)" that is the option text itself, and ARC finds its key in it.
TEST_F(DrawCommands, ArcOptionChosenFromTheContextMenu) {
  // substr with npos keeps the whole option text when it contains no "/", so for these options the
  // key sent is the option text itself.
  const auto page_key = [](const std::string& option) { return option.substr(0, option.find('/')); };
  struct Case {
    std::size_t option;
    const char* prompt;
  };
  for (const Case c : {Case{0, "指定圆心"}, Case{1, "指定端点"}}) {
    begin("ARC");
    const Json options = parse(text(session.command_state()))["options"];
    ASSERT_EQ(options, Json::array({"圆心(C)", "端点(E)"}));
    const Json chosen = type(page_key(options[c.option].get<std::string>()));
    EXPECT_EQ(chosen["status"], "ok") << chosen.dump();
    EXPECT_EQ(chosen["prompt"], c.prompt) << "the key of " << options[c.option];
  }
  // The prompt keeps its text, keys before their labels.
  begin("ARC");
  EXPECT_EQ(parse(text(session.command_state()))["prompt"], "指定起点或 [C(圆心)/E(端点)]");
  // Surrounding spaces are trimmed and the key letter may be lower case.
  EXPECT_EQ(type(" 圆心(c) ")["prompt"], "指定圆心") << "trimmed, in any case";
  begin("ARC");
  // The label alone matches no key, so the answer is action none and the first prompt is
  // unchanged.
  const Json label_only = type("圆心");
  EXPECT_EQ(label_only["action"], "none") << "a label without its key is no keyword";
  EXPECT_EQ(label_only["prompt"], "指定起点或 [C(圆心)/E(端点)]");
  EXPECT_EQ(type("端点(E)")["prompt"], "指定端点");
}

// The refusals are, in order: an end on the start point, a third point collinear with (1,1) and
// (5,5), and a negative radius, which keeps the direction prompt.
TEST_F(DrawCommands, ArcRefusals) {
  begin("ARC");
  type("1,1");
  EXPECT_EQ(type("1,1"), parse(R"({"message":"终点不能与起点重合","status":"error"})"));
  type("5,5");
  EXPECT_EQ(type("9,9"), parse(R"({"message":"三点共线，无法创建圆弧","status":"error"})"));
  EXPECT_EQ(type("-1"), parse(R"({"message":"半径必须为正数","status":"error"})"));
  EXPECT_EQ(parse(text(session.command_state()))["prompt"], "指定方向点或键入半径");

  begin("ARC");
  type("0,0");
  type("10,0");
  // The chord from (0,0) to (10,0) is 10 long, so the radius must be at least 10/2 = 5. The
  // message gives both numbers to three decimals.
  EXPECT_EQ(type("4"), parse(R"({"message":"半径过小（两点距离 10.000，半径需 ≥ 5.000）","status":"error"})"));
}

// Chord (0,0)-(10,0) with radius 13: the centre lies on x = 5 at sqrt(13² − 5²) = 12 from the
// chord. The pointer's side picks the sign, so (5,5) gives (5,12) and (5,−5) gives (5,−12).
TEST_F(DrawCommands, ArcTypedRadiusTakesTheCursorSide) {
  struct Case {
    Point2D cursor;
    Point2D center;
  };
  const Case cases[] = {{{5, 5}, {5, 12}}, {{5, -5}, {5, -12}}};
  for (const Case& c : cases) {
    begin("ARC");
    type("0,0");
    type("10,0");
    move(c.cursor.x, c.cursor.y);
    const Arc& arc = entity_as<Arc>(entity(type("13")));
    EXPECT_NEAR(arc.center.x, c.center.x, 1e-12);
    EXPECT_NEAR(arc.center.y, c.center.y, 1e-12);
    EXPECT_DOUBLE_EQ(arc.radius, 13);
    EXPECT_TRUE(on_arc(arc, {0, 0}));
    EXPECT_TRUE(on_arc(arc, {10, 0}));
  }
}

TEST_F(DrawCommands, PointIsOneClick) {
  begin("POINT");
  // A right click at POINT's prompt does nothing. The single click that follows makes the point
  // and ends the command.
  EXPECT_EQ(parse(text(session.right_click(1, 1)))["action"], "none");
  const Json made = click(2, 3);
  EXPECT_EQ(entity_as<PointEntity>(entity(made)).location, (Point3D{2, 3, 0}));
  EXPECT_EQ(session.active_command(), nullptr);
  EXPECT_EQ(session.last_command_name(), "POINT");
}

// CECOLOR "1" gives every new entity ACI colour 1. With CLAYER naming Walls each kind lands on
// Walls; with an unknown name it falls back to layer "0".
TEST_F(DrawCommands, NewEntitiesTakeTheCurrentProperties) {
  const LayerId walls = Uuid::random_v4();
  drawing.doc().change_layers().put(Layer{walls, "Walls"});
  auto& vars = drawing.doc().change_sysvars();
  vars.set_text("CECOLOR", "1");

  const auto draw_all = [&] {
    std::vector<EntityRecord> made;
    begin("LINE");
    click(0, 0);
    made.push_back(entity(click(1, 0)));
    // LINE has to be cancelled here, since only cancel ends it, before CIRCLE can start.
    text(session.cancel_command());
    begin("CIRCLE");
    click(0, 0);
    made.push_back(entity(type("2")));
    made.push_back(arc_through({"0,0", "10,0", "5,5"}));
    begin("POINT");
    made.push_back(entity(click(3, 3)));
    return made;
  };

  vars.set_text("CLAYER", "Walls");
  for (const EntityRecord& e : draw_all()) {
    EXPECT_EQ(props(e).layer, walls);
    EXPECT_EQ(props(e).color, Color::aci(1));
  }
  vars.set_text("CLAYER", "NoSuchLayer");
  for (const EntityRecord& e : draw_all()) EXPECT_EQ(props(e).layer, drawing.doc().layers().find("0")->id);
}
