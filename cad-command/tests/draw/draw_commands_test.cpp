// The point-collecting drawing commands driven through the session as the
// page drives them: typed and clicked input, the entity each makes, the
// refusals that leave the drawing and the command as they were, undo, and the
// current properties.
#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cad/core/entity_factory.h"
#include "../session_fixture.h"
#include "cad/geom/angles.h"

using namespace cad;
using cad::testing::SessionTest;

namespace {

using cad::geom::kPi;

std::string xy(const Point3D& p) { return fmt::format("({},{})", p.x, p.y); }

std::string xys(const std::vector<Point3D>& points) {
  std::string out;
  for (const Point3D& p : points) out += " " + xy(p);
  return out;
}

// The geometry of an entity in a line of text, so that a table states it.
std::string describe(const EntityRecord& entity) {
  if (const auto* p = entity_if<Polyline>(entity)) {
    std::string out = fmt::format("Polyline {}{}", p->closed ? "closed" : "open", xys(p->vertices));
    if (!p->bulges.empty()) out += fmt::format(" bulges {}", fmt::join(p->bulges, " "));
    return out;
  }
  if (const auto* s = entity_if<Spline>(entity))
    return fmt::format("Spline {}{} knots {}", s->degree, xys(s->control_points), s->knots.size());
  if (const auto* e = entity_if<Ellipse>(entity))
    return fmt::format("Ellipse {} axis {} ratio {} {}..{}", xy(e->center), xy(e->major_axis), e->radius_ratio,
                       e->start_param, e->end_param);
  if (const auto* x = entity_if<XLine>(entity)) return fmt::format("XLine {} dir {}", xy(x->origin), xy(x->direction));
  if (const auto* r = entity_if<Ray>(entity)) return fmt::format("Ray {} dir {}", xy(r->origin), xy(r->direction));
  if (const auto* s = entity_if<SolidEntity>(entity))
    return fmt::format("{} {} {} {} {}", s->is_3dface ? "3DFace" : "Solid", xy(s->pt1), xy(s->pt2), xy(s->pt3),
                       s->pt4 ? xy(*s->pt4) : "-");
  if (const auto* w = entity_if<WipeoutEntity>(entity))
    return fmt::format("Wipeout{}{}", w->draw_frame ? " framed" : "", xys(w->boundary));
  if (const auto* m = entity_if<MlineEntity>(entity))
    return fmt::format("Mline {} scale {}{}", m->style_name, m->scale, xys(m->vertices));
  if (const auto* m = entity_if<PolyMesh>(entity)) {
    std::string out = fmt::format("PolyMesh {}x{}", m->m_count, m->n_count);
    for (const Point3D& p : m->vertices) out += fmt::format(" ({},{},{})", p.x, p.y, p.z);
    return out;
  }
  if (const auto* c = entity_if<Circle>(entity)) return fmt::format("Circle {} r {}", xy(c->center), c->radius);
  if (const auto* p = entity_if<PointEntity>(entity)) return fmt::format("Point {}", xy(p->location));
  return "other";
}

const CommandResult* result_of(const CommandAnswer& answer) { return std::get_if<CommandResult>(&answer); }

// "click:x,y" clicks, "move:x,y" moves the pointer, "right" right-clicks;
// anything else is typed.
struct Input {
  std::string text;
};

class DrawCommands : public SessionTest {
 protected:
  CommandAnswer feed(const std::string& input) {
    if (input == "right") return session.right_click(0, 0);
    for (const std::string prefix : {"click:", "move:"}) {
      if (!input.starts_with(prefix)) continue;
      const std::string rest = input.substr(prefix.size());
      const double x = std::stod(rest.substr(0, rest.find(','))), y = std::stod(rest.substr(rest.find(',') + 1));
      if (prefix == "move:") {
        move(x, y);
        return StatusAnswer{};
      }
      return click(x, y);
    }
    return type(input);
  }

  // Starts the command, feeds the inputs and answers the last answer.
  CommandAnswer run(const std::string& command, const std::vector<std::string>& inputs) {
    const CommandAnswer started = begin(command);
    CommandAnswer last = started;
    for (const std::string& input : inputs) last = feed(input);
    return last;
  }

  std::string prompt_now() const {
    const auto* active = session.active_command();
    const auto prompt = active ? active->current_prompt() : std::nullopt;
    return prompt ? prompt->message : "(none)";
  }

  std::size_t entity_count() const { return drawing.doc().entity_count(); }
};

struct Made {
  std::string command;
  std::vector<std::string> inputs;
  std::string entity;
};

}  // namespace

