// TEXT, MTEXT, TABLE and FIELD driven through the session as the page drives
// them: every typed line arrives as text, clicks as points. Each case checks
// the messages and the entity made, and that refusals leave the drawing as it
// was.
#include <cmath>
#include <numbers>
#include <variant>

#include "cad/command/clock.h"
#include "cad/core/entity_factory.h"
#include "../session_fixture.h"

using namespace cad;
using namespace cad::testing;

namespace text_commands_test {

// One input as the page sends it: a typed line, or a click when `click` is set.
struct Input {
  // The typed line, which send ignores whenever click is set.
  std::string text;
  std::optional<Point2D> click;
};
Input at(double x, double y) { return {{}, Point2D{x, y}}; }
Input typed(std::string text) { return {std::move(text), std::nullopt}; }

class AnnotateCommands : public SessionTest {
 protected:
  // The session gets the member's address, so assigning a new FixedClock to clock later, as the
  // month-end case does, changes the time the fields read.
  AnnotateCommands() { session.set_clock(&clock); }

  // Each input reaches the session as either a click or a typed line.
  CommandAnswer send(const Input& input) { return input.click ? click(input.click->x, input.click->y) : type(input.text); }

  // Starts the command, sends every input, answers the last answer.
  CommandAnswer run(const std::string& command, const std::vector<Input>& inputs) {
    // With no inputs, the answer of begin itself comes back.
    CommandAnswer last = begin(command);
    for (const Input& input : inputs) last = send(input);
    return last;
  }
  // Sends the inputs to the command already running.
  CommandAnswer run_on(const std::vector<Input>& inputs) {
    // This starts from the current state, so an empty list answers the running command's state.
    CommandAnswer last = session.command_state();
    for (const Input& input : inputs) last = send(input);
    return last;
  }

  // The outcome's kind and message, or Ignored for answers that carry none.
  static StepOutcome outcome(const CommandAnswer& answer) {
    // Only a CommandResult carries an outcome, and every other answer reads as Ignored. Checks
    // built on this cannot tell an ignored input from an answer of another kind.
    if (const auto* result = std::get_if<CommandResult>(&answer)) return result->outcome;
    return StepOutcome::ignored();
  }
  std::string prompt() {
    const CommandAnswer state = session.command_state();
    const auto* active = std::get_if<ActiveCommand>(&state);
    // The result is empty when no command is active or the active one shows no prompt.
    return active && active->state.prompt ? active->state.prompt->message : std::string();
  }
  const TextEntity& text_of(const CommandAnswer& answer) { return entity_as<TextEntity>(created(answer)); }

  // The refusal cases check that this stays 0.
  std::size_t count() const { return drawing.doc().entity_count(); }

  // 2024-02-29 09:05:03 UTC.
  FixedClock clock{from_utc({2024, 2, 29, 9, 5, 3})};
};

// x and y must fall within 1e-10, and z must be exactly 0, since every input here is
// two-dimensional.
void expect_at(const Point3D& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-10);
  EXPECT_NEAR(p.y, y, 1e-10);
  EXPECT_EQ(p.z, 0.0);
}

// --- TEXT -------------------------------------------------------------------

TEST_F(AnnotateCommands, TextWithEnterAtHeightAndRotationKeepsTheDefaults) {
  // Enter at the height and rotation prompts keeps 2.5 and 0, and the content line is trimmed but
  // keeps its case.
  begin("TEXT");
  EXPECT_EQ(prompt(), "指定文字插入点或 [对正(J)/样式(S)]（样式=Standard 对正=H0V0）:");
  click(10, 20);
  EXPECT_EQ(prompt(), "指定文字高度 <2.5>:");
  type("");
  EXPECT_EQ(prompt(), "指定文字旋转角度 <0>:");
  type("");
  EXPECT_EQ(prompt(), "输入文字:");
  const CommandAnswer done = type("  Hello  ");
  EXPECT_EQ(outcome(done).kind, StepOutcome::Kind::Created);
  const TextEntity& t = text_of(done);
  expect_at(t.position, 10, 20);
  EXPECT_EQ(t.text, "Hello") << "the content keeps its case";
  EXPECT_EQ(t.height, 2.5);
  EXPECT_EQ(t.rotation, 0.0);
  EXPECT_EQ(t.width_factor(), 1.0);
  EXPECT_EQ(t.style_name(), "Standard");
  EXPECT_EQ(t.alignment_h, 0);
  EXPECT_EQ(t.alignment_v, 0);
  EXPECT_EQ(t.reference_width, 0.0);
  EXPECT_EQ(session.active_command(), nullptr) << "the command ends with the text";
}

