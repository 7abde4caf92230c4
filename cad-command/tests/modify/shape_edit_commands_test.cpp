// BREAK, JOIN, PEDIT, SPLINEDIT and LENGTHEN through the session: their
// prompts and messages word for word, each state and keyword, refusals that
// keep the command waiting, and undo putting each drawing back.
#include <cmath>

#include "cad/core/entity_factory.h"
#include "modify/pedit_command.h"
#include "../session_fixture.h"

using namespace cad;
using namespace cad::testing;

namespace {

// Fixture for the shape-editing commands, with helpers to add polylines and degree-3 splines, read
// the prompt's options and put an entity on a locked layer.
class ShapeEditCommands : public EditCommandTest {
 protected:
  EntityId polyline(std::vector<Point3D> points, bool closed = false) {
    return add(make::polyline(std::move(points), closed));
  }
  EntityId spline(std::vector<Point3D> points) {
    Spline s;
    s.control_points = std::move(points);
    s.degree = 3;
    return add(std::move(s));
  }
  // Empty when no prompt is shown, so tests can compare it without checking first.
  std::vector<std::string> options() const {
    const auto shown = current_prompt();
    return shown ? shown->options : std::vector<std::string>{};
  }
  // Dereferences without a check: the id must still be in the document.
  const EntityRecord& entity(const EntityId& id) { return *drawing.doc().get_entity(id); }
  // Adds a new locked layer "Held" and replaces the entity with a copy on that layer, so commands
  // that skip locked layers leave it alone.
  void lock(const EntityId& id) {
    Layer layer;
    layer.id = Uuid::random_v4();
    layer.name = "Held";
    layer.locked = true;
    drawing.doc().change_layers().add(layer);
    EntityRecord held = entity(id);
    props(held).layer = layer.id;
    drawing.doc().replace_entity(id, std::move(held));
  }
};

}  // namespace

// --- BREAK -----------------------------------------------------------------------

TEST_F(ShapeEditCommands, BreakAtOnePointReplacesTheEntityByTwoPieces) {
  // The click at (5,5) is 5 units off the line. (3,1.5) picks it, (4,1) is off the line and
  // ignored, and (4,0) splits it into 0–4 and 4–10.
  line(0, 0, 10, 0);
  const auto before = snapshot();
  begin("BREAK");
  EXPECT_EQ(prompt(), "选择对象: ");
  EXPECT_EQ(kind(click(5, 5)), StepOutcome::Kind::Notice) << "nothing within PICKBOX pixels";
  click(3, 1.5);
  EXPECT_EQ(prompt(), "指定打断点 或 [第一点(F)]: ");
  EXPECT_EQ(options(), std::vector<std::string>{"第一点"});
  const CommandAnswer off = click(4, 1);
  EXPECT_EQ(kind(off), StepOutcome::Kind::Ignored) << "a point off the line: the command waits";
  EXPECT_EQ(prompt(), "指定打断点 或 [第一点(F)]: ");
  EXPECT_EQ(status(click(4, 0)), CommandStatus::Completed);
  const auto lines = all_of<Line>();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].end, (Point3D{4, 0, 0}));
  EXPECT_EQ(lines[1].start, (Point3D{4, 0, 0}));
  // Undo restores the single original line.
  undo_everything();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ShapeEditCommands, BreakBetweenTwoPointsByKeywordOrOption) {
  // F, f and the option text all switch to two-point breaking; "BR" is an alias. Breaking from 2
  // to 6 leaves 0–2 and 6–10, and the original id is gone.
  for (const std::string keyword : {"F", "f", "第一点"}) {
    SCOPED_TRACE(keyword);
    const EntityId id = line(0, 0, 10, 0);
    begin("BR");
    click(5, 0);
    type(keyword);
    EXPECT_EQ(prompt(), "指定第一点: ");
    click(2, 0);
    EXPECT_EQ(prompt(), "指定第二点 或 [@第一点]: ");
    EXPECT_EQ(options(), std::vector<std::string>{"@第一点"});
    EXPECT_EQ(kind(click(6, 3)), StepOutcome::Kind::Ignored);
    EXPECT_EQ(status(click(6, 0)), CommandStatus::Completed);
    const auto lines = all_of<Line>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].end, (Point3D{2, 0, 0}));
    EXPECT_EQ(lines[1].start, (Point3D{6, 0, 0}));
    EXPECT_EQ(drawing.doc().get_entity(id), nullptr);
    // Removing the pieces empties the drawing for the next keyword.
    for (const Line& l : lines) drawing.doc().remove_entity(l.props.id);
  }
}

