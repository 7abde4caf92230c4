// LIST, AREA, MEASUREGEOM, GROUP and HATCHEDIT through the session: their
// reports, their refusals, and that only GROUP and HATCHEDIT change the
// drawing (one undo step each change).
#include <gtest/gtest.h>

#include <numbers>

#include "../session_fixture.h"
#include "cad/core/entity_factory.h"

namespace cad::testing {
namespace inquiry_commands_test {

// Returns a CommandResult's outcome message or a StatusAnswer's message. A StatusAnswer without a
// message, or any other kind of answer, gives an empty string.
std::string message_of(const CommandAnswer& answer) {
  if (const auto* result = std::get_if<CommandResult>(&answer)) return result->outcome.message;
  if (const auto* status = std::get_if<StatusAnswer>(&answer)) return status->message.value_or("");
  return {};
}

class InquiryTest : public SessionTest {
 protected:
  // Entities go straight into the document, so setup adds no undo step, as the zero count in the
  // LIST test confirms.
  EntityId add(EntityRecord e) { return drawing.doc().add_entity(std::move(e)); }
  // Types each text in order after beginning the command. It returns the answer to the last text,
  // or to begin when the list is empty.
  CommandAnswer run(const std::string& command, const std::vector<std::string>& texts) {
    CommandAnswer last = begin(command);
    for (const std::string& text : texts) last = type(text);
    return last;
  }
  std::size_t undo_steps() { return drawing.history().undo_stack().size(); }
};

TEST_F(InquiryTest, ListLineAndArc) {
  const EntityId line = add(make::line({0, 0, 0}, {3, 4, 0}));
  begin("LIST");
  // Enter with nothing picked reports no selection, yet LIST stays active, as the following click
  // shows.
  EXPECT_EQ(message_of(type("")), "LIST: 未选择对象");
  // (1.5,2) is the midpoint of the line from (0,0) to (3,4), so it picks the line, whose length is
  // 5.
  click(1.5, 2);
  const std::string report = message_of(type(""));
  EXPECT_EQ(report, "LIST " + line.to_string() +
                        "\n  类型: Line\n  图层: 0\n  颜色: ByLayer\n  线型: ByLayer"
                        "\n  起点: (0.0000,0.0000)  终点: (3.0000,4.0000)\n  长度: 5.0000"
                        "\n  包围盒: (0.0000,0.0000)-(3.0000,4.0000)");
  Arc arc = make::arc({0, 0, 0}, 2, 0, std::numbers::pi / 2);
  const EntityId arc_id = add(arc);
  // Ids selected before begin are listed without any pick. The line comes second, after a blank
  // line and a separator.
  selection.ids = {arc_id, line};
  begin("LIST");
  const std::string both = message_of(type(""));
  EXPECT_NE(both.find("  起始角: 0.00°  终止角: 90.00°"), std::string::npos) << both;
  EXPECT_NE(both.find("\n\n---\nLIST " + line.to_string()), std::string::npos) << "entries apart";
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(InquiryTest, ListShowsATextAsItDraws) {
  // Font and colour codes are dropped. \~ becomes a non-breaking space, the stacked fraction
  // becomes 1/2 and \P becomes a space.
  const EntityId text = add(make::text({0, 0, 0}, "{\\fSimSun;主卧室}\\~\\S1/2;\\P{\\C1;m²}", 2.5));
  selection.ids = {text};
  begin("LIST");
  const std::string report = message_of(type(""));
  EXPECT_NE(report.find("  内容: \"主卧室\u00A01/2 m²\"  高度: 2.5000"), std::string::npos) << report;
}

TEST_F(InquiryTest, ListEndsItsSelectionOnARightClickAsOnEnter) {
  const EntityId line = add(make::line({0, 0, 0}, {3, 4, 0}));
  begin("LIST");
  // A right-click answers like Enter; with nothing picked, LIST keeps asking.
  EXPECT_EQ(message_of(session.right_click(0, 0)), "LIST: 未选择对象");
  ASSERT_NE(session.active_command(), nullptr) << "nothing picked: LIST keeps asking";
  click(1.5, 2);
  const std::string report = message_of(session.right_click(1.5, 2));
  // rfind starting at position 0 checks that the report begins with the header.
  EXPECT_EQ(report.rfind("LIST " + line.to_string() + "\n  类型: Line", 0), 0u) << report;
  EXPECT_EQ(session.active_command(), nullptr);
}

TEST_F(InquiryTest, ListShowsADimensionsValueWithDimdecDecimals) {
  DimensionEntity radius = make::dimension(dimension::Radial{{0, 0, 0}, 10});
  radius.definition_point = radius.text_position = {15, 5, 0};
  const EntityId id = add(radius);
  // DIMDEC 3 makes the radius 10 show with three decimals.
  drawing.doc().change_sysvars().set_int("DIMDEC", 3);
  selection.ids = {id};
  begin("LIST");
  const std::string report = message_of(type(""));
  EXPECT_NE(report.find("\n  标注类型: Radial  样式: Standard\n  标注文字: R10.000"), std::string::npos) << report;
}

TEST_F(InquiryTest, AreaSquareMinusCircle) {
  // The 2-by-2 square has area 4 and the circle of radius 1 has area π.
  add(make::polyline({{10, 10, 0}, {12, 10, 0}, {12, 12, 0}, {10, 12, 0}}, true));
  add(make::circle({50, 50, 0}, 1));
  begin("AREA");
  EXPECT_EQ(message_of(click(10, 11)), "本次 4.000000  累计 = 4.000000  (1 个对象)");
  EXPECT_EQ(message_of(type("S")), "AREA: 减模式");
  // In subtract mode, picking the circle's edge takes π away: 4 - 3.141593 = 0.858407 over two
  // picks.
  click(51, 50);
  EXPECT_EQ(message_of(click(200, 200)), "未命中可测面积对象");
  EXPECT_EQ(message_of(type("Q")), "未知选项");
  EXPECT_EQ(message_of(type("完成")), "AREA 完成: 累计 = 0.858407 (2 次)");
  EXPECT_EQ(session.active_command(), nullptr);
  // Finishing straight away reports a zero total and no pick count.
  EXPECT_EQ(message_of(run("AREA", {""})), "AREA 完成: 累计 = 0.000000");
}

TEST_F(InquiryTest, AreaObjectModeAndKindsWithoutArea) {
  add(make::line({0, 0, 0}, {10, 0, 0}));
  add(make::circle({50, 50, 0}, 2));
  begin("AREA");
  // A line has no area, and the refusal lists the kinds that have one.
  EXPECT_EQ(message_of(click(5, 0)), "AREA: 需圆/闭合多段线/填充/遮罩/椭圆");
  type("O");
  // Object mode reports the circle's area, 4π ≈ 12.566371, without adding it to the total, which
  // stays 0.
  EXPECT_EQ(message_of(click(52, 50)), "面积 = 12.566371");
  EXPECT_EQ(message_of(type("")), "AREA 完成: 累计 = 0.000000");
}

TEST_F(InquiryTest, AreaTakesTypedPointsAsPicks) {
  add(make::polyline({{10, 10, 0}, {12, 10, 0}, {12, 12, 0}, {10, 12, 0}}, true));
  add(make::line({0, 0, 0}, {10, 0, 0}));
  begin("AREA");
  EXPECT_EQ(message_of(type("10,11")), "本次 4.000000  累计 = 4.000000  (1 个对象)");
  EXPECT_EQ(message_of(type("5,0")), "AREA: 需圆/闭合多段线/填充/遮罩/椭圆");
  // The relative point is measured from (5,0), so it lands at (5,300) and hits nothing.
  EXPECT_EQ(message_of(type("@0,300")), "未命中可测面积对象") << "relative to the last typed point";
  EXPECT_EQ(message_of(type("Q")), "未知选项");
  EXPECT_EQ(message_of(type("")), "AREA 完成: 累计 = 4.000000 (1 次)");
}

TEST_F(InquiryTest, Measuregeom) {
  add(make::circle({50, 50, 0}, 2));
  add(make::arc({100, 0, 0}, 3, 0, 1));
  struct Case {
    std::vector<std::string> texts;
    std::string message;
  };
  // The distance case forms a 3-4-5 triangle whose angle is atan(4/3) ≈ 53.13°. The radius of a
  // circle comes with its diameter, an arc's without. Non-numeric text where a point is due gets
  // the generic hint.
  const Case cases[] = {
      {{"D", "0,0", "3,4"}, "距离 = 5.0000  ΔX=3.0000  ΔY=4.0000  角度=53.13°"},
      {{"N", "0,0", "1,0", "0,1"}, "角度 = 90.0000°"},
      {{"R", "52,50"}, "半径 = 2.0000  直径 = 4.0000"},
      {{"R", "103,0"}, "半径 = 3.0000"},
      {{"R", "500,500"}, "请选择圆或圆弧"},
      {{"A", "52,50"}, "面积 = 12.5664"},
      {{"A", "500,500"}, "无法计算面积（需封闭对象）"},
      {{"X"}, "未知选项"},
      {{"D", "hello"}, "请按提示操作"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of(run("MEASUREGEOM", c.texts)), c.message) << c.texts.back();
    // Each case is cancelled so the next run starts without a pending measurement.
    session.cancel_command();
  }
  begin("MEASUREGEOM");
  // A click before a measurement type is chosen is refused.
  EXPECT_EQ(message_of(click(0, 0)), "请先选择测量类型");
  EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(InquiryTest, GroupMakeListDeleteAndUndo) {
  const EntityId a = add(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId b = add(make::line({0, 20, 0}, {10, 20, 0}));
  EXPECT_EQ(message_of(run("GROUP", {"L"})), "GROUP: （无命名组）");
  begin("GROUP");
  EXPECT_EQ(message_of(click(5, 0)), "请先选择选项/组名");
  type("N");
  // An empty name is refused, and the next typed text is still taken as the name.
  EXPECT_EQ(message_of(type("")), "组名不能为空");
  type("G1");
  // Finishing before any object is picked is refused, and a miss or an unknown word does not end
  // the picking either.
  EXPECT_EQ(message_of(type("完成")), "请选择至少一个对象");
  EXPECT_EQ(message_of(click(500, 500)), "未命中对象");
  EXPECT_EQ(message_of(type("what")), "请点选对象或输入完成");
  // Members are stored in pick order, a then b.
  click(5, 0);
  click(5, 20);
  type("完成");
  ASSERT_NE(drawing.doc().groups().find("G1"), nullptr);
  EXPECT_EQ(drawing.doc().groups().find("G1")->members, (std::vector<EntityId>{a, b}));
  EXPECT_TRUE(drawing.doc().is_modified());
  EXPECT_EQ(message_of(run("GROUP", {"L"})), "GROUP LIST:\nG1  (2 对象)");

  begin("GROUP");
  type("N");
  type("G1");
  click(5, 0);
  // Reusing an existing name fails only on finishing.
  EXPECT_EQ(message_of(type("完成")), "group 'G1' already exists");

  // R with G1 removes the next picked object, b, from that group.
  run("GROUP", {"R", "G1"});
  click(5, 20);
  type("完成");
  EXPECT_EQ(drawing.doc().groups().find("G1")->members, (std::vector<EntityId>{a}));
  EXPECT_EQ(message_of(run("GROUP", {"D", "nope"})), "组不存在: nope");
  session.cancel_command();
  EXPECT_EQ(message_of(run("GROUP", {"D", "G1"})), "已删除组: G1");
  EXPECT_EQ(drawing.doc().groups().find("G1"), nullptr);

  // Each undo reverses one GROUP change, latest first.
  drawing.undo();  // the deletion
  ASSERT_NE(drawing.doc().groups().find("G1"), nullptr);
  drawing.undo();  // the removal
  EXPECT_EQ(drawing.doc().groups().find("G1")->members.size(), 2u);
  drawing.undo();  // the making
  EXPECT_EQ(drawing.doc().groups().find("G1"), nullptr);
  EXPECT_EQ(message_of(run("GROUP", {"Z"})), "未知选项");
}

TEST_F(InquiryTest, Hatchedit) {
  Hatch hatch;
  hatch.props = EntityProperties::fresh();
  hatch.pattern_name = "ANSI31";
  hatch.boundaries = {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}};
  const EntityId id = add(hatch);
  add(make::line({100, 0, 0}, {110, 0, 0}));
  // Each call reads the hatch back from the document, so the checks see stored state rather than
  // the local copy.
  const auto stored = [&] { return entity_as<Hatch>(*drawing.doc().get_entity(id)); };

  begin("HATCHEDIT");
  EXPECT_EQ(message_of(click(500, 500)), "未找到填充");
  EXPECT_EQ(message_of(click(105, 0)), "请选择填充对象");
  click(-2, 5);  // within PICKBOX (3 pixels, a unit each) of its edge
  // A flips association; the hatch starts associative, so the first flip turns it off.
  EXPECT_EQ(message_of(type("A")), "关联 = 关");
  type("S");
  // A negative or non-numeric scale is refused while the value is still awaited, so 2.5 is then
  // accepted.
  EXPECT_EQ(message_of(type("-1")), "比例必须为正");
  EXPECT_EQ(message_of(type("abc")), "请输入数值");
  type("2.5");
  type("G");
  // The angle is typed in degrees and stored in radians, so 90 becomes π/2.
  type("90");
  type("N");
  EXPECT_EQ(message_of(type("")), "图案名不能为空");
  type("NET");
  type("I");
  EXPECT_EQ(message_of(type("I")), "无额外岛可删");
  EXPECT_EQ(message_of(type("Q")), "未知选项");
  type("完成");
  EXPECT_EQ(session.active_command(), nullptr);
  const Hatch h = stored();
  EXPECT_FALSE(h.associative);
  EXPECT_EQ(h.pattern_scale, 2.5);
  EXPECT_DOUBLE_EQ(h.pattern_angle, std::numbers::pi / 2);
  EXPECT_EQ(h.pattern_name, "NET");
  EXPECT_EQ(h.boundaries.size(), 1u);
  // The five steps are association, scale, angle, pattern name and island removal.
  EXPECT_EQ(undo_steps(), 5u) << "each change one step";
  drawing.undo();
  EXPECT_EQ(stored().boundaries.size(), 2u);

  selection.ids = {id};
  begin("HATCHEDIT");
  // With the hatch preselected, A applies at once; association was saved off, so it turns back on.
  EXPECT_EQ(message_of(type("A")), "关联 = 开") << "the preselected hatch is chosen";
}

}  // namespace cad::testing

}  // namespace inquiry_commands_test