TEST_F(AnnotateCommands, TextTakesHeightAndRotationInDegreesAndTheTypedPoint) {
  // DTEXT starts the same command. A typed "10,20" is the insertion point, and a rotation of 90
  // degrees is stored as π/2 radians.
  const TextEntity& t = text_of(run("DTEXT", {typed("10,20"), typed("5"), typed("90"), typed("3.5 m")}));
  expect_at(t.position, 10, 20);
  EXPECT_EQ(t.height, 5.0);
  EXPECT_NEAR(t.rotation, std::numbers::pi / 2, 1e-15);
  EXPECT_EQ(t.text, "3.5 m");
}

TEST_F(AnnotateCommands, TextKeepsHeightAndRotationForAnythingButANumber) {
  struct Case {
    std::string height, rotation;
    double expected_height, expected_degrees;
  };
  // Heights must be finite and positive: 0, -3, nan, 1e400 (which overflows to infinity) and x all
  // keep 2.5, while +4 is taken. Rotations must be finite: abc, inf, nan and 1e400 keep 0, while
  // -45 and 360 are taken unwrapped, so 360 gives 2π.
  const Case cases[] = {
      {"0", "abc", 2.5, 0},        {"-3", "inf", 2.5, 0},    {"nan", "nan", 2.5, 0},
      {"1e400", "-45", 2.5, -45},  {"+4", "360", 4, 360},    {"x", "1e400", 2.5, 0},
  };
  for (const Case& c : cases) {
    // Each case starts a fresh TEXT, because the previous one ended with its text.
    const TextEntity& t = text_of(run("TEXT", {at(0, 0), typed(c.height), typed(c.rotation), typed("a")}));
    EXPECT_EQ(t.height, c.expected_height) << c.height;
    EXPECT_NEAR(t.rotation, c.expected_degrees * std::numbers::pi / 180, 1e-12) << c.rotation;
  }
}

TEST_F(AnnotateCommands, TextJustificationCodesSetHAndV) {
  struct Case {
    const char* code;
    int h, v;
  };
  // h is 0, 1 or 2 for left, centre or right. v is 0 for the plain L, C and R codes, 3 for top, 2
  // for middle and 1 for bottom. Letters match in any case, and each code also has a Chinese name.
  const Case cases[] = {
      {"L", 0, 0},   {"left", 0, 0},  {"左", 0, 0},   {"C", 1, 0},   {"Center", 1, 0}, {"中", 1, 0},
      {"R", 2, 0},   {"RIGHT", 2, 0}, {"右", 2, 0},   {"TL", 0, 3},  {"顶左", 0, 3},   {"tc", 1, 3},
      {"顶中", 1, 3}, {"TR", 2, 3},   {"顶右", 2, 3}, {"ML", 0, 2},  {"中左", 0, 2},   {"mc", 1, 2},
      {"正中", 1, 2}, {"MR", 2, 2},   {"中右", 2, 2}, {"BL", 0, 1},  {"底左", 0, 1},   {"BC", 1, 1},
      {"底中", 1, 1}, {"br", 2, 1},   {"底右", 2, 1},
  };
  for (const Case& c : cases) {
    begin("TEXT");
    // J opens the justification step. A valid code answers with a notice and returns to the
    // insertion step, whose prompt shows the new H and V.
    type("J");
    EXPECT_EQ(prompt(), "输入对正 [L/C/R/TL/TC/TR/ML/MC/MR/BL/BC/BR]:");
    const StepOutcome answer = outcome(type(c.code));
    EXPECT_EQ(answer.kind, StepOutcome::Kind::Notice) << c.code;
    EXPECT_EQ(answer.message, "对正 = H" + std::to_string(c.h) + " V" + std::to_string(c.v)) << c.code;
    EXPECT_EQ(prompt(), "指定文字插入点或 [对正(J)/样式(S)]（样式=Standard 对正=H" + std::to_string(c.h) + "V" +
                            std::to_string(c.v) + "）:");
    // The same command then takes a point, two Enters and a line, so the chosen code lands on the
    // entity.
    const TextEntity& t = text_of(run_on({at(1, 1), typed(""), typed(""), typed("x")}));
    EXPECT_EQ(t.alignment_h, c.h) << c.code;
    EXPECT_EQ(t.alignment_v, c.v) << c.code;
  }
}

