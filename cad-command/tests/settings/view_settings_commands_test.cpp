// The view and settings commands driven through the session: what each
// answers to good and bad input, what it changes, and that each change is
// one undo step.
#include <gtest/gtest.h>

#include <cmath>

#include "../session_fixture.h"
#include "cad/core/entity_factory.h"
#include "cad/core/layer_ops.h"
#include "settings/prompted_command.h"
#include "view/plan_command.h"
#include "view/ucs_command.h"
#include "view/vpoint_command.h"
#include "view/vport_command.h"

namespace cad::testing {
namespace {

// Throws for any other kind of answer, so a test expecting a step result fails loudly instead of
// reading the wrong variant.
const CommandResult& result_of(const CommandAnswer& answer) {
  if (const auto* result = std::get_if<CommandResult>(&answer)) return *result;
  throw std::runtime_error("not a step result");
}

// A step result gives its outcome message and a status answer gives its optional message, read as
// empty when absent. Every other answer gives an empty string.
std::string message_of(const CommandAnswer& answer) {
  if (const auto* result = std::get_if<CommandResult>(&answer)) return result->outcome.message;
  if (const auto* status = std::get_if<StatusAnswer>(&answer)) return status->message.value_or("");
  return {};
}

// A started command's prompt is read without a check, while a step result's prompt is optional. A
// result without a prompt, or any other answer, gives an empty string.
std::string prompt_of(const CommandAnswer& answer) {
  if (const auto* started = std::get_if<CommandStarted>(&answer)) return started->state.prompt->message;
  if (const auto* result = std::get_if<CommandResult>(&answer); result && result->prompt)
    return result->prompt->message;
  return {};
}

StepOutcome::Kind kind_of(const CommandAnswer& answer) { return result_of(answer).outcome.kind; }

class ViewSettingsTest : public SessionTest {
 protected:
  // A missing or non-real variable reads as NaN, which equals nothing, so an exact comparison
  // against it fails.
  double real(const char* name) { return drawing.doc().sysvars().get_real(name).value_or(NAN); }
  const UcsTable& ucs() { return drawing.doc().tables().ucs; }
  const Layer* layer(const std::string& name) { return drawing.doc().layers().find(name); }
  // Types each text in turn and answers the last answer.
  CommandAnswer run(const std::string& command, std::initializer_list<std::string> texts) {
    // Begins the command and types each text. With no texts, the begin answer itself is returned.
    CommandAnswer last = begin(command);
    for (const std::string& text : texts) last = type(text);
    return last;
  }
  // Counts the entries on the undo stack, which shows which actions recorded history.
  std::size_t undo_steps() { return drawing.history().undo_stack().size(); }
};

// --- UCS ---------------------------------------------------------------------------

TEST_F(ViewSettingsTest, UcsOriginThenWorld) {
  begin("UCS");
  type("O");
  // Option O, then a click at (10, 5) supplies the origin.
  const CommandAnswer set = click(10, 5);
  // The change is reported as Created and completes the command in the same step.
  EXPECT_EQ(kind_of(set), StepOutcome::Kind::Created);
  EXPECT_EQ(result_of(set).status, CommandStatus::Completed);
  ASSERT_TRUE(result_of(set).outcome.entity);
  EXPECT_EQ(drawing.doc().get_entity(*result_of(set).outcome.entity), nullptr) << "the id names no entity";
  // The origin is stored twice: in the UCSORGX/UCSORGY system variables and as a UCS table entry
  // named Origin, which becomes current.
  EXPECT_EQ(real("UCSORGX"), 10);
  EXPECT_EQ(real("UCSORGY"), 5);
  EXPECT_EQ(ucs().current, "Origin");
  EXPECT_EQ(ucs().current_system().origin.x, 10);

  // Enter at the option prompt chooses World, which puts UCSORGX back to 0.
  const CommandAnswer world = run("UCS", {""});
  EXPECT_EQ(kind_of(world), StepOutcome::Kind::Created);
  EXPECT_EQ(ucs().current, "World");
  EXPECT_EQ(real("UCSORGX"), 0);
  EXPECT_NE(ucs().systems.find("Origin"), nullptr) << "a named system stays in the table";
}

TEST_F(ViewSettingsTest, UcsThreePointsMakesAFrame) {
  begin("UCS");
  type("3");
  click(1, 1);
  // After the origin and the X point, the prompt asks for a point on the XY plane.
  EXPECT_EQ(prompt_of(click(1, 3)), "指定 XY 平面上的点:");
  click(-5, 2);
  // Origin (1, 1) and X point (1, 3) give X = (0, 2) / 2 = (0, 1). The plane point is offset (-6,
  // 1); taking away its part along X leaves (-6, 0), which normalises to Y = (-1, 0).
  EXPECT_EQ(ucs().current, "3Point");
  EXPECT_NEAR(real("UCSXDIRX"), 0, 1e-12);
  EXPECT_NEAR(real("UCSXDIRY"), 1, 1e-12);
  EXPECT_NEAR(real("UCSYDIRX"), -1, 1e-12);
  EXPECT_NEAR(real("UCSYDIRY"), 0, 1e-12);
  EXPECT_EQ(real("UCSORGX"), 1);
}

// Three equal points give no direction. The axes come back as zero vectors rather than as NaN from
// dividing by a zero length.
TEST_F(ViewSettingsTest, UcsThreePointsOnOnePointLeavesZeroAxes) {
  const Ucs ucs = view::ucs_from_three_points({2, 2, 0}, {2, 2, 0}, {2, 2, 0});
  EXPECT_EQ(ucs.x_axis, (Point3D{0, 0, 0}));
  EXPECT_EQ(ucs.y_axis, (Point3D{0, 0, 0}));
  EXPECT_FALSE(std::isnan(ucs.y_axis.x));
}

TEST_F(ViewSettingsTest, UcsNameReplacesItsEntryAndWorldStays) {
  // Here the origin is typed as text instead of clicked.
  run("UCS", {"O", "1,1"});
  run("UCS", {"O", "7,8"});
  ASSERT_NE(ucs().systems.find("Origin"), nullptr);
  EXPECT_EQ(ucs().systems.find("Origin")->origin.x, 7);
  // The second run replaced the Origin entry instead of adding one, so only World and Origin
  // remain.
  EXPECT_EQ(ucs().systems.size(), 2u);
  EXPECT_NE(ucs().systems.find("World"), nullptr);
}

TEST_F(ViewSettingsTest, UcsRefusals) {
  struct Case {
    std::vector<std::string> texts;
    std::string message;
  };
  // An empty text at a point prompt is refused, not taken as a default, and an unknown option
  // names the valid letters.
  const Case cases[] = {
      {{"Q"}, "无效选项，请输入 W/O/3"},
      {{"O", ""}, "缺少原点"},
      {{"3", ""}, "缺少原点"},
      {{"3", "0,0", ""}, "缺少 X 点"},
  };
  // Each case starts a fresh UCS, expects the refusal on its last text with World still current,
  // and then cancels so the next begin starts clean.
  for (const Case& c : cases) {
    CommandAnswer last = begin("UCS");
    for (const std::string& t : c.texts) last = type(t);
    EXPECT_EQ(message_of(last), c.message) << c.texts.back();
    EXPECT_EQ(kind_of(last), StepOutcome::Kind::Failed);
    EXPECT_EQ(ucs().current, "World");
    session.cancel_command();
  }
  EXPECT_EQ(undo_steps(), 0u) << "a refusal records nothing";
}

TEST_F(ViewSettingsTest, UcsIsOneUndoStep) {
  run("UCS", {"O", "10,5"});
  ASSERT_EQ(undo_steps(), 1u);
  // Undo moves the data version forward, not back, and asks for a full resync.
  const auto version = drawing.data_version();
  drawing.undo();
  EXPECT_GT(drawing.data_version(), version);
  EXPECT_TRUE(drawing.full_resync());
  EXPECT_EQ(ucs().current, "World");
  // Undo removes the Origin entry itself, and redo restores both the table and the system
  // variables.
  EXPECT_EQ(ucs().systems.find("Origin"), nullptr);
  EXPECT_EQ(real("UCSORGX"), 0);
  drawing.redo();
  EXPECT_EQ(ucs().current, "Origin");
  EXPECT_EQ(real("UCSORGY"), 5);
}

// --- VPOINT and PLAN -------------------------------------------------------------------

TEST_F(ViewSettingsTest, VpointAnswers) {
  struct Case {
    std::vector<std::string> texts;
    StepOutcome::Kind kind;
    std::string message;
    Point3D direction;
  };
  // A typed elevation is held to ±89.9 degrees. So R, 0, 120 expects the unit direction at azimuth
  // 0 and elevation 89.9: (cos 89.9°, 0, sin 89.9°).
  const double c = std::cos(89.9 * std::numbers::pi / 180), s = std::sin(89.9 * std::numbers::pi / 180);
  // Components may be separated by commas or spaces. Two components, non-numeric text and a
  // non-finite value all get the same refusal, and a zero vector gets its own. Rotate 90, 0 gives
  // (cos 0·cos 90°, cos 0·sin 90°, sin 0) = (0, 1, 0).
  const Case cases[] = {
      {{"1,2,3"}, StepOutcome::Kind::Continue, "", {1, 2, 3}},
      {{"1 -2 0.5"}, StepOutcome::Kind::Continue, "", {1, -2, 0.5}},
      {{"0,0,0"}, StepOutcome::Kind::Failed, "观察向量不能为零", {}},
      {{"1,2"}, StepOutcome::Kind::Failed, "无效输入，请输入 x,y,z 坐标或 [Rotate]", {}},
      {{"abc"}, StepOutcome::Kind::Failed, "无效输入，请输入 x,y,z 坐标或 [Rotate]", {}},
      {{"1,inf,2"}, StepOutcome::Kind::Failed, "无效输入，请输入 x,y,z 坐标或 [Rotate]", {}},
      {{"rotate", "90", "0"}, StepOutcome::Kind::Continue, "", {0, 1, 0}},
      {{"R", "0", "120"}, StepOutcome::Kind::Continue, "", {c, 0, s}},
      {{"r", "x"}, StepOutcome::Kind::Failed, "无效角度，请输入数字 (度)", {}},
      {{"R", "", ""}, StepOutcome::Kind::Continue, "", {std::cos(std::numbers::pi / 2), 0, 1}},
  };
  // Each case runs twice: first on a fresh VpointCommand whose result can be read afterwards, then
  // with the same texts through the session.
  for (const Case& k : cases) {
    const std::string label = k.texts.front() + "…" + k.texts.back();
    view::VpointCommand command;
    StepOutcome last;
    for (const std::string& t : k.texts) last = command.handle_text(t, drawing.doc());
    EXPECT_EQ(last.kind, k.kind) << label;
    EXPECT_EQ(last.message, k.message) << label;
    // A successful text step has kind Continue, yet it leaves the command Completed.
    if (k.kind == StepOutcome::Kind::Continue) {
      EXPECT_EQ(command.command_status(), CommandStatus::Completed) << label;
      ASSERT_TRUE(command.result()) << label;
      EXPECT_NEAR(command.result()->vector.x, k.direction.x, 1e-12) << label;
      EXPECT_NEAR(command.result()->vector.y, k.direction.y, 1e-12) << label;
      EXPECT_NEAR(command.result()->vector.z, k.direction.z, 1e-12) << label;
    } else {
      EXPECT_FALSE(command.result()) << label;
    }
    // The same through the session: a success ends the command with status 3.
    CommandAnswer answer = begin("VPOINT");
    for (const std::string& t : k.texts) answer = type(t);
    EXPECT_EQ(kind_of(answer), k.kind) << label;
    if (k.kind == StepOutcome::Kind::Continue) {
      EXPECT_EQ(result_of(answer).status, CommandStatus::Completed);
    }
    session.cancel_command();
  }
  EXPECT_EQ(undo_steps(), 0u) << "VPOINT changes nothing";
}

TEST_F(ViewSettingsTest, VpointKeepsItsDirection) {
  auto command = std::make_unique<view::VpointCommand>();
  // The first prompt shows the current direction (0, 0, 1) with three decimals.
  EXPECT_EQ(command->current_prompt()->message, "指定观察点或 [旋转(R)] <当前: 0.000,0.000,1.000>:");
  EXPECT_EQ(command->handle_text("R", drawing.doc()).kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(command->current_prompt()->message, "指定方位角 <0.0>:");
  // The angles can also arrive as numbers. 45 becomes the azimuth, and the next prompt shows the
  // default elevation of 90.
  command->handle_value(45, drawing.doc());
  EXPECT_EQ(command->current_prompt()->message, "指定仰角 <90.0>:");
  EXPECT_EQ(command->handle_value(-100, drawing.doc()).kind, StepOutcome::Kind::Continue);
  ASSERT_TRUE(command->result());
  EXPECT_NEAR(command->result()->elevation_degrees, -89.9, 1e-9) << "held to -89.9";
  EXPECT_NEAR(command->result()->azimuth_degrees, 45, 1e-9);
  EXPECT_EQ(command->command_status(), CommandStatus::Completed);

  auto clicked = std::make_unique<view::VpointCommand>();
  // A click at (3, 4) gives the direction (3, 4, 0) as is, without normalising, with elevation 0.
  EXPECT_EQ(clicked->handle_input(CommandInput::at({3, 4}), drawing.doc()).kind, StepOutcome::Kind::Continue);
  EXPECT_EQ(clicked->result()->vector, (Point3D{3, 4, 0}));
  EXPECT_NEAR(clicked->result()->elevation_degrees, 0, 1e-12);
}

TEST_F(ViewSettingsTest, EnterAtAPromptWithADefaultTakesIt) {
  // VPOINT's "<当前: ...>" keeps the viewpoint; LTSCALE's keeps the scale.
  begin("VPOINT");
  // Enter at VPOINT's prompt ends the command at once.
  type("");
  EXPECT_EQ(session.active_command(), nullptr);
  drawing.doc().change_sysvars().set_real("LTSCALE", 3.0);
  // A right click at LTSCALE's prompt acts like Enter: the command completes and the scale stays
  // 3.
  for (const bool right_click : {false, true}) {
    begin("LTSCALE");
    const CommandAnswer answer = right_click ? session.right_click(0, 0) : type("");
    EXPECT_EQ(result_of(answer).status, CommandStatus::Completed);
    EXPECT_EQ(real("LTSCALE"), 3.0);
  }
}

TEST_F(ViewSettingsTest, PlanAnswers) {
  // Makes Origin the current UCS, so that choosing the current system can be told apart from
  // choosing World.
  run("UCS", {"O", "3,4"});
  struct Case {
    std::string text;
    StepOutcome::Kind kind;
    std::string message;
    std::string chosen;
  };
  // Empty text and "current" both choose the current UCS, and a name chooses that system. "named"
  // with no name after it is refused.
  const Case cases[] = {
      {"", StepOutcome::Kind::Continue, "", "Origin"},
      {"current", StepOutcome::Kind::Continue, "", "Origin"},
      {"W", StepOutcome::Kind::Continue, "", "World"},
      {"World", StepOutcome::Kind::Continue, "", "World"},
      {"Origin", StepOutcome::Kind::Continue, "", "Origin"},
      {"Nowhere", StepOutcome::Kind::Failed, "未找到 UCS: Nowhere", ""},
      {"named", StepOutcome::Kind::Failed, "请直接输入 UCS 名称", ""},
  };
  for (const Case& c : cases) {
    // Every PLAN begin shows the current UCS name in its prompt.
    const CommandAnswer started = begin("PLAN");
    EXPECT_EQ(prompt_of(started), "输入选项 [当前 UCS(C)/世界坐标系(W)/命名 UCS(N)] <当前: Origin>:");
    // The session drops a finished command: read the result from one of our own.
    view::PlanCommand own;
    const StepOutcome outcome = own.handle_text(c.text, drawing.doc());
    EXPECT_EQ(outcome.kind, c.kind) << c.text;
    EXPECT_EQ(outcome.message, c.message) << c.text;
    if (!c.chosen.empty()) {
      ASSERT_TRUE(own.result()) << c.text;
      EXPECT_EQ(own.result()->name, c.chosen) << c.text;
      EXPECT_EQ(own.command_status(), CommandStatus::Completed);
    }
    // The same text typed into the session must give the same kind as the standalone command.
    const CommandAnswer answer = type(c.text);
    EXPECT_EQ(kind_of(answer), c.kind) << c.text;
    if (c.kind == StepOutcome::Kind::Continue) {
      EXPECT_EQ(result_of(answer).status, CommandStatus::Completed);
    }
    session.cancel_command();
  }
  EXPECT_EQ(undo_steps(), 1u) << "only the UCS changed the drawing";
}

// --- VPORT ---------------------------------------------------------------------------

class VportTest : public ViewSettingsTest {
 protected:
  // Builds a 10 by 10 viewport in paper space 1 whose id field holds the given number. The tests
  // select a viewport by typing that number.
  EntityId add_viewport(int number, Point2D center, double factor, bool locked = false) {
    ViewportEntity vp;
    vp.props = EntityProperties::fresh();
    vp.props.space = Space::paper(1);
    vp.id = number;
    vp.center = {center.x, center.y, 0};
    vp.width = 10;
    vp.height = 10;
    vp.scale_factor = factor;
    vp.locked = locked;
    return drawing.doc().add_entity(vp);
  }
  // Reads the stored viewport back each time, so it reflects commands and undo.
  const ViewportEntity& viewport(const EntityId& id) { return entity_as<ViewportEntity>(*drawing.doc().get_entity(id)); }
};

TEST_F(VportTest, ScaleByClickAndReport) {
  const EntityId vp = add_viewport(2, {0, 0}, 1.0);
  begin("VPORT");
  // (3, 3) falls inside the 10 by 10 viewport centred on the origin, so the click selects it.
  EXPECT_EQ(kind_of(click(3, 3)), StepOutcome::Kind::Continue);
  EXPECT_EQ(prompt_of(type("")), "输入 XP 比例 (如 1=100XP): ") << "Enter takes Scale";
  // 1=100XP gives the factor 1 / 100 = 0.01, reported with four decimals.
  const CommandAnswer set = type("1=100XP");
  EXPECT_EQ(kind_of(set), StepOutcome::Kind::Notice);
  EXPECT_EQ(message_of(set), "Viewport scale set to 1=100XP (factor: 0.0100)");
  EXPECT_EQ(result_of(set).status, CommandStatus::Completed);
  EXPECT_DOUBLE_EQ(viewport(vp).scale_factor, 0.01);
  drawing.undo();
  EXPECT_DOUBLE_EQ(viewport(vp).scale_factor, 1.0) << "the scale is one undo step";
}

TEST_F(VportTest, Answers) {
  const EntityId first = add_viewport(2, {0, 0}, 0.5);
  add_viewport(3, {50, 0}, 0.5, true);
  struct Case {
    std::vector<std::string> texts;
    StepOutcome::Kind kind;
    std::string message;
  };
  // Factor 0.5 is shown as 1=2XP. The analysis counts the viewports and the locked ones, and
  // reports one uniform scale when they agree. 2.5=3.0XP gives 2.5 / 3.0 = 0.8333.
  const Case cases[] = {
      {{"2", "Q"}, StepOutcome::Kind::Notice, "Scale: 1=2XP (0.5000), Locked: false, On: true, Frozen layers: 0"},
      {{"3", "query"}, StepOutcome::Kind::Notice, "Scale: 1=2XP (0.5000), Locked: true, On: true, Frozen layers: 0"},
      {{"2", "A"},
       StepOutcome::Kind::Notice,
       "Viewport Analysis: 2 total, 1 locked\n  Uniform scale: 1=2XP (0.5000)\n  VP 2: 1=2XP (locked: false)\n"
       "  VP 3: 1=2XP (locked: true)\n"},
      {{"9"}, StepOutcome::Kind::Failed, "未找到视口，请重新选择"},
      {{""}, StepOutcome::Kind::Failed, "未选择视口"},
      {{"2", "Z"}, StepOutcome::Kind::Failed, "未知选项: Z"},
      {{"2", "S", "1:100"}, StepOutcome::Kind::Failed, "invalid XP scale format: '1:100'"},
      {{"2", "S", "1=0XP"}, StepOutcome::Kind::Failed, "drawing_units must be positive"},
      {{"3", "S", "1=50XP"}, StepOutcome::Kind::Failed, "Viewport is locked. Unlock first with VPORT → Lock → Off"},
      {{"2", "L", "maybe"}, StepOutcome::Kind::Failed, "请输入 On 或 Off"},
      {{"2", "S", "2.5=3.0XP"}, StepOutcome::Kind::Notice, "Viewport scale set to 2.5=3.0XP (factor: 0.8333)"},
  };
  // The cases share both viewports and run in order. The last one leaves viewport 2 at 2.5=3.0XP
  // for the checks after the loop.
  for (const Case& c : cases) {
    CommandAnswer last = begin("VPORT");
    for (const std::string& t : c.texts) last = type(t);
    EXPECT_EQ(kind_of(last), c.kind) << c.texts.back();
    EXPECT_EQ(message_of(last), c.message) << c.texts.back();
    session.cancel_command();
  }
  // The scale text is kept exactly as typed.
  EXPECT_EQ(viewport(first).standard_scale.value_or(""), "2.5=3.0XP");
  // With 0.8333 against 0.5, the analysis reports non-uniform scales instead of a uniform one.
  const CommandAnswer mixed = run("VPORT", {"2", "A"});
  EXPECT_EQ(message_of(mixed),
            "Viewport Analysis: 2 total, 1 locked\n  Non-uniform scales detected\n  VP 2: 2.5=3.0XP (locked: false)\n"
            "  VP 3: 1=2XP (locked: true)\n");
}

TEST_F(VportTest, LockWords) {
  const EntityId vp = add_viewport(4, {0, 0}, 1.0);
  struct Case {
    std::string word;
    bool locked;
  };
  // Words for on and off are read without regard to case, and an empty text unlocks. The cases
  // alternate, so each one changes the stored state.
  const Case cases[] = {{"on", true}, {"0", false}, {"Y", true}, {"NO", false}, {"1", true},
                        {"off", false}, {"yes", true}, {"", false}, {"ON", true}, {"n", false}};
  for (const Case& c : cases) {
    const CommandAnswer answer = run("VPORT", {"4", "L", c.word});
    EXPECT_EQ(message_of(answer), c.locked ? "Viewport locked" : "Viewport unlocked") << c.word;
    EXPECT_EQ(viewport(vp).locked, c.locked) << c.word;
  }
}

TEST(XpText, WholeNumbersAsIntegers) {
  // Whole numbers print without decimals.
  EXPECT_EQ(view::xp_text(1, 100), "1=100XP");
  // Once one side has a fraction, both sides print with four decimals, 3 included.
  EXPECT_EQ(view::xp_text(2.5, 3), "2.5000=3.0000XP");
}

// --- -LAYER --------------------------------------------------------------------------

TEST_F(ViewSettingsTest, LayerOptions) {
  struct Case {
    std::vector<std::string> texts;
    StepOutcome::Kind kind;
    std::string message;
  };
  // The cases run in order on one drawing. WALLS exists and is current before OFF and F, which are
  // refused on it until M makes DOORS current. ACI 0 and 256 are out of range, and a colour name
  // is refused.
  const Case cases[] = {
      {{"N", "WALLS"}, StepOutcome::Kind::Notice, "已新建图层: WALLS"},
      {{"N", "WALLS"}, StepOutcome::Kind::Failed, "图层已存在"},
      {{"N", ""}, StepOutcome::Kind::Failed, "缺少图层名"},
      {{"S", "WALLS"}, StepOutcome::Kind::Notice, "当前层 = WALLS"},
      {{"S", "NOPE"}, StepOutcome::Kind::Failed, "图层不存在: NOPE"},
      {{"OFF", "WALLS"}, StepOutcome::Kind::Failed, "不能关闭图层 0 或当前层"},
      {{"OFF", "0"}, StepOutcome::Kind::Failed, "不能关闭图层 0 或当前层"},
      {{"F", "0"}, StepOutcome::Kind::Failed, "不能冻结图层 0 或当前层"},
      {{"M", "DOORS"}, StepOutcome::Kind::Notice, "已创建并置为当前层: DOORS"},
      {{"OFF", "WALLS"}, StepOutcome::Kind::Notice, "已关闭: WALLS"},
      {{"ON", "WALLS"}, StepOutcome::Kind::Notice, "已打开: WALLS"},
      {{"F", "WALLS"}, StepOutcome::Kind::Notice, "已冻结: WALLS"},
      {{"T", "WALLS"}, StepOutcome::Kind::Notice, "已解冻: WALLS"},
      {{"LO", "WALLS"}, StepOutcome::Kind::Notice, "已锁定: WALLS"},
      {{"U", "WALLS"}, StepOutcome::Kind::Notice, "已解锁: WALLS"},
      {{"C", "WALLS", "1"}, StepOutcome::Kind::Notice, "图层 WALLS 颜色 = Aci(1)"},
      {{"C", "WALLS", "bylayer"}, StepOutcome::Kind::Notice, "图层 WALLS 颜色 = ByLayer"},
      {{"C", "WALLS", "0"}, StepOutcome::Kind::Failed, "ACI 须为 1–255"},
      {{"C", "WALLS", "256"}, StepOutcome::Kind::Failed, "ACI 须为 1–255"},
      {{"C", "WALLS", "red"}, StepOutcome::Kind::Failed, "无效颜色"},
      {{"C", "NOPE"}, StepOutcome::Kind::Failed, "图层不存在: NOPE"},
      {{"LT", "WALLS", "Dashed"}, StepOutcome::Kind::Notice, "图层 WALLS 线型 = Dashed"},
      {{"Z"}, StepOutcome::Kind::Failed, "未知选项"},
      {{""}, StepOutcome::Kind::Failed, "无待处理选项"},
  };
  for (const Case& c : cases) {
    CommandAnswer last = begin("-LAYER");
    for (const std::string& t : c.texts) last = type(t);
    EXPECT_EQ(kind_of(last), c.kind) << c.texts.front() << " " << c.texts.back();
    EXPECT_EQ(message_of(last), c.message) << c.texts.front() << " " << c.texts.back();
    session.cancel_command();
  }
  // These checks see the net effect of the ordered cases: the later bylayer colour replaced
  // Aci(1), and WALLS was turned back on and thawed.
  ASSERT_NE(layer("WALLS"), nullptr);
  EXPECT_EQ(layer("WALLS")->color, Color::by_layer());
  EXPECT_EQ(layer("WALLS")->linetype, "Dashed");
  EXPECT_TRUE(layer("WALLS")->on);
  EXPECT_FALSE(layer("WALLS")->frozen);
  EXPECT_EQ(layer("DOORS")->linetype, "Continuous") << "a made layer has the defaults";
  EXPECT_EQ(layer("DOORS")->color, Color::aci(7));
  EXPECT_EQ(drawing.doc().sysvars().get_text("CLAYER"), "DOORS");
}

TEST_F(ViewSettingsTest, LayerListAndExit) {
  // The layer is added straight to the layer table, not through the command.
  Layer walls = new_layer("WALLS");
  walls.color = Color::rgb(1, 2, 3);
  walls.on = false;
  drawing.doc().change_layers().add(walls);
  begin("-LAYER");
  const CommandAnswer list = type("?");
  EXPECT_EQ(kind_of(list), StepOutcome::Kind::Notice);
  // Layer 0 is marked current with an asterisk, and an RGB colour prints as Rgb { r, g, b }.
  EXPECT_EQ(message_of(list),
            "图层列表:\n  0 *  visible=true frozen=false locked=false color=Aci(7) ltype=Continuous\n"
            "  WALLS  visible=false frozen=false locked=false color=Rgb { r: 1, g: 2, b: 3 } ltype=Continuous");
  EXPECT_NE(session.active_command(), nullptr) << "the list goes back to the options";
  // x leaves the command, and the answer reports Created and Completed.
  const CommandAnswer exit = type("x");
  EXPECT_EQ(kind_of(exit), StepOutcome::Kind::Created);
  EXPECT_EQ(result_of(exit).status, CommandStatus::Completed);
  EXPECT_EQ(session.active_command(), nullptr);
}

TEST_F(ViewSettingsTest, LayerMakeKeepsAnExistingLayer) {
  Layer walls = new_layer("WALLS");
  walls.color = Color::aci(3);
  drawing.doc().change_layers().add(walls);
  // M on an existing layer only makes it current and keeps its colour 3.
  run("-LAYER", {"M", "WALLS"});
  EXPECT_EQ(layer("WALLS")->color, Color::aci(3));
  EXPECT_EQ(drawing.doc().sysvars().get_text("CLAYER"), "WALLS");
}

TEST_F(ViewSettingsTest, LayerChangesUndoOneByOne) {
  // One -LAYER run performs three options, and each records its own undo step.
  run("-LAYER", {"N", "WALLS", "C", "WALLS", "5", "LO", "WALLS"});
  EXPECT_EQ(undo_steps(), 3u);
  drawing.undo();
  EXPECT_FALSE(layer("WALLS")->locked);
  EXPECT_EQ(layer("WALLS")->color, Color::aci(5));
  drawing.undo();
  EXPECT_EQ(layer("WALLS")->color, Color::aci(7));
  drawing.redo();
  EXPECT_EQ(layer("WALLS")->color, Color::aci(5));
  // After the colour is redone, two undos take back the colour and then the new layer.
  drawing.undo();
  drawing.undo();
  EXPECT_EQ(layer("WALLS"), nullptr);
}

// --- LTSCALE ---------------------------------------------------------------------------

TEST_F(ViewSettingsTest, Ltscale) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // Zero, negative, non-numeric text and 1e999, which overflows a double, all get the same
  // refusal. An accepted value carries into the next case's prompt and expected value.
  const Case cases[] = {{"0", false}, {"-2", false}, {"abc", false}, {"1e999", false},
                        {"2.5", true}, {"3", true}};
  double expected = 1.0;
  for (const Case& c : cases) {
    const CommandAnswer started = begin("LTSCALE");
    // The prompt shows the current scale with three decimals, starting from 1.0.
    EXPECT_EQ(prompt_of(started), "输入新线型比例 <当前: " + settings::fixed(expected, 3) + ">: ");
    const CommandAnswer answer = type(c.text);
    if (c.accepted) {
      expected = std::stod(c.text);
      EXPECT_EQ(kind_of(answer), StepOutcome::Kind::Created) << c.text;
      EXPECT_EQ(result_of(answer).status, CommandStatus::Completed);
    } else {
      EXPECT_EQ(kind_of(answer), StepOutcome::Kind::Failed) << c.text;
      EXPECT_EQ(message_of(answer), "LTSCALE 值必须大于 0") << c.text;
    }
    ASSERT_TRUE(drawing.doc().sysvars().get_real("LTSCALE")) << "stored as a Real";
    EXPECT_EQ(real("LTSCALE"), expected) << c.text;
    session.cancel_command();
  }
  // Undo takes back only the last accepted value, 3, which returns the scale to 2.5.
  const auto version = drawing.data_version();
  drawing.undo();
  EXPECT_EQ(real("LTSCALE"), 2.5);
  EXPECT_GT(drawing.data_version(), version);
}

TEST_F(ViewSettingsTest, LtscaleStepRedrawsEverything) {
  // Pending display changes are taken first, so the full resync seen afterwards comes from the
  // LTSCALE step.
  drawing.take_display_changes();
  run("LTSCALE", {"4"});
  EXPECT_TRUE(drawing.full_resync());
}

// --- PURGE ---------------------------------------------------------------------------

TEST_F(ViewSettingsTest, PurgeNewDrawing) {
  // In a new drawing, Enter at the option prompt purges nothing and reports one referenced item as
  // skipped.
  const CommandAnswer answer = run("PURGE", {""});
  EXPECT_EQ(kind_of(answer), StepOutcome::Kind::Notice);
  EXPECT_EQ(message_of(answer), "Purged 0 items:\nSkipped 1 referenced items.\n");
  EXPECT_EQ(result_of(answer).status, CommandStatus::Completed);
}

TEST_F(ViewSettingsTest, PurgeWords) {
  struct Case {
    std::string word;
    std::string message;
  };
  // L covers layers, lt text styles, BLOCK block definitions and ALL all three. Each case adds one
  // unused item of each kind before purging.
  const Case cases[] = {
      {"L", "Purged 1 items:\n  - Layer EMPTY\nSkipped 0 referenced items.\n"},
      {"lt", "Purged 1 items:\n  - TextStyle Notes\nSkipped 1 referenced items.\n"},
      {"BLOCK", "Purged 1 items:\n  - BlockDefinition Unused\nSkipped 0 referenced items.\n"},
      {"ALL", "Purged 3 items:\n  - Layer EMPTY\n  - TextStyle Notes\n  - BlockDefinition Unused\n"
              "Skipped 1 referenced items.\n"},
  };
  for (const Case& c : cases) {
    Drawing& d = drawing;
    d.doc().change_layers().add(new_layer("EMPTY"));
    TextStyle notes;
    notes.name = "Notes";
    d.doc().change_text_styles().put(notes);
    BlockDefinition unused = BlockDefinition::named("Unused");
    d.doc().change_block_definitions().put(unused);
    const CommandAnswer answer = run("PURGE", {c.word});
    EXPECT_EQ(message_of(answer), c.message) << c.word;
    // Put back what the case left, for the next one.
    d.clear();
  }
  // An unknown option is refused by name.
  EXPECT_EQ(message_of(run("PURGE", {"Q"})), "未知选项: Q");
}

TEST_F(ViewSettingsTest, PurgeIsOneUndoStep) {
  drawing.doc().change_layers().add(new_layer("EMPTY"));
  TextStyle notes;
  notes.name = "Notes";
  drawing.doc().change_text_styles().put(notes);
  const EntityId member = drawing.doc().add_entity(make::line({0, 0, 0}, {1, 1, 0}));
  BlockDefinition unused = BlockDefinition::named("Unused");
  unused.members = {member};
  drawing.doc().change_block_definitions().put(unused);
  // Marking the line as a member ties it to the Unused block, so purging the block removes the
  // line too.
  drawing.doc().set_block_member(member, true);

  run("PURGE", {"A"});
  EXPECT_EQ(drawing.doc().layers().find("EMPTY"), nullptr);
  EXPECT_EQ(drawing.doc().get_entity(member), nullptr) << "a purged block's members go with it";
  // The whole purge is a single undo step, and undo also restores the line's member flag.
  ASSERT_EQ(undo_steps(), 1u);
  drawing.undo();
  EXPECT_NE(drawing.doc().layers().find("EMPTY"), nullptr);
  EXPECT_NE(drawing.doc().tables().text_styles.find("Notes"), nullptr);
  ASSERT_NE(drawing.doc().blocks().definitions.find("Unused"), nullptr);
  EXPECT_NE(drawing.doc().get_entity(member), nullptr);
  EXPECT_TRUE(drawing.doc().is_block_member(member));
  drawing.redo();
  EXPECT_EQ(drawing.doc().tables().text_styles.find("Notes"), nullptr);
  EXPECT_EQ(drawing.doc().blocks().definitions.find("Unused"), nullptr);
}

}  // namespace
}  // namespace cad::testing