TEST_F(ShapeEditCommands, BreakAtTheFirstPointAlone) {
  for (const std::string keyword : {"@", "@第一点"}) {
    // The arc has radius 10 over the upper half. The pick at (0,11) is 1 unit from its top, and
    // the first point is (0,10). "@" or "@第一点" then breaks there alone and gives two arcs.
    add(make::arc({0, 0, 0}, 10, 0, M_PI));
    begin("BREAK");
    click(0, 11);
    type("F");
    click(0, 10);
    EXPECT_EQ(status(type(keyword)), CommandStatus::Completed) << keyword;
    ASSERT_EQ(all_of<Arc>().size(), 2u);
    for (const Arc& a : all_of<Arc>()) drawing.doc().remove_entity(a.props.id);
  }
}

// A circle ignores a one-point break. Breaking between (5,0) and (0,5) leaves one arc in place of
// the circle.
TEST_F(ShapeEditCommands, BreakOfACircleNeedsTwoPointsAndRightClickCancels) {
  add(make::circle({0, 0, 0}, 5));
  begin("BREAK");
  click(5, 0);
  EXPECT_EQ(kind(click(0, 5)), StepOutcome::Kind::Ignored) << "a circle is not broken at one point";
  type("F");
  click(5, 0);
  EXPECT_EQ(status(click(0, 5)), CommandStatus::Completed);
  ASSERT_EQ(all_of<Arc>().size(), 1u);

  begin("BREAK");
  click(0, -5);
  // A right click during BREAK cancels it, and cancel_command leaves no active command; neither
  // run changes the drawing.
  EXPECT_EQ(status(session.right_click(0, 0)), CommandStatus::Cancelled);
  begin("BREAK");
  session.cancel_command();
  EXPECT_TRUE(std::holds_alternative<StatusAnswer>(session.command_state())) << "no command left";
  EXPECT_EQ(all_of<Arc>().size(), 1u);
}

// --- JOIN ------------------------------------------------------------------------

TEST_F(ShapeEditCommands, JoinPicksThenJoinsOnRightClickOrEnter) {
  // The two lines share the point (10,0), so they can be joined into one polyline of three
  // vertices.
  line(0, 0, 10, 0);
  line(10, 0, 10, 10);
  const auto before = snapshot();
  begin("JOIN");
  EXPECT_EQ(prompt(), "选择要合并的对象 (点击选择, 右键/Enter 完成): ");
  click(5, 1);
  // A second pick of the same line leaves the count at 1.
  click(5, 1);
  EXPECT_EQ(prompt(), "JOIN: 已选 1 个（继续点击添加，右键/Enter 合并）: ") << "a second pick of the same entity";
  click(11, 5);
  EXPECT_EQ(prompt(), "JOIN: 已选 2 个（继续点击添加，右键/Enter 合并）: ");
  const CommandAnswer done = session.right_click(0, 0);
  EXPECT_EQ(kind(done), StepOutcome::Kind::Notice);
  EXPECT_EQ(message(done), "JOIN: 合并成功，2 个对象合并为 1 条多段线");
  EXPECT_EQ(status(done), CommandStatus::Completed);
  ASSERT_EQ(all_of<Polyline>().size(), 1u);
  EXPECT_EQ(all_of<Polyline>()[0].vertices.size(), 3u);
  EXPECT_TRUE(all_of<Line>().empty());
  undo_everything();
  EXPECT_EQ(snapshot(), before);

  // "J" is an alias; the window catches both lines and the command is left waiting for
  // confirmation.
  begin("J");
  EXPECT_TRUE(session.window_select(-1, -1, 11, 11, false));
  EXPECT_EQ(prompt(), "JOIN: 已选 2 个（继续点击添加，右键/Enter 合并）: ");
  EXPECT_EQ(message(type("")), "JOIN: 合并成功，2 个对象合并为 1 条多段线");
}

