// The command interface as the page drives it: starting commands, clicks,
// typed input in its fixed order, right clicks, cancel, repeat, scripting,
// pointer moves and the answers' exact JSON as the page receives it.
#include "answer_fixture.h"
#include "cad/core/current_properties.h"

using namespace cad;
using cad::testing::parse;
using cad::testing::ScriptedCommand;
using cad::testing::text;
using SessionTest = cad::testing::AnswerTest;

namespace {

// Gives the Line held by an entity record through entity_as, so segment checks can read start and
// end directly.
const Line& as_line(const EntityRecord& e) { return entity_as<Line>(e); }

}  // namespace

// Each answer is compared as exact text. Keys come out in alphabetical order. An alias such as "c"
// opens CIRCLE at its centre prompt. A command with no command-line factory answers ui_only. The
// name is upper-cased before lookup, as the FOO message shows.
TEST_F(SessionTest, BeginCommandAnswers) {
  struct Case {
    const char* typed;
    const char* answer;
  };
  // The leading space leaves an empty name in front of the separator, so the message ends right
  // after the colon: begin_command does not trim, unlike execute_command_string further down.
  const Case cases[] = {
      {"line", R"({"expectsValue":false,"prompt":"指定起点","requiresPoint":true,"state":"Active","status":"ok"})"},
      {"c", R"({"expectsValue":false,"prompt":"指定圆心","requiresPoint":true,"state":"Active","status":"ok"})"},
      {"ZOOM",
       R"json({"command":"ZOOM","message":"Command ZOOM requires UI interface (no command-line factory)","status":"ui_only"})json"},
      {"foo", R"({"message":"Unknown command: FOO","status":"error"})"},
      {" LINE", R"({"message":"Unknown command: ","status":"error"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // SCOPED_TRACE tags a failing comparison with the typed text, since every case runs through
    // the same assertion.
    EXPECT_EQ(text(session.begin_command(c.typed)), c.answer);
  }
}

// scripted_for is emptied, so no ScriptedCommand is set up for any name and the answer comes from
// the session's own lookup. The alias "u" is reported upper-cased.
TEST_F(SessionTest, RegisteredCommandWithoutAnObjectIsUnknownHere) {
  // UNDO has a factory in the registry but no command object in this engine.
  scripted_for.clear();
  EXPECT_EQ(text(session.begin_command("u")), R"({"message":"Unknown command: U","status":"error"})");
  // A refused start leaves nothing running.
  EXPECT_EQ(session.active_command(), nullptr);
}

// A second begin_command while LINE runs must reset LINE first. LINE's configurator points
// was_reset at a local flag, and the reset sets that flag.
TEST_F(SessionTest, BeginCommandReplacesTheActiveCommand) {
  bool reset = false;
  scripted_for["LINE"] = [&](ScriptedCommand& c) { c.was_reset = &reset; };
  begin("LINE");
  begin("CIRCLE");
  EXPECT_TRUE(reset);
  EXPECT_EQ(session.active_command()->command_name(), "CIRCLE");
}

TEST_F(SessionTest, WordsAfterTheNameAreOfferedToTheCommand) {
  std::vector<std::string> offered;
  scripted_for["LINE"] = [&](ScriptedCommand& c) { c.offered = &offered; };
  // The separator here is U+3000, the ideographic space, so the name is split off at it as at an
  // ASCII space. The rest, "0,0", reaches the command as one offered word.
  begin("line\u30000,0");
  EXPECT_EQ(offered, std::vector<std::string>{"0,0"});
}

// With two ids selected and a command that wants them at once, begin_command offers the selection
// as a single word. It then finishes the command with an empty text, as Enter would. The notice
// becomes a status answer, the selection is emptied, nothing stays active and ERASE becomes the
// last command.
TEST_F(SessionTest, PreselectionFinishesACommandAtOnce) {
  const EntityId a = Uuid::random_v4(), b = Uuid::random_v4();
  selection.ids = {a, b};
  std::vector<std::string> offered;
  scripted_for["ERASE"] = [&](ScriptedCommand& c) {
    c.name = "ERASE";
    c.offered = &offered;
    c.wants_at_once = true;
    // Setting status to Completed before returning is what lets the session drop the command
    // within the same begin_command call.
    c.on_text = [&c](std::string_view text, Document&) {
      EXPECT_EQ(text, "");  // finished with Enter
      c.status = CommandStatus::Completed;
      return StepOutcome::notice("已删除 2 个对象");
    };
  };
  EXPECT_EQ(text(session.begin_command("ERASE")), R"({"action":"status","message":"已删除 2 个对象","status":"ok"})");
  // For ids a and b the single word is "sel:a,b": one "sel:" prefix and the ids joined by commas,
  // not one word per id.
  EXPECT_EQ(offered, std::vector<std::string>{"sel:" + a.to_string() + "," + b.to_string()});
  EXPECT_TRUE(selection.ids.empty());
  EXPECT_EQ(session.active_command(), nullptr);
  EXPECT_EQ(session.last_command_name(), "ERASE");
}

// Starting through the alias E neither offers the preselection nor clears it. Nothing is offered
// and the one selected id stays.
TEST_F(SessionTest, AnAliasStartsWithoutThePreselection) {
  selection.ids = {Uuid::random_v4()};
  std::vector<std::string> offered;
  scripted_for["ERASE"] = [&](ScriptedCommand& c) {
    c.name = "ERASE";
    c.offered = &offered;
  };
  EXPECT_EQ(begin("E")["status"], "ok");
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(selection.ids.size(), 1u);
  EXPECT_EQ(session.last_command_name(), "");  // a start alone names no last command
}

// The first click only records the start and redraws. Each later click completes a segment: the
// answer carries the new entityId, sets continued and asks for the next point, and the following
// segment starts where the previous one ended.
TEST_F(SessionTest, ClicksChainLineSegments) {
  begin("LINE");
  const Json first = click(0, 0);
  EXPECT_EQ(first["action"], "redraw");
  EXPECT_EQ(first["prompt"], "指定终点");
  EXPECT_TRUE(first["snap"].is_null());

  const Json second = click(10, 0);
  EXPECT_EQ(second["status"], "ok");
  EXPECT_EQ(second["action"], "completed");
  EXPECT_EQ(second["continued"], true);
  EXPECT_EQ(second["prompt"], "指定下一点");
  const Line& segment = as_line(entity(second));
  EXPECT_EQ(segment.start, (Point3D{0, 0, 0}));
  EXPECT_EQ(segment.end, (Point3D{10, 0, 0}));

  const Json third = click(10, 5);
  EXPECT_EQ(third["continued"], true);
  EXPECT_EQ(as_line(entity(third)).start, (Point3D{10, 0, 0}));
  EXPECT_EQ(session.last_command_name(), "LINE");
  // Three clicks, two segments: every click after the first adds one line.
  EXPECT_EQ(drawing.doc().entity_count(), 2u);
}

// Once LINE has a start point, empty text is ignored and a right click answers action none with
// the same command and prompt. Only cancel_command ends it, after which command_state reports
// plain idle.
TEST_F(SessionTest, OnlyCancelEndsALine) {
  begin("LINE");
  click(0, 0);
  EXPECT_EQ(text(session.enter_text("")), R"({"message":"empty input","status":"ignored"})");
  const Json right = parse(text(session.right_click(3, 3)));
  EXPECT_EQ(right["action"], "none");
  EXPECT_EQ(right["command"], "LINE");
  EXPECT_EQ(right["prompt"], "指定终点");
  ASSERT_NE(session.active_command(), nullptr);

  EXPECT_EQ(text(session.cancel_command()), R"({"status":"cancelled"})");
  EXPECT_EQ(session.active_command(), nullptr);
  EXPECT_EQ(text(session.command_state()), R"({"status":"idle"})");
}

// A typed end point completes the line and ends the command, unlike the click chain: the answer
// has no continued and no snap keys. "@10,0" is measured from the typed start (0,0), giving
// (10,0).
TEST_F(SessionTest, ATypedEndPointDoesNotChain) {
  begin("LINE");
  type("0,0");
  const Json done = type("@10,0");
  EXPECT_EQ(done["action"], "completed");
  EXPECT_FALSE(done.contains("continued"));
  EXPECT_FALSE(done.contains("snap"));
  EXPECT_EQ(as_line(entity(done)).end, (Point3D{10, 0, 0}));
  EXPECT_EQ(session.active_command(), nullptr);
  EXPECT_EQ(session.last_command_name(), "LINE");
}

// At the radius prompt after a centre at the origin: "D10" is a diameter, so radius 5. "10" is the
// radius itself. "d 3" shows that the D keyword is case-insensitive and may be followed by a
// space, giving 3/2 = 1.5. "@5,0" is a point relative to the centre at distance 5.
TEST_F(SessionTest, TypedNumbersAtARadiusPrompt) {
  struct Case {
    const char* typed;
    double radius;
  };
  const Case cases[] = {{"D10", 5}, {"10", 10}, {"d 3", 1.5}, {"@5,0", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    begin("CIRCLE");
    click(0, 0);
    const Json made = type(c.typed);
    ASSERT_EQ(made["action"], "completed") << made.dump();
    EXPECT_DOUBLE_EQ(entity_as<Circle>(entity(made)).radius, c.radius);
  }
}

TEST_F(SessionTest, BadTypedInputLeavesTheCommandWhereItWas) {
  begin("LINE");
  // At LINE's first prompt these are all refused without moving the command on: letters, four
  // coordinates, a relative point with no last point to measure from, and a trailing comma with a
  // missing coordinate.
  for (const char* bad : {"abc", "1,2,3,4", "@3,4", "3,"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(text(session.enter_text(bad)), R"({"message":"unsupported text input","status":"ignored"})");
  }
  // A U+3000 followed by an ASCII space counts as whitespace only, so it is reported as empty
  // input, not as unsupported.
  EXPECT_EQ(text(session.enter_text("\u3000 ")), R"({"message":"empty input","status":"ignored"})");
  EXPECT_EQ(parse(text(session.command_state()))["prompt"], "指定起点");

  begin("CIRCLE");
  click(0, 0);
  // A zero radius is an error answer, yet the command stays at the radius prompt, as the "D" step
  // that follows shows.
  EXPECT_EQ(text(session.enter_text("0")), R"({"message":"半径必须为正数","status":"error"})");
  // "D" alone chooses the option it names: the next number is a diameter.
  const Json d = type("D");
  EXPECT_EQ(d.value("status", ""), "ok") << d.dump();
  const Json state = parse(text(session.command_state()));
  EXPECT_EQ(state.value("prompt", ""), "指定圆的直径") << state.dump();
  EXPECT_EQ(state.value("state", ""), "Running") << state.dump();
}

// A bare number is a distance. With no last point it runs from the origin along +x, giving (7,0).
// After that it runs from the last point towards the pointer, so with the pointer straight above
// at (7,50) a 5 lands at (7,5).
TEST_F(SessionTest, LoneDistanceGoesTowardsThePointer) {
  begin("LINE");
  const Json start = type("7");  // no last point: from the origin along +x
  EXPECT_EQ(start["action"], "redraw");
  EXPECT_EQ(*session.last_point(), (Point2D{7, 0}));
  move(7, 50);
  const Json done = type("5");
  EXPECT_EQ(as_line(entity(done)).end, (Point3D{7, 5, 0}));
}

// "@2<90" is length 2 at 90 degrees from the last point (1,1): (1+2·cos 90°, 1+2·sin 90°) = (1,3).
// The comparison uses a tolerance because the cosine of the converted angle is not exactly zero.
TEST_F(SessionTest, PolarTypedPoint) {
  begin("LINE");
  type("1,1");
  const Json done = type("@2<90");
  const Line& line = as_line(entity(done));
  EXPECT_NEAR(line.end.x, 1, 1e-12);
  EXPECT_NEAR(line.end.y, 3, 1e-12);
}

// ARC's first prompt offers keywords and still takes a typed point. In a fresh ARC the lower-case
// "c" picks the centre option.
TEST_F(SessionTest, KeywordPromptsStillTakeTypedPoints) {
  begin("ARC");
  const Json start = type("0,0");  // the first prompt also lists C and E
  EXPECT_EQ(start["action"], "redraw");
  EXPECT_EQ(start["prompt"], "指定终点");
  begin("ARC");
  EXPECT_EQ(type("c")["prompt"], "指定圆心");
}

// The scripted SCALE prompt expects a value. Text that is not a plain number, such as "S2.5", goes
// to on_text unchanged and its notice becomes a status answer. Numbers go to on_value: 1000 fails
// with an error answer and keeps the command running, while 2 proceeds with a redraw answer that
// repeats the prompt and a null rubberBand.
TEST_F(SessionTest, ScaleTextAndFailuresAndNotices) {
  std::vector<std::string> texts;
  scripted_for["SCALE"] = [&](ScriptedCommand& c) {
    c.name = "SCALE";
    c.prompt = CommandPrompt{"指定比例因子", {}, false, false, true};
    c.on_text = [&](std::string_view text, Document&) {
      texts.emplace_back(text);
      return StepOutcome::notice("参照");
    };
    c.on_value = [](double v, Document&) { return v > 100 ? StepOutcome::failed("比例过大") : StepOutcome::proceed(); };
  };
  begin("SCALE");
  EXPECT_EQ(text(session.enter_text("S2.5")), R"({"action":"status","message":"参照","status":"ok"})");
  EXPECT_EQ(texts, std::vector<std::string>{"S2.5"});
  EXPECT_EQ(text(session.enter_text("1000")), R"({"message":"比例过大","status":"error"})");
  EXPECT_NE(session.active_command(), nullptr);
  EXPECT_EQ(text(session.enter_text("2")),
            R"({"action":"redraw","expectsValue":true,"prompt":"指定比例因子","rubberBand":null,"status":"ok"})");
}

TEST_F(SessionTest, RightClickWhileIdleRepeatsTheLastCommand) {
  // Before any command has finished, a right click while idle and repeat_last_command give the
  // same answer.
  EXPECT_EQ(text(session.right_click(0, 0)), R"({"message":"no previous command","status":"idle"})");
  EXPECT_EQ(text(session.repeat_last_command()), R"({"message":"no previous command","status":"idle"})");
  begin("CIRCLE");
  click(0, 0);
  click(3, 4);
  EXPECT_EQ(session.last_command_name(), "CIRCLE");
  // After CIRCLE completes, a right click while idle restarts it at its first prompt.
  EXPECT_EQ(parse(text(session.right_click(0, 0)))["prompt"], "指定圆心");
  EXPECT_EQ(session.active_command()->command_name(), "CIRCLE");
}

// The first cancel ends LINE and leaves the selection alone. Only a cancel with nothing running
// clears the selection, and it answers with the now empty selection array.
TEST_F(SessionTest, CancelWhileIdleClearsTheSelection) {
  selection.ids = {Uuid::random_v4()};
  begin("LINE");
  EXPECT_EQ(text(session.cancel_command()), R"({"status":"cancelled"})");
  EXPECT_EQ(selection.ids.size(), 1u);
  EXPECT_EQ(text(session.cancel_command()), R"({"selection":[],"status":"ok"})");
  EXPECT_TRUE(selection.ids.empty());
}

// LINE is scripted so that a Cancel input removes a line drawn beforehand. cancel_command passes
// that input on only when undoes is set. In that case the removal is recorded as exactly one more
// undo step and the line is gone; otherwise the drawing and the history stay as they were.
TEST_F(SessionTest, CancelHandsTheCancelInputOnlyToCommandsThatUndoOnCancel) {
  const EntityId kept = drawing.doc().add_entity(make::line({0, 0, 0}, {1, 0, 0}));
  for (const bool undoes : {false, true}) {
    SCOPED_TRACE(undoes);
    int cancels = 0;
    scripted_for["LINE"] = [&](ScriptedCommand& c) {
      c.undoes = undoes;
      c.on_input = [&](const CommandInput& input, Document& doc) {
        if (input.kind != CommandInput::Kind::Cancel) return StepOutcome::ignored();
        ++cancels;
        doc.remove_entity(kept);
        return StepOutcome::notice("put back");
      };
    };
    begin("LINE");
    // The stack size is taken after begin, so only what the cancel itself records is counted.
    const std::size_t steps = drawing.history().undo_stack().size();
    EXPECT_EQ(text(session.cancel_command()), R"({"status":"cancelled"})");
    EXPECT_EQ(session.active_command(), nullptr);
    EXPECT_EQ(cancels, undoes ? 1 : 0);
    EXPECT_EQ(drawing.history().undo_stack().size(), steps + (undoes ? 1 : 0)) << "what the cancel changed is a step";
    EXPECT_EQ(drawing.doc().get_entity(kept) == nullptr, undoes);
  }
}

TEST_F(SessionTest, CommandStateAndIdleAnswers) {
  // With nothing running, typed text answers only the idle status, with no message.
  EXPECT_EQ(text(session.enter_text("10")), R"({"status":"idle"})");
  // A click with no command is a pick, which the selection answers.
  const CommandAnswer pick = session.click(1, 2, true, 1.0);
  // The pick is checked on the answer variant itself rather than on JSON, because the selection,
  // not the command, handles it.
  ASSERT_TRUE(std::holds_alternative<PickRequested>(pick));
  EXPECT_EQ(std::get<PickRequested>(pick).world, (Point2D{1, 2}));
  EXPECT_TRUE(std::get<PickRequested>(pick).shift);
  begin("CIRCLE");
  click(0, 0);
  // At CIRCLE's radius prompt the state answer shows status "active" rather than "ok", the D
  // option in the options list, and both expectsValue and requiresPoint set, because either a
  // number or a click is accepted.
  EXPECT_EQ(
      text(session.command_state()),
      R"json({"command":"CIRCLE","expectsValue":true,"options":["直径(D)"],"prompt":"指定半径或键入数值 [直径(D)]",)json"
      R"("requiresInput":false,"requiresPoint":true,"state":"Running","status":"active"})");
}

TEST_F(SessionTest, PointerMoveAnswers) {
  // Idle move: the pointer is echoed as the effective point, neither ortho nor polar applies, no
  // snap is found and the tracking lines appear twice, once nested under tracking.
  EXPECT_EQ(text(session.pointer_move(1, 2, 1.0)),
            R"({"effective":{"x":1.0,"y":2.0},"orthoApplied":false,"polarApplied":false,"rubberBand":null,)"
            R"("snap":{"found":false},"tracking":{"trackingLines":[]},"trackingLines":[]})");
  begin("LINE");
  EXPECT_TRUE(move(5, 5)["rubberBand"].is_null());  // no start yet
  click(0, 0);
  // Once LINE has a start point, the rubber band runs from it to the pointer as an open Line
  // preview.
  EXPECT_EQ(move(3, 4)["rubberBand"], parse(R"({"closed":false,"points":[[0.0,0.0],[3.0,4.0]],"previewType":"Line"})"));
}

// The fake snapper reports one endpoint hit at (10,0) on entity on, one horizontal tracking line,
// and ortho switched on.
TEST_F(SessionTest, SnapsReachClicksAndMoves) {
  cad::testing::FakeSnapper snapper;
  const EntityId on = Uuid::random_v4();
  snapper.hits.push_back({{10, 0}, on, 0, 0, SnapKind::Endpoint});
  snapper.lines.push_back({{-9990, 0}, {10010, 0}, "horizontal"});
  snapper.ortho = true;
  session.set_snapper(&snapper);

  begin("LINE");
  // The pointer at (10.5,0.5) is replaced by the snap point, so the effective point is (10,0) and
  // the move answer's snap includes found:true.
  const Json moved = move(10.5, 0.5);
  EXPECT_EQ(moved["snap"],
            parse(R"({"entityId":")" + on.to_string() + R"(","found":true,"type":"endpoint","x":10.0,"y":0.0})"));
  EXPECT_EQ(moved["effective"], parse(R"({"x":10.0,"y":0.0})"));
  EXPECT_EQ(moved["tracking"]["trackingLines"], moved["trackingLines"]);
  EXPECT_EQ(moved["trackingLines"][0]["alignment"], "horizontal");

  click(0, 0);
  // Ortho squares the pointer to the last point before the command sees it.
  const Json squared = move(10, 3);
  EXPECT_EQ(squared["orthoApplied"], true);
  // From the start (0,0), the pointer (10,3) is squared to (10,0): the larger x offset wins and y
  // is dropped.
  EXPECT_EQ(squared["rubberBand"]["points"][1], Json::array({10.0, 0.0}));

  // The click lands on the snap point: its answer names the snap type but omits found, the new
  // line ends at (10,0) and last_point stores the snapped point, not the raw click.
  const Json snapped = click(10.4, 0.3);
  EXPECT_EQ(snapped["snap"]["type"], "endpoint");
  EXPECT_FALSE(snapped["snap"].contains("found"));
  EXPECT_EQ(as_line(entity(snapped)).end, (Point3D{10, 0, 0}));
  EXPECT_EQ(*session.last_point(), (Point2D{10, 0}));
}

// CLAYER names the layer Walls, so the line made in one call by execute_command with a full
// numeric array lands on Walls. Answers from this path name the entity under entity_id rather than
// entityId.
TEST_F(SessionTest, ExecuteCommand) {
  drawing.doc().change_layers().put(Layer{Uuid::random_v4(), "Walls"});
  drawing.doc().change_sysvars().set_text("CLAYER", "Walls");
  const Json line = parse(execute("line", "[0,0,10,0]"));
  EXPECT_EQ(line["status"], "ok");
  EXPECT_EQ(line["command"], "LINE");
  EXPECT_EQ(props(entity(line, "entity_id")).layer, drawing.doc().layers().find("Walls")->id);

  // execute_command_string tolerates leading and trailing spaces, and this text yields a circle
  // centred on (5,5) with radius 2.
  const Json circle = parse(text(session.execute_command_string("  CIRCLE 5 5 x 2 ")));
  EXPECT_EQ(entity_as<Circle>(entity(circle, "entity_id")).center, (Point3D{5, 5, 0}));
  EXPECT_DOUBLE_EQ(entity_as<Circle>(entity(circle, "entity_id")).radius, 2);

  // Too few numbers, or arguments that are no array of numbers: the command starts.
  EXPECT_EQ(parse(execute("LINE", "[0,0]"))["prompt"], "指定起点");
  // An array with a string in it, or text that is not JSON at all, does not run the command: it
  // only starts it at its first prompt.
  EXPECT_EQ(parse(execute("CIRCLE", "[1,2,\"3\"]"))["prompt"], "指定圆心");
  EXPECT_EQ(parse(execute("c", "not json"))["prompt"], "指定圆心");

  EXPECT_THROW(
      {
        try {
          // The unknown-name message keeps the name as given, "foo", unlike begin_command, which
          // upper-cases it.
          execute("foo", "[]");
        } catch (const CommandError& e) {
          EXPECT_STREQ(e.what(), "Unknown command: foo");
          // Rethrowing after the message check lets the outer EXPECT_THROW still see the
          // CommandError.
          throw;
        }
      },
      CommandError);
  // A UI-only name throws here instead of returning the ui_only answer that begin_command gives.
  EXPECT_THROW(execute("ZOOM", "[]"), CommandError);
  EXPECT_THROW(
      {
        try {
          // A space followed by U+3000 counts as an empty command.
          text(session.execute_command_string(" \u3000"));
        } catch (const CommandError& e) {
          EXPECT_STREQ(e.what(), "Empty command");
          throw;
        }
      },
      CommandError);
}

// window_select returns false with nothing running. The scripted COPY handles windows through
// on_window, so the selection goes to it and command_window_text reports commandWindow true.
TEST_F(SessionTest, WindowSelectionWhileACommandRuns) {
  EXPECT_FALSE(session.window_select(0, 0, 1, 1, false));
  scripted_for["COPY"] = [](ScriptedCommand& c) {
    c.name = "COPY";
    c.on_window = [](Document&) { return StepOutcome::proceed(); };
  };
  begin("COPY");
  EXPECT_TRUE(session.window_select(0, 0, 1, 1, true));
  EXPECT_EQ(cad::command_window_text(), R"({"commandWindow":true})");
  begin("LINE");
  EXPECT_FALSE(session.window_select(0, 0, 1, 1, false));  // LINE ignores windows
}
