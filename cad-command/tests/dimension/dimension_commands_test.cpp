// The dimension, leader and tolerance commands driven through the session as
// the page drives them: prompts, the entity each makes with its fields and
// measurement, the refusals, and undo.
#include <cmath>
#include <numbers>

#include "../session_fixture.h"
#include "cad/core/entity_factory.h"
#include "cad/geom/angles.h"

using namespace cad;
using namespace cad::testing;

namespace dimension_commands_test {

using cad::geom::kPi;

// One input as the page sends it.
struct Input {
  // Click carries a point, Type carries text and RightClick neither; unused fields stay default.
  enum class Kind { Click, Type, RightClick } kind;
  Point2D point{};
  std::string text;
};
Input at(double x, double y) { return {Input::Kind::Click, {x, y}, {}}; }
Input typed(std::string text) { return {Input::Kind::Type, {}, std::move(text)}; }
Input right_click() { return {Input::Kind::RightClick, {}, {}}; }

// Every made point must lie in the z = 0 plane; x and y may differ by 1e-9 of rounding.
void expect_point(const Point3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_EQ(p.z, 0.0);
}

class DimensionCommands : public SessionTest {
 protected:
  // std::get throws std::bad_variant_access if the answer holds anything else, so a check on a
  // non-result answer fails by exception.
  static const CommandResult& result(const CommandAnswer& answer) { return std::get<CommandResult>(answer); }

  std::string prompt() {
    state_holder_ = session.command_state();
    const auto* state = std::get_if<ActiveCommand>(&state_holder_);
    // An empty string stands for no active command or an active command without a prompt.
    return state && state->state.prompt ? state->state.prompt->message : std::string();
  }

  CommandAnswer send(const Input& input) {
    switch (input.kind) {
      case Input::Kind::Click:
        return click(input.point.x, input.point.y);
      case Input::Kind::Type:
        return type(input.text);
      case Input::Kind::RightClick:
        // A right click is always sent at (0, 0).
        return session.right_click(0, 0);
    }
    // Reached only for a kind outside the enum; it gives a default answer.
    return {};
  }

  // Runs the command through its inputs, collecting the prompt before each.
  CommandAnswer run(const std::string& command, const std::vector<Input>& inputs,
                    std::vector<std::string>* prompts = nullptr) {
    begin(command);
    CommandAnswer last;
    for (const Input& input : inputs) {
      // The prompt is read before each input, so prompts[i] is the question that input i answered.
      if (prompts) prompts->push_back(prompt());
      last = send(input);
    }
    // With no inputs, the default-constructed answer comes back.
    return last;
  }

  const DimensionEntity& dimension_of(const CommandAnswer& answer) {
    return entity_as<DimensionEntity>(created(answer));
  }
  const DimensionEntity& dimension_with(const EntityId& id) {
    return entity_as<DimensionEntity>(*drawing.doc().get_entity(id));
  }
  EntityId add(EntityRecord entity) { return drawing.doc().add_entity(std::move(entity)); }
  // Counts undo stack entries, used to check that one edit adds exactly one step.
  std::size_t undo_steps() { return drawing.history().undo_stack().size(); }