TEST_F(AnnotateCommands, TextRefusesAnUnknownJustificationAndStaysAtItsStep) {
  begin("TEXT");
  type("J");
  const StepOutcome answer = outcome(type("XY"));
  EXPECT_EQ(answer.kind, StepOutcome::Kind::Failed);
  EXPECT_EQ(answer.message, "无效对正代码");
  EXPECT_EQ(prompt(), "输入对正 [L/C/R/TL/TC/TR/ML/MC/MR/BL/BC/BR]:");
  EXPECT_EQ(outcome(type("justify")).message, "无效对正代码") << "a keyword of step 0 is no code";
  // Refused codes make nothing.
  EXPECT_EQ(count(), 0u);
}

TEST_F(AnnotateCommands, TextStyleKeepsItsCaseAndDefaultsToStandard) {
  begin("TEXT");
  type("s");
  EXPECT_EQ(prompt(), "输入样式名 <Standard>:");
  // Surrounding blanks are trimmed and the case is kept.
  const StepOutcome named = outcome(type("  RomanS  "));
  EXPECT_EQ(named.kind, StepOutcome::Kind::Notice);
  EXPECT_EQ(named.message, "样式 = RomanS");
  EXPECT_EQ(prompt(), "指定文字插入点或 [对正(J)/样式(S)]（样式=RomanS 对正=H0V0）:");
  // A style no table holds is taken as typed.
  EXPECT_EQ(text_of(run_on({at(0, 0), typed(""), typed(""), typed("x")})).style_name(), "RomanS");

  // This is a fresh TEXT. Here the full keyword 样式 opens the style step, and Enter there picks
  // Standard.
  begin("TEXT");
  type("样式");
  EXPECT_EQ(outcome(type("")).message, "样式 = Standard");
}

TEST_F(AnnotateCommands, TextAtItsFirstStepRefusesWordsAndTakesPoints) {
  begin("TEXT");
  // Plain words, a bare number, Enter, a number with an exponent and a half-numeric pair all fail
  // with the same message, because none of them is a point or J/S.
  for (const char* word : {"hello", "5", "", "-2e1", "1,x"}) {
    const StepOutcome answer = outcome(type(word));
    EXPECT_EQ(answer.kind, StepOutcome::Kind::Failed) << word;
    EXPECT_EQ(answer.message, "请指定插入点，或 J/S") << word;
  }
  // A mouse move draws nothing and a right click is ignored, so the prompt stays at the first
  // step.
  EXPECT_FALSE(move(3, 3).rubber_band);
  EXPECT_EQ(outcome(session.right_click(3, 3)).kind, StepOutcome::Kind::Ignored);
  EXPECT_EQ(prompt(), "指定文字插入点或 [对正(J)/样式(S)]（样式=Standard 对正=H0V0）:");
  // A typed point may carry an exponent; this one is (-1.5, 20).
  type("-1.5,2e1");
  EXPECT_EQ(prompt(), "指定文字高度 <2.5>:");
  // Clicks after the insertion point are not taken.
  EXPECT_EQ(outcome(click(50, 50)).kind, StepOutcome::Kind::Ignored);
  type("");
  EXPECT_EQ(outcome(click(50, 50)).kind, StepOutcome::Kind::Ignored);
  type("");
  EXPECT_EQ(outcome(click(50, 50)).kind, StepOutcome::Kind::Ignored);
  EXPECT_EQ(outcome(type("")).kind, StepOutcome::Kind::Ignored) << "an empty line is no text";
  EXPECT_EQ(prompt(), "输入文字:");
  EXPECT_EQ(count(), 0u);
  // At the content step "10,20" is text, not a point. The entity keeps the earlier insertion point
  // and takes the literal content.
  expect_at(text_of(type("10,20")).position, -1.5, 20);
  // The created text is the only entity, so it comes first in drawing order.
  EXPECT_EQ(entity_as<TextEntity>(*drawing.doc().ordered_entities().front()).text, "10,20");
}