// Fewer than two picks, or picks whose ends do not meet (10 against 20), each end the command as
// Completed with a message and leave the lines as they are.
TEST_F(ShapeEditCommands, JoinTellsWhyNothingWasJoined) {
  line(0, 0, 10, 0);
  line(20, 0, 30, 0);
  begin("JOIN");
  click(5, 0);
  const CommandAnswer one = session.right_click(0, 0);
  EXPECT_EQ(message(one), "JOIN: 至少选择 2 个对象才能合并");
  EXPECT_EQ(status(one), CommandStatus::Completed);
  begin("JOIN");
  click(5, 0);
  click(25, 0);
  const CommandAnswer apart = type("");
  EXPECT_EQ(message(apart), "JOIN: 无可合并的对象（端点不相连）");
  EXPECT_EQ(status(apart), CommandStatus::Completed);
  EXPECT_EQ(all_of<Line>().size(), 2u);
}

// --- PEDIT -----------------------------------------------------------------------

TEST_F(ShapeEditCommands, PeditModesApplyToEachPick) {
  // The vertex (5,0) is collinear with its neighbours, which matters for the simplify step below.
  const EntityId p = polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}});
  const auto before = snapshot();
  begin("PEDIT");
  // The bracketed letter in the prompt is the current mode, C at the start.
  EXPECT_EQ(prompt(), "PEDIT [C]: 选择多段线；选项 [闭合(C)/打开(O)/合并(J)/宽度(W)/简化(S)/退出(X)]: ");
  struct Mode {
    std::string typed, notice, letter;
  };
  // Letters, whole words and padded text all switch the mode; after the loop the mode is C.
  for (const Mode& m : std::vector<Mode>{{"o", "PEDIT: 点击多段线以打开", "O"},
                                         {"OPEN", "PEDIT: 点击多段线以打开", "O"},
                                         {"j", "PEDIT: 点击多段线以合并相邻段", "J"},
                                         {"JOIN", "PEDIT: 点击多段线以合并相邻段", "J"},
                                         {"s", "PEDIT: 点击多段线以简化", "S"},
                                         {" c ", "PEDIT: 点击多段线以闭合", "C"}}) {
    const CommandAnswer answer = type(m.typed);
    EXPECT_EQ(kind(answer), StepOutcome::Kind::Notice) << m.typed;
    EXPECT_EQ(message(answer), m.notice) << m.typed;
    EXPECT_EQ(prompt().substr(0, 9), "PEDIT [" + m.letter + "]") << m.typed;
  }
  // (10,2) is 2 units from the last leg, so the pick takes p and closes it.
  click(10, 2);
  EXPECT_TRUE(entity_as<Polyline>(entity(p)).closed);
  type("S");
  click(10, 2);
  // Simplify drops the collinear (5,0), leaving 3 vertices.
  EXPECT_EQ(entity_as<Polyline>(entity(p)).vertices.size(), 3u) << "(5,0) removed";
  type("O");
  click(10, 2);
  EXPECT_FALSE(entity_as<Polyline>(entity(p)).closed);
  EXPECT_EQ(status(type("X")), CommandStatus::Completed);
  // Undo reverts close, simplify and open alike.
  undo_everything();
  EXPECT_EQ(snapshot(), before);

  // A right click or "exit" completes PEDIT; cancel_command leaves no command behind.
  begin("PEDIT");
  EXPECT_EQ(status(session.right_click(0, 0)), CommandStatus::Completed);
  begin("PEDIT");
  EXPECT_EQ(status(type("exit")), CommandStatus::Completed);
  begin("PEDIT");
  session.cancel_command();
  EXPECT_TRUE(std::holds_alternative<StatusAnswer>(session.command_state())) << "no command left";
}