 private:
  // Holds the last command state read by prompt.
  CommandAnswer state_holder_;
};

// The commands that make one dimension from picks alone (DIMORDINATE also
// takes the axis as typed text).
struct DimensionCase {
  const char* name;
  std::string command;
  std::vector<Input> inputs;
  // The prompts expected before the clicks only; an empty list means the prompts are not checked.
  std::vector<std::string> prompts;
  // Runs on the made dimension with that case's expectations.
  std::function<void(const DimensionEntity&)> check;
};

const std::vector<DimensionCase>& dimension_cases() {
  static const std::vector<DimensionCase> kCases = {
      {"DIMLINEAR measures the distance and runs along it",
       "DIMLINEAR",
       {at(0, 0), at(3, 4), at(1, 5)},
       {"Specify first extension line origin", "Specify second extension line origin",
        "Specify dimension line location"},
       [](const DimensionEntity& d) {
         const auto& l = std::get<dimension::Linear>(d.dimension_type);
         expect_point(l.start, 0, 0);
         expect_point(l.end, 3, 4);
         // Text and definition point both sit at the third pick, (1,5).
         expect_point(d.text_position, 1, 5);
         expect_point(d.definition_point, 1, 5);
         EXPECT_DOUBLE_EQ(d.actual_measurement, 5.0);
         // Picks (0,0) and (3,4) give 5 = √(3² + 4²), and the rotation is the angle of that run,
         // atan2(4, 3).
         EXPECT_NEAR(d.rotation, std::atan2(4.0, 3.0), 1e-12);
         EXPECT_EQ(d.style_name, "Standard");
         // DIMLINEAR records no association, unlike DIMALIGNED below.
         EXPECT_FALSE(d.association.has_value());
       }},
      {"DLI starts DIMLINEAR",
       "DLI",
       {at(0, 0), at(10, 0), at(5, 5)},
       {},
       [](const DimensionEntity& d) {
         // (0,0) to (10,0) measures 10 along the x axis, with rotation 0.
         EXPECT_DOUBLE_EQ(d.actual_measurement, 10.0);
         EXPECT_NEAR(d.rotation, 0.0, 1e-12);
       }},
      {"DIMALIGNED carries an association of kind Aligned without references",
       "DIMALIGNED",
       {at(0, 0), at(6, 8), at(0, 9)},
       {"指定第一条尺寸界线的起点", "指定第二条尺寸界线的起点", "指定尺寸线位置"},
       [](const DimensionEntity& d) {
         const auto& a = std::get<dimension::Aligned>(d.dimension_type);
         expect_point(a.end, 6, 8);
         // DIMALIGNED leaves the measurement at 0 and records an association of kind Aligned with
         // no entity references.
         EXPECT_EQ(d.actual_measurement, 0.0);
         ASSERT_TRUE(d.association.has_value());
         EXPECT_EQ(d.association->kind, DimensionAssociation::Kind::Aligned);
         EXPECT_TRUE(d.association->entity_refs.empty());
       }},
      {"DIMANGULAR takes the directions to its two points",
       "DIMANGULAR",
       {at(1, 1), at(5, 1), at(1, 4), at(3, 3)},
       {"指定圆心", "指定第一条边的端点", "指定第二条边的端点", "指定标注弧线位置"},
       [](const DimensionEntity& d) {
         const auto& a = std::get<dimension::Angular>(d.dimension_type);
         expect_point(a.center, 1, 1);
         // Directions are taken from the centre (1,1): (5,1) lies at angle 0 and (1,4) at π/2.
         EXPECT_NEAR(a.start_angle, 0.0, 1e-12);
         EXPECT_NEAR(a.end_angle, kPi / 2, 1e-12);
         expect_point(d.text_position, 3, 3);
         // The angular measurement stays 0.
         EXPECT_EQ(d.actual_measurement, 0.0);
       }},
      {"DIMRADIUS stores the radius and measures nothing",
       "DIMRADIUS",
       {at(0, 0), at(3, 4), at(8, 8)},
       {"指定圆心", "指定圆周上的点（确定半径）", "指定标注引线位置"},
       [](const DimensionEntity& d) {
         // Centre (0,0) and rim point (3,4) give radius 5; the measurement stays 0.
         EXPECT_DOUBLE_EQ(std::get<dimension::Radial>(d.dimension_type).radius, 5.0);
         EXPECT_EQ(d.actual_measurement, 0.0);
         expect_point(d.text_position, 8, 8);
       }},
      {"DIMDIAMETER stores the radius, not the diameter",
       "DIMDIAMETER",
       {at(0, 0), at(3, 4), at(8, 8)},
       {"指定圆心", "指定圆周上的点（确定直径）", "指定标注引线位置"},
       [](const DimensionEntity& d) {
         // With the same picks as DIMRADIUS, the stored radius is 5, not 10.
         EXPECT_DOUBLE_EQ(std::get<dimension::Diametric>(d.dimension_type).radius, 5.0);
       }},
      {"DIMARC measures the sweep across angle 0 as the short way round",
       "DIMARC",
       {at(0, 0), at(0, 2), at(1, -1), at(1, 1), at(4, 0)},
       {"选择圆弧或指定圆心", "指定半径", "指定起始角度", "指定终止角度", "指定标注文字位置"},
       [](const DimensionEntity& d) {
         const auto& a = std::get<dimension::ArcLength>(d.dimension_type);
         // The radius 2 is the distance of (0,2) from the centre.
         EXPECT_DOUBLE_EQ(a.radius, 2.0);
         // (1,-1) lies at -π/4, stored as 7π/4; (1,1) lies at π/4.
         EXPECT_NEAR(a.start_angle, 7 * kPi / 4, 1e-12);
         EXPECT_NEAR(a.end_angle, kPi / 4, 1e-12);
         // Counter-clockwise from 7π/4 to π/4 sweeps π/2 across angle 0, so the length is 2 × π/2.
         // In the next case, radius 3 from angle 0 to π/2 gives 3 × π/2.
         EXPECT_NEAR(d.actual_measurement, 2.0 * kPi / 2, 1e-12);
         expect_point(d.text_position, 4, 0);
       }},
      {"DIMARC from start to end counter-clockwise",
       "DIMARC",
       {at(0, 0), at(3, 0), at(3, 0), at(0, 3), at(4, 4)},
       {},
       [](const DimensionEntity& d) { EXPECT_NEAR(d.actual_measurement, 3.0 * kPi / 2, 1e-12); }},
      {"DIMJOGGED keeps its jog angle in degrees",
       "DIMJOGGED",
       {at(0, 0), at(3, 4), at(0, 1), at(0, 2), at(7, 7)},
       {"指定圆心", "指定半径", "指定折弯角度", "指定折弯距离", "指定标注文字位置"},
       [](const DimensionEntity& d) {
         const auto& j = std::get<dimension::Jogged>(d.dimension_type);
         // Radius 5 comes from (3,4). The jog angle is the direction of (0,1) from the centre,
         // π/2, kept as 90 degrees.
         EXPECT_DOUBLE_EQ(j.radius, 5.0);
         EXPECT_NEAR(j.jog_angle, 90.0, 1e-12);
         // The jog distance 2 is the distance of (0,2) from the centre; the measurement is the
         // radius.
         EXPECT_DOUBLE_EQ(j.jog_distance, 2.0);
         EXPECT_DOUBLE_EQ(d.actual_measurement, 5.0);
         expect_point(d.text_position, 7, 7);
       }},
      {"DIMORDINATE along X when the leader runs further in x",
       "DIMORDINATE",
       {at(2, 3), at(10, 4)},
       {"指定特征点", "指定引线端点 (X=沿X轴 / Y=沿Y轴)"},
       [](const DimensionEntity& d) {
         const auto& o = std::get<dimension::Ordinate>(d.dimension_type);
         // The leader from (2,3) to (10,4) runs 8 in x and 1 in y, so the axis is X and the
         // measurement is the feature's x, 2.
         EXPECT_EQ(o.axis, dimension::Ordinate::Axis::X);
         expect_point(o.feature, 2, 3);
         expect_point(o.leader_end, 10, 4);
         EXPECT_DOUBLE_EQ(d.actual_measurement, 2.0);
       }},
      {"DIMORDINATE along Y when the leader runs further in y",
       "DIMORDINATE",
       {at(2, 3), at(3, 10)},
       {},
       [](const DimensionEntity& d) {
         // (3,10) runs 1 in x and 7 in y, giving axis Y and the feature's y, 3, as the
         // measurement.
         EXPECT_EQ(std::get<dimension::Ordinate>(d.dimension_type).axis, dimension::Ordinate::Axis::Y);
         EXPECT_DOUBLE_EQ(d.actual_measurement, 3.0);
       }},
      {"DIMORDINATE on a tie takes X",
       "DIMORDINATE",
       {at(2, 3), at(5, 6)},
       {},
       [](const DimensionEntity& d) {
         // (5,6) runs 3 each way, and a tie picks X.
         EXPECT_EQ(std::get<dimension::Ordinate>(d.dimension_type).axis, dimension::Ordinate::Axis::X);
       }},
      {"DIMORDINATE with Y typed",
       "DIMORDINATE",
       {at(2, 3), typed("y"), at(10, 4)},
       {},
       [](const DimensionEntity& d) {
         // The typed y fixes the axis before the leader pick, overriding the X that (10,4) would
         // give.
         EXPECT_EQ(std::get<dimension::Ordinate>(d.dimension_type).axis, dimension::Ordinate::Axis::Y);
         EXPECT_DOUBLE_EQ(d.actual_measurement, 3.0);
       }},
      {"DIMBASELINE measures from the base point to the second point",
       "DIMBASELINE",
       {at(0, 0), at(3, 4)},
       {"指定基线起点", "指定标注文字位置"},
       [](const DimensionEntity& d) {
         // DIMBASELINE takes only two picks; the second also places the text.
         const auto& l = std::get<dimension::Linear>(d.dimension_type);
         expect_point(l.start, 0, 0);
         expect_point(l.end, 3, 4);
         EXPECT_DOUBLE_EQ(d.actual_measurement, 5.0);
         expect_point(d.text_position, 3, 4);
         // The definition point (3,-1) differs from the text point, unlike DIMLINEAR.
         expect_point(d.definition_point, 3, -1);
       }},
      {"DIMCONTINUE makes an Aligned dimension to its second point",
       "DIMCONTINUE",
       {at(0, 0), at(4, 0)},
       {"指定上一标注终点", "指定标注文字位置"},
       [](const DimensionEntity& d) {
         // DIMCONTINUE builds an Aligned dimension from its two picks, with the text at the second
         // pick and the measurement left at 0.
         const auto& a = std::get<dimension::Aligned>(d.dimension_type);
         expect_point(a.start, 0, 0);
         expect_point(a.end, 4, 0);
         expect_point(d.text_position, 4, 0);
         EXPECT_EQ(d.actual_measurement, 0.0);
       }},
  };
  return kCases;
}

TEST_F(DimensionCommands, EachMakesItsDimensionWithTheCurrentPropertiesAsOneUndoStep) {
  // The current colour is set to index 3 before any case, so every dimension must carry it in its
  // props.
  drawing.doc().change_sysvars().set_text("CECOLOR", "3");
  for (const DimensionCase& c : dimension_cases()) {
    SCOPED_TRACE(c.name);
    // Counts are taken per case because each earlier dimension is restored by redo and stays in
    // the drawing.
    const std::size_t count = drawing.doc().entity_count();
    std::vector<std::string> prompts;
    const CommandAnswer done = run(c.command, c.inputs, &prompts);
    if (!c.prompts.empty()) {
      // Only the prompts before clicks are compared, so the prompt answered by DIMORDINATE's typed
      // y is not part of the list.
      std::vector<std::string> asked;
      for (std::size_t i = 0; i < prompts.size(); ++i)
        if (c.inputs[i].kind == Input::Kind::Click) asked.push_back(prompts[i]);
      EXPECT_EQ(asked, c.prompts);
    }
    EXPECT_EQ(result(done).status, CommandStatus::Completed);
    EXPECT_FALSE(session.active_command()) << "the command ends with its dimension";
    const DimensionEntity& dim = dimension_of(done);
    c.check(dim);
    EXPECT_EQ(dim.props.color, Color::aci(3));
    EXPECT_EQ(drawing.doc().entity_count(), count + 1);
    // One undo removes the dimension, and redo puts it back before the next case.
    drawing.undo();
    EXPECT_EQ(drawing.doc().entity_count(), count) << "one undo removes it";
    drawing.redo();
  }
}

TEST_F(DimensionCommands, DimLinearTakesTheStyleFromDimstyleWhenSet) {
  // DIMSTYLE feeds DIMLINEAR's style name, while DIMALIGNED still reports Standard with the same
  // variable set.
  drawing.doc().change_sysvars().set_text("DIMSTYLE", "ISO-25");
  EXPECT_EQ(dimension_of(run("DIMLINEAR", {at(0, 0), at(1, 0), at(0, 1)})).style_name, "ISO-25");
  EXPECT_EQ(dimension_of(run("DIMALIGNED", {at(0, 0), at(1, 0), at(0, 1)})).style_name, "Standard");
}

TEST_F(DimensionCommands, ToleranceSplitsItsSpecification) {
  struct Case {
    std::string line;
    std::string characteristic;
    std::vector<std::string> values, datums;
  };
  // The spec splits at semicolons into characteristic, values and datums, and each piece is
  // trimmed. Values and datums split at commas with empty items dropped, so the third line gives
  // ◎, {0.02}, {A, B}. An empty line yields a default characteristic with no values or datums, and
  // a missing datum part leaves the datums empty.
  const std::vector<Case> cases = {
      {"⊥;0.05, 0.1;A,B", "⊥", {"0.05", "0.1"}, {"A", "B"}},
      {"", "⏥", {}, {}},
      {"  ◎ ; 0.02 ,, ; A, ,B ", "◎", {"0.02"}, {"A", "B"}},
      {"⌖;0.1", "⌖", {"0.1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> prompts;
    const CommandAnswer done = run("TOLERANCE", {typed(c.line), at(1, 2)}, &prompts);
    EXPECT_EQ(prompts, (std::vector<std::string>{"输入公差规范 (特征;公差;基准)，如 ⊥;0.05;A", "指定插入点"}));
    const auto& frame = entity_as<ToleranceEntity>(created(done));
    EXPECT_EQ(frame.geom_char, c.characteristic);
    EXPECT_EQ(frame.tolerance_values, c.values);
    EXPECT_EQ(frame.datum_refs, c.datums);
    expect_point(frame.insertion, 1, 2);
    // The insertion point is the pick, and the rotation is 0.
    EXPECT_EQ(frame.rotation, 0.0);
  }
}

TEST_F(DimensionCommands, LeaderLandsTowardsAPickedTextPoint) {
  // DIMASZ 3 and DIMTXT 4 give an arrow size of 3, a text height of 4 and a dogleg of 6, twice the
  // arrow size.
  drawing.doc().change_sysvars().set_real("DIMASZ", 3.0);
  drawing.doc().change_sysvars().set_real("DIMTXT", 4.0);
  std::vector<std::string> prompts;
  // Three clicks become vertices and the right click ends them, so the vertex prompt appears three
  // times; the last click places the text.
  const CommandAnswer done = run("LEADER", {at(0, 0), at(5, 5), at(8, 5), right_click(), at(2, 6)}, &prompts);
  EXPECT_EQ(prompts, (std::vector<std::string>{"指定引线箭头位置", "指定引线下一点或 [右键结束引线]",
                                               "指定引线下一点或 [右键结束引线]", "指定引线下一点或 [右键结束引线]",
                                               "键入文字内容或点击文字落点"}));
  const auto& leader = entity_as<MLeader>(created(done));
  ASSERT_EQ(leader.leaders.size(), 1u);
  const MLeaderLine& line = leader.leaders[0];
  expect_point(line.arrow_head_position, 0, 0);
  ASSERT_EQ(line.vertices.size(), 4u);
  expect_point(line.vertices[2], 8, 5);
  // The text lies left of the last vertex: the landing turns left.
  expect_point(line.vertices[3], 2, 5);
  EXPECT_EQ(leader.style.arrow_size, 3.0);
  // The landing vertex is the last vertex (8,5) moved 6, the dogleg length, towards the text: 8 −
  // 6 = 2.
  EXPECT_EQ(leader.style.dogleg_length, 6.0);
  EXPECT_EQ(leader.style.text_height, 4.0);
  const auto& text = *std::get<MLeaderMText>(leader.content).text;
  expect_point(text.position, 2, 6);
  EXPECT_EQ(text.height, 4.0);
  // A clicked text point leaves the text empty.
  EXPECT_EQ(text.text, "");
}

TEST_F(DimensionCommands, LeaderWithTypedTextPutsItRightOfTheLastVertex) {
  drawing.doc().change_sysvars().set_text("DIMASZ", "big");  // no number: 2.5
  const CommandAnswer done = run("MLEADER", {at(1, 1), right_click(), typed("Φ20 通孔")});
  const auto& leader = entity_as<MLeader>(created(done));
  const MLeaderLine& line = leader.leaders[0];
  ASSERT_EQ(line.vertices.size(), 2u);
  expect_point(line.vertices[0], 1, 1);
  // With typed text, the landing runs right: (1,1) plus a dogleg of 5, twice the 2.5 arrow size,
  // gives (6,1).
  expect_point(line.vertices[1], 6, 1);
  const auto& text = *std::get<MLeaderMText>(leader.content).text;
  EXPECT_EQ(text.text, "Φ20 通孔");
  // With DIMTXT left unset, the text height is 2.5.
  expect_point(text.position, 3, 1);
  EXPECT_EQ(text.height, 2.5);
}

TEST_F(DimensionCommands, QuickDimensionChainsOneDimensionPerPickedLine) {
  add(make::line({0, 0, 0}, {10, 0, 0}));
  add(make::line({10, 0, 0}, {25, 0, 0}));
  add(make::circle({50, 50, 0}, 2));
  begin("QDIM");
  EXPECT_EQ(prompt(), "选择对象进行快速标注 (已选 0)，右键结束: ");
  // A right click before any pick is refused with a message instead of ending the selection.
  EXPECT_EQ(result(session.right_click(0, 0)).outcome.message, "请先选择对象");
  // Only lines count: a click on the circle and one on empty space both miss.
  EXPECT_EQ(result(click(52, 50)).outcome.message, "未命中线段") << "a circle is no line";
  EXPECT_EQ(result(click(100, 100)).outcome.message, "未命中线段");
  // (5,0.5) lies half a unit off the first line and still hits it.
  click(5, 0.5);
  click(20, 0);
  // The prompt shows how many lines have been picked so far.
  EXPECT_EQ(prompt(), "选择对象进行快速标注 (已选 2)，右键结束: ");
  session.right_click(0, 0);
  EXPECT_EQ(prompt(), "指定偏移位置: ");
  const std::size_t before = drawing.doc().entity_count();
  // The offset pick's y, 8, places each text line; each text's x is its line's midpoint, 5 for 0
  // to 10 and 17.5 for 10 to 25.
  const CommandAnswer done = click(12, 8);
  EXPECT_EQ(result(done).status, CommandStatus::Completed);
  ASSERT_EQ(drawing.doc().entity_count(), before + 2);

  // The checks expect creation order here: made[0] spans the first picked line.
  std::vector<const DimensionEntity*> made;
  for (const EntityRecord* e : drawing.doc().ordered_entities())
    if (const auto* d = entity_if<DimensionEntity>(*e)) made.push_back(d);
  ASSERT_EQ(made.size(), 2u);
  const auto& first = std::get<dimension::Linear>(made[0]->dimension_type);
  expect_point(first.start, 0, 0);
  expect_point(first.end, 10, 0);
  EXPECT_DOUBLE_EQ(made[0]->actual_measurement, 10.0);
  expect_point(made[0]->text_position, 5, 8);
  const auto& second = std::get<dimension::Linear>(made[1]->dimension_type);
  expect_point(second.start, 10, 0);
  expect_point(second.end, 25, 0);
  EXPECT_DOUBLE_EQ(made[1]->actual_measurement, 15.0);
  expect_point(made[1]->text_position, 17.5, 8);
  drawing.undo();
  EXPECT_EQ(drawing.doc().entity_count(), before) << "the chain is one step";
}

TEST_F(DimensionCommands, QuickDimensionChainStartsAtThePreviousLinesEnd) {
  add(make::line({0, 0, 0}, {4, 0, 0}));
  add(make::line({0, 10, 0}, {4, 13, 0}));
  run("QDIM", {at(2, 0), at(2, 11.5), right_click(), at(0, 3)});
  std::vector<const DimensionEntity*> made;
  for (const EntityRecord* e : drawing.doc().ordered_entities())
    if (const auto* d = entity_if<DimensionEntity>(*e)) made.push_back(d);
  ASSERT_EQ(made.size(), 2u);
  const auto& second = std::get<dimension::Linear>(made[1]->dimension_type);
  // The second dimension starts where the first line ended, (4,0), not at its own line's start
  // (0,10). It runs to that line's end (4,13), so it is 13 long and vertical, rotation π/2.
  expect_point(second.start, 4, 0);
  expect_point(second.end, 4, 13);
  EXPECT_DOUBLE_EQ(made[1]->actual_measurement, 13.0);
  EXPECT_NEAR(made[1]->rotation, kPi / 2, 1e-12);
  expect_point(made[1]->text_position, 4, 9.5);  // 3 above the midpoint, as the offset pick lies
}

TEST_F(DimensionCommands, QuickDimensionWhoseLinesAreGoneMakesNothing) {
  const EntityId line = add(make::line({0, 0, 0}, {4, 0, 0}));
  run("QDIM", {at(2, 0), right_click()});
  // The picked line is deleted between the selection and the offset pick.
  drawing.doc().remove_entity(line);
  EXPECT_EQ(result(click(0, 5)).outcome.message, "未能创建标注");
  // A count of 0 after the removal shows that no dimension was added.
  EXPECT_EQ(drawing.doc().entity_count(), 0u);
}

class DimensionEdits : public DimensionCommands {
 protected:
  DimensionEdits() {
    // A Linear dimension from (0,0) to (10,0), with its text moved to (30,30) and recorded in the
    // TEXTPOS overrides, plus one DIMTXT override; picks at (30,30) hit it.
    DimensionEntity d = make::dimension(dimension::Linear{{0, 0, 0}, {10, 0, 0}});
    d.definition_point = d.text_position = {30, 30, 0};
    d.overrides = DimensionOverrides{{{"TEXTPOS_X", 30.0}, {"TEXTPOS_Y", 30.0}, {"DIMTXT", 3.5}}};
    dim = add(std::move(d));
    // A line far below gives a pick that hits something other than a dimension.
    line = add(make::line({0, -50, 0}, {10, -50, 0}));
  }
  EntityId dim, line;
};

TEST_F(DimensionEdits, HomePutsTheTextBackAndEndsAtOnce) {
  std::vector<std::string> prompts;
  const std::size_t steps = undo_steps();
  const CommandAnswer done = run("DIMEDIT", {typed("h"), at(30, 30)}, &prompts);
  EXPECT_EQ(prompts,
            (std::vector<std::string>{"输入标注编辑选项 [默认(H)/新建(N)/旋转(R)/倾斜(O)/移动(M)]:", "选择标注对象:"}));
  // An edit reports the edited dimension through an outcome of kind Created.
  EXPECT_EQ(result(done).outcome.kind, StepOutcome::Kind::Created);
  EXPECT_EQ(result(done).outcome.entity, dim);
  EXPECT_FALSE(session.active_command());
  const DimensionEntity& edited = dimension_with(dim);
  // Home moves the text to (5, 2.5), x at the midpoint of 0 to 10, and drops only the TEXTPOS
  // overrides, keeping DIMTXT.
  expect_point(edited.text_position, 5, 2.5);
  EXPECT_EQ(edited.overrides->values, (std::map<std::string, double>{{"DIMTXT", 3.5}}));
  EXPECT_EQ(undo_steps(), steps + 1);
  drawing.undo();
  // Undo restores both the position and all three overrides.
  expect_point(dimension_with(dim).text_position, 30, 30);
  EXPECT_EQ(dimension_with(dim).overrides->values.size(), 3u);
}

TEST_F(DimensionEdits, HomeIsInForceWithoutAnOption) {
  // A click where the option is asked takes Home as the default.
  run("DIMEDIT", {at(30, 30)});
  expect_point(dimension_with(dim).text_position, 5, 2.5);
}

TEST_F(DimensionEdits, HomePositionsByKind) {
  // Each picked where it stands: at its definition point.
  const auto placed = [&](DimensionType type, Point3D at) {
    DimensionEntity d = make::dimension(std::move(type));
    d.definition_point = d.text_position = at;
    return add(std::move(d));
  };
  const EntityId radial = placed(dimension::Radial{{100, 100, 0}, 4}, {100, 100, 0});
  const EntityId diametric = placed(dimension::Diametric{{200, 200, 0}, 4}, {200, 200, 0});
  const EntityId angular = placed(dimension::Angular{{300, 300, 0}, 0, 1}, {300, 300, 0});
  // The localised word, HOME and an empty line all select Home.
  run("DIMEDIT", {typed("默认"), at(100, 100)});
  run("DIMEDIT", {typed("HOME"), at(200, 200)});
  run("DIMEDIT", {typed(""), at(300, 300)});
  // For radius 4, Home puts the radial text at (106,100) and the diametric at (208,200), and
  // leaves the angular text at its centre.
  expect_point(dimension_with(radial).text_position, 106, 100);
  expect_point(dimension_with(diametric).text_position, 208, 200);
  expect_point(dimension_with(angular).text_position, 300, 300);
}

TEST_F(DimensionEdits, NewTextRotateObliqueAndMove) {
  struct Case {
    std::vector<Input> inputs;
    std::string last_prompt;
    std::function<void(const DimensionEntity&)> check;
  };
  // Options accept a letter, an English word or a localised word. N stores the typed text verbatim
  // as text_override. R and O store degrees under TEXTROT and OBLIQUE. M moves the text and
  // rewrites both TEXTPOS overrides.
  const std::vector<Case> cases = {
      {{typed("N"), at(30, 30), typed("<> 宽")},
       "输入新标注文字:",
       [](const DimensionEntity& d) { EXPECT_EQ(d.text_override, "<> 宽"); }},
      {{typed("旋转"), at(30, 30), typed("30")},
       "指定角度(度):",
       [](const DimensionEntity& d) { EXPECT_EQ(d.overrides->values.at("TEXTROT"), 30.0); }},
      {{typed("oblique"), at(30, 30), typed("-15")},
       "指定角度(度):",
       [](const DimensionEntity& d) { EXPECT_EQ(d.overrides->values.at("OBLIQUE"), -15.0); }},
      {{typed("M"), at(30, 30), at(40, 45)},
       "指定文字新位置:",
       [](const DimensionEntity& d) {
         expect_point(d.text_position, 40, 45);
         EXPECT_EQ(d.overrides->values.at("TEXTPOS_X"), 40.0);
         EXPECT_EQ(d.overrides->values.at("TEXTPOS_Y"), 45.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_prompt);
    std::vector<std::string> prompts;
    const std::size_t steps = undo_steps();
    const CommandAnswer done = run("DIMEDIT", c.inputs, &prompts);
    EXPECT_EQ(prompts.back(), c.last_prompt);
    EXPECT_EQ(result(done).status, CommandStatus::Completed);
    c.check(dimension_with(dim));
    EXPECT_EQ(undo_steps(), steps + 1) << "one step for the edit";
    // Each case is undone so the next one starts from the original dimension.
    drawing.undo();
  }
}

TEST_F(DimensionEdits, RefusalsLeaveTheDimensionAsItWas) {
  const DimensionEntity before = dimension_with(dim);
  begin("DIMEDIT");
  // An unknown option is refused, and the option prompt stays.
  EXPECT_EQ(result(type("Z")).outcome.message, "未知选项");
  type("R");
  // An empty line where a pick is due reports that no dimension was selected; a line or empty
  // space reports none found.
  EXPECT_EQ(result(type("")).outcome.message, "未选择标注");
  EXPECT_EQ(result(click(5, -50)).outcome.message, "未找到标注") << "a line is no dimension";
  EXPECT_EQ(result(click(500, 500)).outcome.message, "未找到标注");
  click(30, 30);
  // A non-numeric angle is refused, and the angle prompt is asked again.
  EXPECT_EQ(result(type("steep")).outcome.message, "请输入角度");
  EXPECT_EQ(prompt(), "指定角度(度):");
  // Whole-entity equality shows that no refusal changed any field.
  EXPECT_EQ(dimension_with(dim), before);
}

TEST_F(DimensionEdits, APreselectedDimensionIsEditedWithoutAPick) {
  // With the dimension preselected, the option alone completes the edit without a pick.
  selection.ids = {dim};
  begin("DIMEDIT");
  const CommandAnswer done = type("H");
  EXPECT_EQ(result(done).status, CommandStatus::Completed);
  expect_point(dimension_with(dim).text_position, 5, 2.5);

  selection.ids = {line};
  begin("DIMEDIT");
  // A preselected non-dimension is refused, and the command falls back to asking for a pick.
  EXPECT_EQ(result(type("H")).outcome.message, "未找到标注");
  EXPECT_EQ(prompt(), "选择标注对象:");
}

TEST_F(DimensionEdits, OverrideStoresPairsAndClearsThem) {
  std::vector<std::string> prompts;
  // Names are upper-cased and space-separated pairs merge into the existing overrides. DIMTXT 3.5
  // becomes 5, DIMASZ is added and both TEXTPOS values stay, four in all.
  run("DIMOVERRIDE", {at(30, 30), typed("dimtxt=5 DIMASZ=1.5")}, &prompts);
  EXPECT_EQ(prompts,
            (std::vector<std::string>{"选择要覆盖的标注", "输入覆盖项 VAR=值（如 DIMTXT=3.5），输入 C 清除全部覆盖"}));
  EXPECT_EQ(dimension_with(dim).overrides->values,
            (std::map<std::string, double>{{"DIMASZ", 1.5}, {"DIMTXT", 5.0}, {"TEXTPOS_X", 30}, {"TEXTPOS_Y", 30}}));
  const std::size_t steps = undo_steps();
  const CommandAnswer cleared = run("DIMOVERRIDE", {at(30, 30), typed("C")});
  EXPECT_EQ(result(cleared).outcome.entity, dim);
  // C removes the override set entirely rather than leaving it empty, in one undo step.
  EXPECT_FALSE(dimension_with(dim).overrides.has_value());
  EXPECT_EQ(undo_steps(), steps + 1);
  drawing.undo();
  EXPECT_EQ(dimension_with(dim).overrides->values.size(), 4u);
}

TEST_F(DimensionEdits, OverrideRefusesWhatIsNoDimensionOrNoPair) {
  const DimensionEntity before = dimension_with(dim);
  begin("DIMOVERRIDE");
  EXPECT_EQ(result(type("")).outcome.message, "未选择标注");
  EXPECT_EQ(result(click(5, -50)).outcome.message, "未找到标注");
  click(30, 30);
  // A value that is not a number and a name without = are both refused, and the command stays for
  // another try.
  EXPECT_EQ(result(type("DIMTXT=big")).outcome.message, "无效的覆盖项");
  EXPECT_EQ(result(type("DIMTXT")).outcome.message, "无效的覆盖项");
  EXPECT_EQ(dimension_with(dim), before);
}

}  // namespace dimension_commands_test