TEST_F(DrawCommands, EachCommandMakesItsEntity) {
  drawing.doc().change_sysvars().set_real("ELEVATION", 2.5);
  const Made cases[] = {
      // The same point twice (a double click) finishes.
      {"POLYLINE", {"0,0", "click:4,0", "4,3", "click:4,3"}, "Polyline open (0,0) (4,0) (4,3)"},
      {"PL", {"0,0", "@5,0", "right"}, "Polyline open (0,0) (5,0)"},
      {"RECTANGLE", {"0,0", "4,3"}, "Polyline closed (0,0) (4,0) (4,3) (0,3)"},
      {"REC", {"click:4,3", "click:0,0"}, "Polyline closed (4,3) (0,3) (0,0) (4,0)"},
      // The other semi-axis over the major one, kept as it comes.
      {"ELLIPSE", {"1,1", "11,1", "5"}, "Ellipse (1,1) axis (10,0) ratio 0.5 0..6.283185307179586"},
      {"EL", {"0,0", "0,4", "8,0"}, "Ellipse (0,0) axis (0,4) ratio 2 0..6.283185307179586"},
      {"SPLINE", {"0,0", "1,1", "2,0", "3,1", "3,1"}, "Spline 3 (0,0) (1,1) (2,0) (3,1) knots 0"},
      {"SPL", {"0,0", "1,1", "2,0", "3,1", "4,0", "right"}, "Spline 3 (0,0) (1,1) (2,0) (3,1) (4,0) knots 0"},
      // The direction is the difference of the points, not a unit vector.
      {"XLINE", {"1,1", "3,1"}, "XLine (1,1) dir (2,0)"},
      {"RAY", {"1,1", "1,5"}, "Ray (1,1) dir (0,4)"},
      {"SOLID", {"0,0", "4,0", "0,3", "4,3"}, "Solid (0,0) (4,0) (4,3) (0,3)"},
      {"SOLID", {"0,0", "4,0", "0,3", "完成"}, "Solid (0,0) (4,0) (0,3) (0,3)"},
      {"SOLID", {"0,0", "4,0", "0,3", "c"}, "Solid (0,0) (4,0) (0,3) (0,3)"},
      {"3DFACE", {"0,0", "4,0", "4,3", "0,3"}, "3DFace (0,0) (4,0) (4,3) (0,3)"},
      {"3DFACE", {"0,0", "4,0", "4,3", ""}, "3DFace (0,0) (4,0) (4,3) (4,3)"},
      {"WIPEOUT", {"0,0", "4,3"}, "Wipeout (0,0) (4,0) (4,3) (0,3)"},
      {"WIPEOUT", {"F", "p", "0,0", "4,0", "4,3", "DONE"}, "Wipeout framed (0,0) (4,0) (4,3)"},
      {"WIPEOUT", {"F", "F", "多边形", "0,0", "4,0", "4,3", "4,4", "right"}, "Wipeout (0,0) (4,0) (4,3) (4,4)"},
      {"MULTILINE", {"0,0", "5,0", "5,5", "right"}, "Mline Standard scale 1 (0,0) (5,0) (5,5)"},
      {"MLINE", {"0,0", "0,0", "right"}, "Mline Standard scale 1 (0,0) (0,0)"},
      // The vertices lie at the current elevation.
      {"3DMESH", {"2", "3", "0,0", "1,0", "2,0", "0,1", "1,1", "2,1"},
       "PolyMesh 2x3 (0,0,2.5) (1,0,2.5) (2,0,2.5) (0,1,2.5) (1,1,2.5) (2,1,2.5)"},
      {"REVISIONCLOUD", {"A", "1", "0,0", "2,0", "完成"},
       "Polyline closed (0,0) (1,0) (2,0) (1,0) (0,0) bulges 0.41421356237 0.41421356237 0.41421356237 "
       "0.41421356237 0"},
      {"REVCLOUD", {"r", "0,0", "1,1"},
       "Polyline closed (0,0) (0.5,0) (1,0) (1,0.5) (1,1) (0.5,1) (0,1) (0,0.5) (0,0) bulges 0.41421356237 "
       "0.41421356237 0.41421356237 0.41421356237 0.41421356237 0.41421356237 0.41421356237 0.41421356237 0"},
  };
  for (const Made& c : cases) {
    SCOPED_TRACE(c.command + " " + fmt::format("{}", fmt::join(c.inputs, " | ")));
    const CommandAnswer last = run(c.command, c.inputs);
    const auto* result = result_of(last);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->outcome.kind, StepOutcome::Kind::Created) << result->outcome.message;
    const std::string made = describe(created(last));
    EXPECT_EQ(made.substr(0, c.entity.size()), c.entity);
    EXPECT_EQ(result->status, CommandStatus::Completed);
    EXPECT_EQ(session.active_command(), nullptr);
  }
}