// A plain Line picked in join mode is replaced by a two-vertex polyline.
TEST_F(ShapeEditCommands, PeditJoinMakesAPickedLineAPolyline) {
  line(0, 0, 10, 0);
  begin("PEDIT");
  type("J");
  click(5, 0);
  EXPECT_TRUE(all_of<Line>().empty());
  ASSERT_EQ(all_of<Polyline>().size(), 1u);
  EXPECT_EQ(all_of<Polyline>()[0].vertices.size(), 2u);
}

// W asks for a width and keeps asking after refused input. Once "0.25" is taken, the mode becomes
// W and a pick sets the start and end width of every vertex.
TEST_F(ShapeEditCommands, PeditWidthWaitsForANumberThenAppliesToPicks) {
  const EntityId p = polyline({{0, 0, 0}, {10, 0, 0}});
  begin("PEDIT");
  EXPECT_EQ(kind(type("W")), StepOutcome::Kind::Continue);
  EXPECT_EQ(prompt(), "指定统一线宽:");
  const CommandAnswer words = type("wide");
  EXPECT_EQ(kind(words), StepOutcome::Kind::Failed);
  EXPECT_EQ(message(words), "请输入线宽数值");
  EXPECT_EQ(message(type("-1")), "线宽不能为负");
  EXPECT_EQ(prompt(), "指定统一线宽:");
  const CommandAnswer set = type("0.25");
  EXPECT_EQ(message(set), "PEDIT: 宽度=0.2500，点击多段线应用") << "four decimals, not four digits";
  EXPECT_EQ(prompt().substr(0, 9), "PEDIT [W]");
  click(5, 0);
  const Polyline& widened = entity_as<Polyline>(entity(p));
  ASSERT_EQ(widened.vertex_widths.size(), 2u);
  for (const PolylineVertex& v : widened.vertex_widths) {
    EXPECT_EQ(v.start_width, 0.25);
    EXPECT_EQ(v.end_width, 0.25);
  }
}

// Picking in W mode before any width is given is refused: the polyline is untouched and the width
// prompt returns.
TEST_F(ShapeEditCommands, PeditWidthWithoutAWidthAsksForOne) {
  const EntityId p = polyline({{0, 0, 0}, {10, 0, 0}});
  begin("PEDIT");
  type("W");
  const CommandAnswer pick = click(5, 0);
  EXPECT_EQ(message(pick), "PEDIT: 请先输入线宽");
  EXPECT_TRUE(entity_as<Polyline>(entity(p)).vertex_widths.empty());
  EXPECT_EQ(prompt(), "指定统一线宽:");
}

// With a preselection, the width is applied as soon as it is typed, to every picked polyline not
// on a locked layer.
TEST_F(ShapeEditCommands, PeditPreselectionTakesTheWidthAtOnce) {
  const EntityId a = polyline({{0, 0, 0}, {10, 0, 0}}), b = polyline({{0, 5, 0}, {10, 5, 0}});
  const EntityId c = polyline({{0, 9, 0}, {10, 9, 0}});
  lock(c);
  selection.ids = {a, b, c};
  begin("PEDIT");
  type("W");
  const CommandAnswer applied = type("1.5");
  EXPECT_EQ(message(applied), "PEDIT Width=1.5000 已应用到 2 条多段线");
  EXPECT_EQ(entity_as<Polyline>(entity(b)).vertex_widths.size(), 2u);
  EXPECT_TRUE(entity_as<Polyline>(entity(c)).vertex_widths.empty()) << "a locked layer is left alone";
  // In close mode, picking the locked c still leaves it open.
  type("C");
  click(5, 9);
  EXPECT_FALSE(entity_as<Polyline>(entity(c)).closed);
}