TEST_F(AnnotateCommands, TextCancelledMakesNothing) {
  begin("TEXT");
  click(0, 0);
  type("3");
  // Cancelling after the height leaves nothing made and no active command.
  EXPECT_EQ(std::get<StatusAnswer>(session.cancel_command()).status, StatusAnswer::Status::Cancelled);
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(session.active_command(), nullptr);
}

TEST_F(AnnotateCommands, TextIsOneUndoStep) {
  // The whole command makes one entity, which a single undo removes and a single redo restores.
  text_of(run("TEXT", {at(0, 0), typed(""), typed(""), typed("x")}));
  EXPECT_EQ(count(), 1u);
  drawing.undo();
  EXPECT_EQ(count(), 0u);
  drawing.redo();
  EXPECT_EQ(count(), 1u);
}

// --- MTEXT ------------------------------------------------------------------

TEST_F(AnnotateCommands, MTextTwoClicksMakeTheDefaultContent) {
  begin("MTEXT");
  EXPECT_EQ(prompt(), "指定多行文字插入点");
  // Typed text before the insertion point fails.
  const StepOutcome early = outcome(type("hello"));
  EXPECT_EQ(early.kind, StepOutcome::Kind::Failed);
  EXPECT_EQ(early.message, "请先指定多行文字插入点");
  click(5, 6);
  EXPECT_EQ(prompt(), "输入多行文字内容");
  // The second click ends the command with the default content MTEXT. With the first click at
  // (5,6) and this one at (40,0), the test expects a reference width of 40.
  const TextEntity& t = text_of(click(40, 0));
  expect_at(t.position, 5, 6);
  EXPECT_EQ(t.text, "MTEXT");
  EXPECT_EQ(t.height, 2.5);
  EXPECT_EQ(t.reference_width, 40.0);
}

TEST_F(AnnotateCommands, MTextKeepsTypedContentWithItsCodes) {
  const struct {
    std::vector<Input> inputs;
    std::string content;
  } cases[] = {
      {{typed("1,2"), typed(R"({\fArial|b1;Big}\PNext line)")}, R"({\fArial|b1;Big}\PNext line)"},
      {{at(1, 2), typed("3,4")}, "3,4"},
      {{at(1, 2), typed(""), typed("Mixed Case")}, "Mixed Case"},
  };
  // MT starts MTEXT. The content keeps its formatting codes verbatim, "3,4" at the content step is
  // text, and an empty content line is passed over until real text arrives.
  for (const auto& c : cases) {
    const TextEntity& t = text_of(run("MT", c.inputs));
    expect_at(t.position, 1, 2);
    EXPECT_EQ(t.text, c.content);
  }
}

// --- TABLE ------------------------------------------------------------------

TEST_F(AnnotateCommands, TableTakesItsSizeThenItsCorner) {
  begin("TABLE");
  // The options line reports the current size, which starts at 2 by 2.
  const auto options = [&] {
    const CommandAnswer state = session.command_state();
    return std::get<ActiveCommand>(state).state.prompt->options;
  };
  EXPECT_EQ(prompt(), "指定表格插入点");
  EXPECT_EQ(options(), std::vector<std::string>{"行数 R<n> / 列数 C<n>（当前 2行×2列）"});
  // Row and column words take any letter case and an optional plus sign. Each one answers Continue
  // and updates the options line.
  EXPECT_EQ(outcome(type("r3")).kind, StepOutcome::Kind::Continue);
  type("C+4");
  EXPECT_EQ(options(), std::vector<std::string>{"行数 R<n> / 列数 C<n>（当前 3行×4列）"});
  // The click places the table: 3 rows by 4 columns make 12 cells, all empty and unmerged, with
  // the Standard style's sizes.
  const CommandAnswer done = click(10, 50);
  const TableEntity& table = entity_as<TableEntity>(created(done));
  EXPECT_EQ(table.position, (Point2D{10, 50}));
  EXPECT_EQ(table.rows, 3u);
  EXPECT_EQ(table.cols, 4u);
  EXPECT_EQ(table.style.name, "Standard");
  EXPECT_EQ(table.style.header_row_height, 8.0);
  EXPECT_EQ(table.style.data_row_height, 6.0);
  EXPECT_EQ(table.style.column_widths, std::vector<double>{20.0});
  EXPECT_EQ(table.style.border_lineweight, 0.25);
  EXPECT_EQ(table.style.text_style, "Standard");
  ASSERT_EQ(table.cells.size(), 12u);
  for (const TableCell& cell : table.cells) {
    EXPECT_EQ(cell.text, "");
    EXPECT_EQ(cell.text_style, "Standard");
    EXPECT_EQ(cell.text_height, 2.5);
    EXPECT_FALSE(cell.merged);
    EXPECT_FALSE(cell.merge_src);
  }
}