TEST_F(DrawCommands, RefusalsLeaveTheDrawingAndTheCommandWhereTheyWere) {
  struct Refused {
    std::string command;
    std::vector<std::string> before;
    std::string input;
    std::string message;
    StepOutcome::Kind kind = StepOutcome::Kind::Failed;
  };
  const Refused cases[] = {
      {"POLYLINE", {"1,1"}, "right", "至少需要两个顶点"},
      {"POLYLINE", {}, "right", "至少需要两个顶点"},
      {"RECTANGLE", {"2,2"}, "2,2", "对角点不能与第一个角点重合"},
      {"POLYGON", {"0,0"}, "0,0", "半径不能为零"},
      {"POLYGON", {"0,0"}, "-5", "半径必须为正数"},
      {"POLYGON", {"0,0"}, "S2", "边数必须 ≥ 3"},
      {"POLYGON", {"0,0"}, "s", "边数必须 ≥ 3"},
      {"POLYGON", {"0,0"}, "S1025", "边数必须 ≤ 1024"},
      {"POLYGON", {"0,0"}, "S99999999999999999999999", "边数必须 ≤ 1024"},
      {"ELLIPSE", {"1,1"}, "1,1", "主轴端点不能与中心重合"},
      {"ELLIPSE", {"0,0", "10,0"}, "0", "短轴半径不能为零"},
      {"ELLIPSE", {"0,0", "10,0"}, "0,0", "短轴半径不能为零"},
      {"ELLIPSE", {"0,0", "10,0"}, "-2", "数值必须为正"},
      {"SPLINE", {"0,0", "1,1", "2,0"}, "2,0", "至少需要 4 个控制点（3 阶样条）"},
      {"SPLINE", {"0,0", "1,1", "2,0"}, "right", "至少需要 4 个控制点（3 阶样条）"},
      {"SPLINE", {}, "right", "至少需要一个控制点"},
      {"XLINE", {"1,1"}, "1,1", "方向点不能与起点重合"},
      {"RAY", {"1,1"}, "click:1,1", "方向点不能与起点重合"},
      {"DONUT", {}, "-1", "直径不能为负"},
      {"DONUT", {}, "0,0", "请键入直径数值", StepOutcome::Kind::Notice},
      {"DONUT", {"2"}, "0", "外径必须为正"},
      {"DONUT", {"2"}, "2", "外径必须大于内径"},
      {"DONUT", {"2"}, "1,1", "外径必须大于内径"},  // a point's distance from the origin
      {"DONUT", {"2", "4"}, "完成", "请先放置至少一个圆环"},
      {"DONUT", {"2", "4"}, "right", "请先放置至少一个圆环"},
      {"DONUT", {"2", "4"}, "7", "请指定中心点", StepOutcome::Kind::Notice},
      {"REVISIONCLOUD", {}, "X", "无效选项"},
      {"REVISIONCLOUD", {"A"}, "0", "弧长必须为正"},
      {"REVISIONCLOUD", {"A"}, "3,4", "请键入弧长数值", StepOutcome::Kind::Notice},
      {"REVISIONCLOUD", {"0,0"}, "C", "至少需要 2 个点"},
      {"REVISIONCLOUD", {"0,0"}, "foo", "无效输入"},
      // A loop of 2,000,000 arcs would exhaust the page's memory.
      {"REVISIONCLOUD", {"A", "0.001", "0,0", "1000,0"}, "C", "云线顶点过多（最多 100000 个）"},
      {"REVISIONCLOUD", {"A", "1e-300", "0,0", "1000,0"}, "C", "云线顶点过多（最多 100000 个）"},
      {"WIPEOUT", {}, "X", "请指定角点，或 P/F"},
      {"WIPEOUT", {"0,0"}, "0,0", "对角点不能重合"},
      {"WIPEOUT", {"P", "0,0", "1,0"}, "C", "至少需要 3 个顶点"},
      {"WIPEOUT", {"P", "0,0", "1,0"}, "right", "至少需要 3 个顶点"},
      {"WIPEOUT", {"P", "0,0"}, "foo", "请指定点或完成"},
      {"SOLID", {"1,1"}, "1,1", "点不能重合", StepOutcome::Kind::Notice},
      {"3DFACE", {"0,0", "1,0"}, "", "至少需要 3 个顶点"},
      {"3DMESH", {}, "1", "M 必须在 2 到 200 之间"},
      {"3DMESH", {"2"}, "201", "N 必须在 2 到 200 之间"},
      {"DIVIDE", {}, "click:50,50", "请选择 Line/Arc/Circle/PL/Spline", StepOutcome::Kind::Notice},
      // Arithmetic on huge typed coordinates stores no infinity.
      {"XLINE", {"-1.7e308,0"}, "1.7e308,0", "坐标超出范围"},
      {"ELLIPSE", {"-1.7e308,0"}, "1.7e308,0", "坐标超出范围"},
      {"REVISIONCLOUD", {"-1.7e308,0", "1.7e308,0"}, "C", "云线顶点过多（最多 100000 个）"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.command + " " + fmt::format("{}", fmt::join(c.before, " | ")) + " then " + c.input);
    run(c.command, c.before);
    const std::string prompt = prompt_now();
    const std::size_t count = entity_count();
    const auto version = drawing.data_version();
    const CommandAnswer answer = feed(c.input);
    const auto* result = result_of(answer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->outcome.kind, c.kind);
    EXPECT_EQ(result->outcome.message, c.message);
    EXPECT_EQ(entity_count(), count);
    // A refused right click or Enter still raises the version: the session
    // cannot tell that it changed no table.
    if (c.input != "right" && !c.input.empty()) EXPECT_EQ(drawing.data_version(), version);
    EXPECT_EQ(prompt_now(), prompt);
    ASSERT_NE(session.active_command(), nullptr);
    session.cancel_command();
  }
}