// --- SPLINEDIT ---------------------------------------------------------------------

TEST_F(ShapeEditCommands, SplineditPicksASplineThenMovesAControlPoint) {
  // The spline has five control points; the nearest to (50,0) is (40,0), exactly 10 away.
  const EntityId s = spline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}, {40, 0, 0}});
  const auto before = snapshot();
  begin("SPLINEDIT");
  EXPECT_EQ(prompt(), "选择样条曲线: ");
  const CommandAnswer miss = click(50.1, 0);
  EXPECT_EQ(message(miss), "未找到样条曲线，请重试") << "10.1 from the nearest control point";
  const CommandAnswer hit = click(50, 0);
  EXPECT_EQ(message(hit), "已选择样条曲线，请选择要移动的控制点");
  EXPECT_EQ(prompt(), "选择控制点或选项 [添加(A)/删除(D)/阶数(O)/闭合(C)/拟合(F)/退出(X)]: ");
  EXPECT_EQ(options(), (std::vector<std::string>{"添加(A)", "删除(D)", "阶数(O)", "闭合(C)", "拟合(F)", "退出(X)"}));
  // (20,8) is 8 from control point 2 at (20,0) and is taken, while (20,8.1) misses. Indices count
  // from zero.
  EXPECT_EQ(message(click(20, 8.1)), "未找到控制点，请重试");
  EXPECT_EQ(message(click(20, 8)), "已选择控制点 2，请指定新位置");
  EXPECT_EQ(prompt(), "指定控制点的新位置: ");
  EXPECT_EQ(message(click(20, -5)), "控制点 2 已移动");
  EXPECT_EQ(entity_as<Spline>(entity(s)).control_points[2], (Point3D{20, -5, 0}));
  EXPECT_EQ(prompt(), "选择控制点或选项 [添加(A)/删除(D)/阶数(O)/闭合(C)/拟合(F)/退出(X)]: ");
  // X completes; undo restores the moved point.
  EXPECT_EQ(status(type("X")), CommandStatus::Completed);
  undo_everything();
  EXPECT_EQ(snapshot(), before);
}

// Four control points at degree 3 is the minimum (degree + 1), so deleting one is refused; "SPE"
// is an alias.
TEST_F(ShapeEditCommands, SplineditAddsDeletesAndRegrades) {
  const EntityId s = spline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}});
  begin("SPE");
  click(0, 0);
  EXPECT_EQ(message(type("D")), "请先选择要删除的控制点");
  click(10, 10);
  EXPECT_EQ(message(type("D")), "无法删除：至少需要 4 个控制点（当前阶数 3）");
  // The inserted point (15,6) lands at index 2, between (10,10) and (20,0). With five points at
  // degree 3, the nine clamped knots get one interior knot at 0.5.
  EXPECT_EQ(message(type("添加(A)")), "添加控制点模式（请指定位置）") << "the option as the page sends it";
  EXPECT_EQ(prompt(), "指定控制点的新位置: ");
  click(15, 6);
  Spline now = entity_as<Spline>(entity(s));
  ASSERT_EQ(now.control_points.size(), 5u);
  EXPECT_EQ(now.control_points[2], (Point3D{15, 6, 0})) << "between the two points whose leg is nearest";
  EXPECT_EQ(now.knots, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));

  // Picking the new point and deleting it brings back four points and eight knots with no interior
  // knot.
  click(15, 6);
  EXPECT_EQ(message(type("D")), "控制点已删除");
  now = entity_as<Spline>(entity(s));
  EXPECT_EQ(now.control_points.size(), 4u);
  EXPECT_EQ(now.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));

  // The degree must be 2 to 6 and needs at least degree + 1 points, so O7, a bare O and O4 are
  // refused. o2 works in lower case and gives seven knots with an interior 0.5.
  EXPECT_EQ(message(type("O7")), "请输入阶数 O<2-6>，例如 O3");
  EXPECT_EQ(message(type("O")), "请输入阶数 O<2-6>，例如 O3");
  EXPECT_EQ(message(type("O4")), "控制点数量不足：阶数 4 需要至少 5 个控制点（当前 4 个）");
  EXPECT_EQ(kind(type("o2")), StepOutcome::Kind::Continue);
  now = entity_as<Spline>(entity(s));
  EXPECT_EQ(now.degree, 2u);
  EXPECT_EQ(now.knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
}