TEST_F(AnnotateCommands, TableRefusesSizesOutsideOneToAThousand) {
  begin("TABLE");
  // Zero, negative, above-1000 and overflowing counts all fail with the range message.
  for (const char* size : {"R0", "C0", "R1001", "C1000000", "R-2", "R99999999999999999999"}) {
    const StepOutcome answer = outcome(type(size));
    EXPECT_EQ(answer.kind, StepOutcome::Kind::Failed) << size;
    EXPECT_EQ(answer.message, "行列数必须在 1 到 1000 之间") << size;
  }
  // A letter without a whole number after it is ignored rather than refused.
  for (const char* other : {"R", "C+", "R++2", "Rx", "hello", "R2.5"})
    EXPECT_EQ(outcome(type(other)).kind, StepOutcome::Kind::Ignored) << other;
  type("R1000");
  type("c1");
  // Both limits are accepted, and a typed point places the table, so 1000 rows by 1 column give
  // 1000 cells.
  const TableEntity& table = entity_as<TableEntity>(created(type("0,0")));
  EXPECT_EQ(table.rows, 1000u);
  EXPECT_EQ(table.cols, 1u);
  EXPECT_EQ(table.cells.size(), 1000u);
}

// --- FIELD ------------------------------------------------------------------

TEST_F(AnnotateCommands, FieldPreviewsItsValueThenPlacesCodeAndValue) {
  struct Case {
    const char* word;
    std::optional<std::string> filename;
    std::string code, preview;
  };
  // FileName drops the last extension, so "site.plan.dxf" gives "site.plan" and ".dxf" gives an
  // empty name. FileNameFull keeps the whole name, and both show Untitled when there is no name.
  // FilePath is empty in every case here, and the keywords match in any case or by their Chinese
  // names.
  const Case cases[] = {
      {"T", std::nullopt, R"(%<Time \HH:MM:SS%>)", "09:05:03"},
      {"时间", std::nullopt, R"(%<Time \HH:MM:SS%>)", "09:05:03"},
      {"d", std::nullopt, R"(%<Date \YYYY-MM-DD%>)", "2024-02-29"},
      {"日期", std::nullopt, R"(%<Date \YYYY-MM-DD%>)", "2024-02-29"},
      {"F", "site.plan.dxf", "%<FileName%>", "site.plan"},
      {"filename", "site", "%<FileName%>", "site"},
      {"文件名", ".dxf", "%<FileName%>", ""},
      {"F", std::nullopt, "%<FileName%>", "Untitled"},
      {"FILENAMEFULL", "site.plan.dxf", "%<FileNameFull%>", "site.plan.dxf"},
      {"FileNameFull", std::nullopt, "%<FileNameFull%>", "Untitled"},
      {"P", "site.plan.dxf", "%<FilePath%>", ""},
      {"路径", std::nullopt, "%<FilePath%>", ""},
  };
  for (const Case& c : cases) {
    // clear runs for the cases without a filename so that a name from an earlier case cannot carry
    // over; the Untitled previews depend on it.
    if (c.filename) drawing.set_filename(*c.filename);
    else drawing.clear();
    begin("FIELD");
    EXPECT_EQ(prompt(), "选择字段 [日期(D)/时间(T)/文件名(F)/路径(P)]:");
    const StepOutcome chosen = outcome(type(c.word));
    EXPECT_EQ(chosen.kind, StepOutcome::Kind::Notice) << c.word;
    // Choosing a field answers a notice with the code and its preview, and the insertion prompt
    // repeats both.
    EXPECT_EQ(chosen.message, "字段代码 " + c.code + "；求值预览「" + c.preview + "」。指定插入点。") << c.word;
    EXPECT_EQ(prompt(), "指定插入点（代码 " + c.code + " → 预览「" + c.preview + "」）:") << c.word;
    const TextEntity& t = text_of(click(3, 4));
    // The placed text holds the code followed by the preview in brackets, at height 2.5 and
    // rotation 0.
    EXPECT_EQ(t.text, c.code + " [" + c.preview + "]") << c.word;
    EXPECT_EQ(t.height, 2.5);
    EXPECT_EQ(t.rotation, 0.0);
    expect_at(t.position, 3, 4);
  }
}