TEST_F(DrawCommands, PolylineKeepsItsPointsAfterARefusedFinish) {
  run("POLYLINE", {"0,0", "right"});
  EXPECT_EQ(prompt_now(), "指定下一个顶点（已 1 个点，双击完成）");
  move(3, 3);
  const auto band = move(3, 4).rubber_band;
  ASSERT_TRUE(band);
  EXPECT_EQ(band->type, PreviewType::Polyline);
  EXPECT_EQ(band->points, (std::vector<Point2D>{{0, 0}, {3, 4}}));
  feed("5,0");
  EXPECT_EQ(describe(created(feed("right"))), "Polyline open (0,0) (5,0)");
}

TEST_F(DrawCommands, PolygonVerticesLieOnTheCircle) {
  struct Case {
    std::string start;
    std::vector<std::string> inputs;
    std::size_t sides;
    double radius;
    double first_angle;
  };
  const Case cases[] = {
      // A picked point fixes the radius only: the first vertex is at angle 0.
      {"POLYGON 5", {"0,0", "0,10"}, 5, 10, 0},
      {"POL", {"1,1", "S4", "4,5"}, 4, 5, 0},
      {"POLYGON", {"0,0"}, 6, 0, 0},  // checked below: 6 sides unless told
      // A typed radius points the first vertex at the cursor.
      {"POLYGON 3", {"0,0", "move:0,7", "2"}, 3, 2, kPi / 2},
      {"POLYGON 1024", {"0,0", "1"}, 1024, 1, 0},
      {"POLYGON 2", {"0,0", "1,0"}, 6, 1, 0},  // too few sides after the name: the count stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    begin(c.start);
    if (c.radius == 0) {
      EXPECT_EQ(prompt_now(), "指定中心点（6 边形）");
      session.cancel_command();
      continue;
    }
    CommandAnswer last;
    for (const std::string& input : c.inputs) last = feed(input);
    const auto& polygon = entity_as<Polyline>(created(last));
    ASSERT_EQ(polygon.vertices.size(), c.sides);
    EXPECT_TRUE(polygon.closed);
    const std::string& at = c.inputs.front();
    const double cx = std::stod(at.substr(0, at.find(','))), cy = std::stod(at.substr(at.find(',') + 1));
    for (std::size_t k = 0; k < c.sides; ++k) {
      const double angle = c.first_angle + 2 * kPi * static_cast<double>(k) / static_cast<double>(c.sides);
      EXPECT_NEAR(polygon.vertices[k].x, cx + c.radius * std::cos(angle), 1e-9) << k;
      EXPECT_NEAR(polygon.vertices[k].y, cy + c.radius * std::sin(angle), 1e-9) << k;
    }
  }
}