// Every spelling of each listed option is refused as Failed with its message, and the drawing
// stays as it was.
TEST_F(ShapeEditCommands, SplineditRefusesWhatItDoesNotOffer) {
  const EntityId s = spline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}});
  const auto before = snapshot();
  begin("SPLINEDIT");
  click(0, 0);
  const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
      {{"C", "close", "闭合", "闭合(C)"}, "SPLINEDIT Close: 尚未实现（样条闭合）"},
      {{"F", "Fit", "拟合"}, "SPLINEDIT Fit: 尚未实现（拟合点数据）"},
      {{"J", "JOIN", "合并"}, "SPLINEDIT Join: 尚未实现"},
      {{"P", "convert", "转换为多段线"}, "SPLINEDIT Convert to polyline: 尚未实现"},
      {{"R", "REVERSE", "反转"}, "SPLINEDIT Reverse: 尚未实现"},
      {{"U", "undo", "放弃"}, "SPLINEDIT Undo: 尚未实现（请用全局 UNDO）"},
      {{"K", "KNOT", "节点"}, "SPLINEDIT Knot: 尚未实现"},
      {{"T", "TANGENT", "切向"}, "SPLINEDIT Tangent: 尚未实现"},
      {{"W", "WEIGHT", "权值"}, "SPLINEDIT Weight: 尚未实现"},
      {{"E", "edit vertex", "编辑顶点"}, "SPLINEDIT Edit vertex: 尚未实现（请点选控制点移动）"},
      {{"Q"}, "SPLINEDIT: 未知选项 'Q'. 可用: A/D/O/X；未实现: C/F/J/P/R… 见 SPLINEDITMATRIX"},
  };
  for (const auto& [words, refusal] : refusals)
    for (const std::string& word : words) {
      const CommandAnswer answer = type(word);
      EXPECT_EQ(kind(answer), StepOutcome::Kind::Failed) << word;
      EXPECT_EQ(message(answer), refusal) << word;
    }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(entity_as<Spline>(entity(s)).control_points.size(), 4u);
}

// If the picked spline is removed from the document while the command waits, the next click
// answers "Entity not found".
TEST_F(ShapeEditCommands, SplineditAnswersWhenItsSplineIsGone) {
  const EntityId s = spline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, 10, 0}});
  begin("SPLINEDIT");
  click(0, 0);
  drawing.doc().remove_entity(s);
  EXPECT_EQ(message(click(0, 0)), "Entity not found");
}

// --- LENGTHEN ----------------------------------------------------------------------

TEST_F(ShapeEditCommands, LengthenAddsTenAtTheEndPerPick) {
  // Each pick adds 10 at the end and leaves the start in place: two picks take the end from 10 to
  // 30.
  const EntityId id = line(0, 0, 10, 0);
  begin("LENGTHEN");
  EXPECT_EQ(prompt(), "选择要拉长的对象 (点击选择, 右键完成): ");
  click(5, 1);
  click(5, 1);
  EXPECT_EQ(entity_as<Line>(entity(id)).end, (Point3D{30, 0, 0}));
  EXPECT_EQ(entity_as<Line>(entity(id)).start, (Point3D{0, 0, 0}));
  // A click on empty space is a Notice; a right click completes, and undo brings back the 10-unit
  // line.
  EXPECT_EQ(kind(click(100, 100)), StepOutcome::Kind::Notice);
  EXPECT_EQ(status(session.right_click(0, 0)), CommandStatus::Completed);
  undo_everything();
  EXPECT_EQ(entity_as<Line>(entity(id)).end, (Point3D{10, 0, 0}));
}