TEST_F(AnnotateCommands, FieldDateFollowsTheClockAcrossAMonthEnd) {
  // Each run reads the clock as it stands when it runs, so two instants one second apart give
  // dates in different years.
  clock = FixedClock{from_utc({2023, 12, 31, 23, 59, 59})};
  EXPECT_EQ(text_of(run("FIELD", {typed("D"), at(0, 0)})).text, R"(%<Date \YYYY-MM-DD%> [2023-12-31])");
  clock = FixedClock{from_utc({2024, 1, 1, 0, 0, 0})};
  EXPECT_EQ(text_of(run("FIELD", {typed("D"), at(0, 0)})).text, R"(%<Date \YYYY-MM-DD%> [2024-01-01])");
  EXPECT_EQ(text_of(run("FIELD", {typed("T"), at(0, 0)})).text, R"(%<Time \HH:MM:SS%> [00:00:00])");
}

TEST_F(AnnotateCommands, FieldRefusesPointsBeforeAChoiceAndTextAfterIt) {
  begin("FIELD");
  // Before a field is chosen, clicks and right clicks answer a notice, not a failure.
  for (const CommandAnswer& answer : {click(1, 1), session.right_click(1, 1)}) {
    EXPECT_EQ(outcome(answer).kind, StepOutcome::Kind::Notice);
    EXPECT_EQ(outcome(answer).message, "请先选择字段类型");
  }
  const StepOutcome unknown = outcome(type("XYZ"));
  EXPECT_EQ(unknown.kind, StepOutcome::Kind::Failed);
  EXPECT_EQ(unknown.message, "未知字段。可用: DATE / TIME / FILENAME / FILEPATH");
  EXPECT_EQ(prompt(), "选择字段 [日期(D)/时间(T)/文件名(F)/路径(P)]:");
  type("T");
  // After the choice, typed text fails, because only a point is taken.
  const StepOutcome late = outcome(type("hello"));
  EXPECT_EQ(late.kind, StepOutcome::Kind::Failed);
  EXPECT_EQ(late.message, "请指定插入点");
  // No preview follows the mouse, and cancelling leaves nothing made.
  EXPECT_FALSE(move(2, 2).rubber_band);
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(std::get<StatusAnswer>(session.cancel_command()).status, StatusAnswer::Status::Cancelled);
  EXPECT_EQ(count(), 0u);
}

// --- all of them ------------------------------------------------------------

TEST_F(AnnotateCommands, EveryEntityTakesTheCurrentProperties) {
  const LayerId notes = Uuid::random_v4();
  // The layer is added to the table before CLAYER names it.
  drawing.doc().change_layers().put(Layer{notes, "Notes"});
  drawing.doc().change_sysvars().set_text("CLAYER", "Notes");
  drawing.doc().change_sysvars().set_text("CECOLOR", "ACI:3");
  // One entity of each kind is made, each while the Notes layer and ACI 3 colour are current.
  const CommandAnswer made[] = {
      run("TEXT", {at(0, 0), typed(""), typed(""), typed("a")}),
      run("MTEXT", {at(0, 0), typed("b")}),
      run("TABLE", {at(0, 0)}),
      run("FIELD", {typed("D"), at(0, 0)}),
  };
  for (const CommandAnswer& answer : made) {
    EXPECT_EQ(props(created(answer)).layer, notes);
    EXPECT_EQ(props(created(answer)).color, Color::aci(3));
  }
}

}  // namespace text_commands_test