TEST_F(DrawCommands, PolygonPromptsShowTheSideCount) {
  begin("POLYGON 8");
  EXPECT_EQ(prompt_now(), "指定中心点（8 边形）");
  feed("0,0");
  const auto prompt = session.active_command()->current_prompt();
  EXPECT_EQ(prompt->message, "指定半径或键入数值 [边数(S)/外切(I)]");
  EXPECT_TRUE(prompt->expects_value);
  // "I" is shown but switches nothing.
  EXPECT_EQ(result_of(feed("I"))->outcome.kind, StepOutcome::Kind::Ignored);
  EXPECT_EQ(prompt_now(), "指定半径或键入数值 [边数(S)/外切(I)]");
}

TEST_F(DrawCommands, DonutPlacesCirclesUntilFinished) {
  run("DONUT", {"2", "click:6,0"});  // the outer diameter as a point's distance from the origin
  EXPECT_EQ(prompt_now(), "指定圆环中心点或 [完成]（已放置 0）:");
  EXPECT_EQ(result_of(feed("click:10,10"))->outcome.kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(entity_count(), 2u);
  feed("20,20");  // typed as a point, not as an option
  EXPECT_EQ(entity_count(), 4u);
  EXPECT_EQ(prompt_now(), "指定圆环中心点或 [完成]（已放置 2）:");
  // Enter alone does not finish.
  EXPECT_EQ(std::get<StatusAnswer>(feed("")).status, StatusAnswer::Status::Ignored);
  ASSERT_NE(session.active_command(), nullptr);
  EXPECT_EQ(result_of(feed("done"))->status, CommandStatus::Completed);
  EXPECT_EQ(session.active_command(), nullptr);

  std::vector<std::string> circles;
  for (const EntityRecord* e : drawing.doc().ordered_entities()) circles.push_back(describe(*e));
  EXPECT_EQ(circles, (std::vector<std::string>{"Circle (10,10) r 3", "Circle (10,10) r 1", "Circle (20,20) r 3",
                                               "Circle (20,20) r 1"}));

  // An inner diameter of 0: one circle a centre.
  run("DO", {"0", "4", "0,0", "right"});
  EXPECT_EQ(entity_count(), 5u);
  EXPECT_EQ(session.active_command(), nullptr);
}

TEST_F(DrawCommands, KeywordPromptsLeaveTypedPointsToTheSession) {
  // Corners typed at prompts that list options are points, not bad options.
  const CommandAnswer cloud = run("REVISIONCLOUD", {"0,0", "@2,0", "C"});
  EXPECT_EQ(entity_as<Polyline>(created(cloud)).vertices.at(4), (Point3D{2, 0, 0}));
  const CommandAnswer wipeout = run("WIPEOUT", {"1,1", "@3,2"});
  EXPECT_EQ(describe(created(wipeout)), "Wipeout (1,1) (4,1) (4,3) (1,3)");
  const CommandAnswer polygon = run("WIPEOUT", {"P", "0,0", "2,0", "2,2", "0,2", "C"});
  EXPECT_EQ(describe(created(polygon)), "Wipeout (0,0) (2,0) (2,2) (0,2)");
}

TEST_F(DrawCommands, PromptsAndPreviews) {
  begin("WIPEOUT");
  EXPECT_EQ(prompt_now(), "指定第一个角点或 [多边形(P)/边框(F)]（当前=矩形 边框=关）:");
  feed("F");
  EXPECT_EQ(prompt_now(), "指定第一个角点或 [多边形(P)/边框(F)]（当前=矩形 边框=开）:");
  feed("P");
  EXPECT_EQ(prompt_now(), "指定多边形顶点:");
  feed("0,0");
  EXPECT_EQ(prompt_now(), "指定下一点或 [完成]（已 1 点）:");

  begin("REVISIONCLOUD");
  EXPECT_EQ(prompt_now(), "指定起点或 [矩形(R)/弧长(A)]:");
  feed("A");
  EXPECT_EQ(prompt_now(), "指定弧长 <0.500>:");
  feed("2");
  feed("0,0");
  EXPECT_EQ(prompt_now(), "指定下一点或 [完成]（已 1 点，弧长 2.000）:");

  begin("SPLINE");
  EXPECT_EQ(prompt_now(), "指定起点（3 阶样条）");
  feed("0,0");
  EXPECT_EQ(prompt_now(), "指定下一个控制点（已 1 个点，至少 4 个，双击完成）");
  EXPECT_EQ(move(1, 2).rubber_band->type, PreviewType::Spline);

  struct Preview {
    std::string command;
    std::vector<std::string> before;
    PreviewType type;
    std::vector<Point2D> points;
    bool closed;
  };
  const Preview previews[] = {
      {"RECTANGLE", {"0,0"}, PreviewType::Rectangle, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true},
      {"XLINE", {"1,1"}, PreviewType::XLine, {{1, 1}, {4, 3}}, false},
      {"RAY", {"1,1"}, PreviewType::XLine, {{1, 1}, {4, 3}}, false},
      {"ELLIPSE", {"0,0"}, PreviewType::Ellipse, {{0, 0}, {4, 3}}, false},
      {"ELLIPSE", {"0,0", "5,0"}, PreviewType::Ellipse, {{0, 0}, {5, 0}, {4, 3}}, false},
      {"POLYLINE", {"0,0", "1,0"}, PreviewType::Polyline, {{0, 0}, {1, 0}, {4, 3}}, false},
  };
  for (const Preview& p : previews) {
    SCOPED_TRACE(p.command);
    run(p.command, p.before);
    const auto band = move(4, 3).rubber_band;
    ASSERT_TRUE(band);
    EXPECT_EQ(band->type, p.type);
    EXPECT_EQ(band->points, p.points);
    EXPECT_EQ(band->closed, p.closed);
  }
}

TEST_F(DrawCommands, ATypedNumberAtTheAxisPromptIsADistanceTowardsTheCursor) {
  begin("ELLIPSE");
  feed("1,1");
  move(1, 9);
  feed("4");
  EXPECT_EQ(describe(created(feed("2"))), "Ellipse (1,1) axis (0,4) ratio 0.5 0..6.283185307179586");
}

TEST_F(DrawCommands, DivideAndMeasurePlaceTheirPoints) {
  struct Case {
    std::string name;
    EntityRecord curve;
    std::string command;
    std::string value;
    std::vector<Point2D> points;
  };
  Polyline bulged = make::polyline({{0, 0, 0}, {2, 0, 0}}, false);
  bulged.bulges = {-1};  // a clockwise half circle above the chord
  const Case cases[] = {
      {"circle into 4", make::circle({0, 0, 0}, 2), "DIVIDE", "4", {{0, 2}, {-2, 0}, {0, -2}, {2, 0}}},
      {"line by 3", make::line({0, 0, 0}, {10, 0, 0}), "MEASURE", "3", {{3, 0}, {6, 0}, {9, 0}}},
      {"line into 4", make::line({0, 0, 0}, {8, 0, 0}), "DIVIDE", "4", {{2, 0}, {4, 0}, {6, 0}}},
      {"halves round away from zero", make::line({0, 0, 0}, {9, 0, 0}), "DIVIDE", "2.5", {{3, 0}, {6, 0}}},
      {"arc from its start angle", make::arc({0, 0, 0}, 1, 0, kPi), "DIVIDE", "2", {{0, 1}}},
      {"closed polyline", make::polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true), "DIVIDE", "4",
       {{4, 0}, {4, 4}, {0, 4}}},
      {"along a bulge's arc", bulged, "DIVIDE", "2", {{1, 1}}},
      {"spline along its control polygon", make::spline({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, 3), "MEASURE",
       "3", {{1, 2}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing.clear();
    const EntityId curve = drawing.doc().add_entity(c.curve);
    begin(c.command + " " + curve.to_string());
    EXPECT_EQ(prompt_now(), c.command == "DIVIDE" ? "输入线段数目:" : "指定分段长度:");
    const CommandAnswer last = feed(c.value);
    const auto* result = result_of(last);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->outcome.kind, StepOutcome::Kind::Created) << result->outcome.message;
    EXPECT_EQ(session.active_command(), nullptr);
    std::vector<Point2D> placed;
    for (const EntityRecord* e : drawing.doc().ordered_entities())
      if (const auto* p = entity_if<PointEntity>(*e)) placed.push_back({p->location.x, p->location.y});
    ASSERT_EQ(placed.size(), c.points.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].x, c.points[i].x, 1e-9) << i;
      EXPECT_NEAR(placed[i].y, c.points[i].y, 1e-9) << i;
    }
    // The step answers the last point placed.
    EXPECT_EQ(describe(created(last)), fmt::format("Point ({},{})", placed.back().x, placed.back().y));
  }
}

TEST_F(DrawCommands, DividePicksTheNearestCurve) {
  drawing.doc().add_entity(make::line({0, 0, 0}, {100, 0, 0}));
  drawing.doc().add_entity(make::line({0, 2, 0}, {10, 2, 0}));
  drawing.doc().add_entity(make::point({5, 1, 0}));  // not a curve
  drawing.doc().add_entity(make::ellipse({5, 1, 0}, {3, 0, 0}, 0.5));
  begin("DIVIDE");
  EXPECT_EQ(prompt_now(), "选择要DIVIDE的对象:");
  // Both lines lie 1 from (5,1), the ellipse 1.5; of the tied lines the one
  // drawn on top, the short one.
  EXPECT_EQ(result_of(feed("click:5,1"))->outcome.kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(prompt_now(), "输入线段数目:");
  feed("2");
  const auto points = entities_of_type(drawing.doc(), "POINT");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(entity_as<PointEntity>(*drawing.doc().get_entity(points[1])).location, (Point3D{5, 2, 0}));

  // Just within PICKBOX (3 pixels, a unit each) of the long line's end, and just beyond.
  begin("MEASURE");
  EXPECT_EQ(result_of(feed("click:102,-2"))->outcome.kind, StepOutcome::Kind::Continue);
  begin("MEASURE");
  EXPECT_EQ(result_of(feed("click:103.01,0"))->outcome.kind, StepOutcome::Kind::Notice);
}

TEST_F(DrawCommands, DivideAndMeasureRefusals) {
  const EntityId line = drawing.doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId dot = drawing.doc().add_entity(make::line({3, 3, 0}, {3, 3, 0}));
  const EntityId ellipse = drawing.doc().add_entity(make::ellipse({0, 0, 0}, {3, 0, 0}, 0.5));
  const std::string missing = "0f8fad5b-d9cb-469f-a165-70867728950e";
  struct Case {
    std::string start;
    std::string value;
    std::string message;
  };
  const Case cases[] = {
      {"DIVIDE " + line.to_string(), "1", "DIVIDE 段数至少为 2"},
      {"DIVIDE " + line.to_string(), "1.49", "DIVIDE 段数至少为 2"},
      {"DIVIDE sel:" + dot.to_string(), "3", "曲线长度为零"},
      {"MEASURE " + line.to_string(), "20", "间距大于曲线长度"},
      {"MEASURE " + line.to_string(), "0", "MEASURE 间距必须为正"},
      {"MEASURE " + line.to_string(), "-1", "MEASURE 间距必须为正"},
      {"DIVIDE " + ellipse.to_string(), "3", "不支持的对象类型"},
      {"DIVIDE junk;" + missing + "," + line.to_string(), "3", "实体不存在: " + missing},
      // More points than one page can hold at once.
      {"MEASURE " + line.to_string(), "1e-9", "点数过多（最多 100000 个）"},
      {"DIVIDE " + line.to_string(), "100002", "点数过多（最多 100000 个）"},
      {"DIVIDE " + line.to_string(), "1e300", "点数过多（最多 100000 个）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " " + c.value);
    begin(c.start);
    const std::size_t count = entity_count();
    const CommandAnswer answer = feed(c.value);
    const auto* result = result_of(answer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->outcome.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(result->outcome.message, c.message);
    EXPECT_EQ(entity_count(), count);
    ASSERT_NE(session.active_command(), nullptr);
  }
  // The most it places.
  begin("DIVIDE " + line.to_string());
  EXPECT_EQ(result_of(feed("100001"))->outcome.kind, StepOutcome::Kind::Created);
  EXPECT_EQ(entities_of_type(drawing.doc(), "POINT").size(), 100000u);
}

TEST_F(DrawCommands, EveryStepUndoesAndRedraws) {
  const EntityId line = drawing.doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  struct Case {
    std::string command;
    std::vector<std::string> inputs;
    std::size_t added;
  };
  const Case cases[] = {
      {"POLYLINE", {"0,0", "1,1", "right"}, 1},
      {"RECTANGLE", {"0,0", "1,1"}, 1},
      {"POLYGON", {"0,0", "3"}, 1},
      {"ELLIPSE", {"0,0", "3,0", "1"}, 1},
      {"SPLINE", {"0,0", "1,1", "2,0", "3,1", "right"}, 1},
      {"XLINE", {"0,0", "1,1"}, 1},
      {"RAY", {"0,0", "1,1"}, 1},
      {"DONUT", {"1", "2", "0,0"}, 2},
      {"REVISIONCLOUD", {"0,0", "1,0", "C"}, 1},
      {"WIPEOUT", {"0,0", "1,1"}, 1},
      {"SOLID", {"0,0", "1,0", "0,1", "1,1"}, 1},
      {"3DFACE", {"0,0", "1,0", "0,1", "1,1"}, 1},
      {"3DMESH", {"2", "2", "0,0", "1,0", "0,1", "1,1"}, 1},
      {"MULTILINE", {"0,0", "1,0", "right"}, 1},
      {"DIVIDE " + line.to_string(), {"5"}, 4},
      {"MEASURE " + line.to_string(), {"2.5"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::size_t before = entity_count();
    const std::size_t steps = drawing.history().undo_stack().size();
    begin(c.command);
    for (std::size_t i = 0; i + 1 < c.inputs.size(); ++i) feed(c.inputs[i]);
    drawing.take_display_changes();
    const auto version = drawing.data_version();
    feed(c.inputs.back());
    ASSERT_EQ(entity_count(), before + c.added);
    // One undo step, and every entity added in the next delta.
    EXPECT_EQ(drawing.history().undo_stack().size(), steps + 1);
    EXPECT_EQ(drawing.data_version(), version + 1);
    EXPECT_EQ(drawing.dirty().size(), c.added);
    drawing.undo();
    EXPECT_EQ(entity_count(), before);
    drawing.redo();
    EXPECT_EQ(entity_count(), before + c.added);
    session.cancel_command();
  }
}

TEST_F(DrawCommands, EntitiesTakeTheCurrentProperties) {
  const LayerId walls = Uuid::random_v4();
  drawing.doc().change_layers().put(Layer{walls, "Walls"});
  drawing.doc().change_sysvars().set_text("CLAYER", "Walls");
  drawing.doc().change_sysvars().set_text("CECOLOR", "ACI:1");
  const EntityId line = drawing.doc().add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
      {"POLYLINE", {"0,0", "1,1", "right"}},
      {"ELLIPSE", {"0,0", "3,0", "1"}},
      {"DONUT", {"1", "2", "0,0", "C"}},
      {"WIPEOUT", {"0,0", "1,1"}},
      {"3DMESH", {"2", "2", "0,0", "1,0", "0,1", "1,1"}},
      {"MULTILINE", {"0,0", "1,0", "right"}},
      {"DIVIDE " + line.to_string(), {"3"}},
  };
  for (const auto& [command, inputs] : runs) run(command, inputs);
  std::size_t checked = 0;
  for (const EntityRecord* e : drawing.doc().ordered_entities()) {
    if (props(*e).id == line) continue;
    EXPECT_EQ(props(*e).layer, walls) << describe(*e);
    EXPECT_EQ(props(*e).color, Color::aci(1)) << describe(*e);
    ++checked;
  }
  EXPECT_EQ(checked, 9u);
}

TEST_F(DrawCommands, PromptsAlongTheWay) {
  struct Case {
    std::string command;
    std::vector<std::string> inputs;
    std::string prompt;
  };
  const Case cases[] = {
      {"SOLID", {}, "指定第一个点:"},
      {"SOLID", {"0,0", "1,0"}, "指定第三个点:"},
      {"SOLID", {"0,0", "1,0", "1,1"}, "指定第四个点或 [完成(三角形)]:"},
      {"3DFACE", {"0,0"}, "指定第二个点:"},
      {"3DFACE", {"0,0", "1,0", "1,1"}, "指定第四个点或 <结束>:"},
      {"3DMESH", {}, "输入 M 方向数量:"},
      {"3DMESH", {"3"}, "输入 N 方向数量:"},
      {"3DMESH", {"3", "4", "0,0"}, "指定顶点 2 / 12:"},
      {"MULTILINE", {}, "指定多线起点"},
      {"MULTILINE", {"0,0"}, "指定多线下一点或 [右键完成]"},
      {"MULTILINE", {"0,0", "right"}, "指定多线下一点或 [右键完成]"},  // one point is not enough
      {"DONUT", {}, "指定圆环内径:"},
      {"DONUT", {"1"}, "指定圆环外径:"},
      {"MEASURE", {}, "选择要MEASURE的对象:"},
      {"RECTANGLE", {"0,0"}, "指定对角点"},
      {"XLINE", {"0,0"}, "指定方向点"},
      {"RAY", {"0,0"}, "指定通过点"},
      {"ELLIPSE", {"0,0"}, "指定主轴端点"},
      {"ELLIPSE", {"0,0", "1,0"}, "指定另一轴半径或键入数值"},
      {"REVISIONCLOUD", {"R"}, "指定矩形第一个角点:"},
      {"REVISIONCLOUD", {"R", "0,0"}, "指定对角点:"},
      {"WIPEOUT", {"0,0"}, "指定对角点:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + fmt::format("{}", fmt::join(c.inputs, " | ")));
    run(c.command, c.inputs);
    EXPECT_EQ(prompt_now(), c.prompt);
  }
}
