// Commands driven as a user types at their prompts: what each sequence makes
// and which prompts it shows, and a walk over every command's prompts that
// checks that a prompt showing a default in <...> takes it on Enter, whether
// the Enter arrives as empty text or as the page's right click.
#include <fmt/format.h>

#include <regex>
#include <string>
#include <vector>

#include "session_fixture.h"

using namespace cad;
using cad::testing::builtin_registry;
using cad::testing::SessionTest;

namespace {

// "click:x,y" clicks, "right" right-clicks, anything else is typed.
CommandAnswer feed_input(CommandSession& session, const std::string& input) {
  if (input == "right") return session.right_click(0, 0);
  if (input.starts_with("click:")) {
    const std::string rest = input.substr(6);
    return session.click(std::stod(rest.substr(0, rest.find(','))), std::stod(rest.substr(rest.find(',') + 1)), false,
                         1.0);
  }
  return session.enter_text(input);
}

std::string prompt_of(const CommandSession& session) {
  const auto* active = session.active_command();
  const auto prompt = active ? active->current_prompt() : std::nullopt;
  return prompt ? prompt->message : "(none)";
}

std::string describe_made(const Document& doc) {
  std::string out;
  for (const EntityRecord* e : doc.ordered_entities()) {
    if (!out.empty()) out += "; ";
    if (const auto* c = entity_if<Circle>(*e))
      out += fmt::format("Circle ({},{}) r {}", c->center.x, c->center.y, c->radius);
    else if (const auto* t = entity_if<TextEntity>(*e))
      out += fmt::format("Text \"{}\" h {} rot {}", t->text, t->height, t->rotation);
    else
      out += "other";
  }
  return out;
}

struct Typed {
  std::string command;
  std::vector<std::string> inputs;
  std::vector<std::string> prompts;  // the prompt after each input
  std::string made;
};

class PromptSteps : public SessionTest {};

}  // namespace

TEST_F(PromptSteps, TypedSequencesMakeWhatThePromptsSay) {
  const Typed cases[] = {
      // D alone asks for the diameter; the next number or point is one.
      {"CIRCLE", {"108,12", "D", "10"}, {"指定半径或键入数值 [直径(D)]", "指定圆的直径", "(none)"}, "Circle (108,12) r 5"},
      {"CIRCLE", {"0,0", "d", "6,8"}, {"指定半径或键入数值 [直径(D)]", "指定圆的直径", "(none)"}, "Circle (0,0) r 5"},
      {"CIRCLE", {"0,0", "直径", "click:0,4"}, {"指定半径或键入数值 [直径(D)]", "指定圆的直径", "(none)"}, "Circle (0,0) r 2"},
      // D with its number still halves it at the radius prompt.
      {"CIRCLE", {"0,0", "D10"}, {"指定半径或键入数值 [直径(D)]", "(none)"}, "Circle (0,0) r 5"},
      {"CIRCLE", {"0,0", "10"}, {"指定半径或键入数值 [直径(D)]", "(none)"}, "Circle (0,0) r 10"},
      // A refused diameter leaves the diameter prompt.
      {"CIRCLE", {"0,0", "D", "-4"}, {"指定半径或键入数值 [直径(D)]", "指定圆的直径", "指定圆的直径"}, ""},
      // TEXT takes the defaults it shows on Enter, typed or as a right click.
      {"TEXT", {"1,2", "", "", "abc"}, {"指定文字高度 <2.5>:", "指定文字旋转角度 <0>:", "输入文字:", "(none)"},
       "Text \"abc\" h 2.5 rot 0"},
      {"TEXT", {"1,2", "right", "right", "abc"}, {"指定文字高度 <2.5>:", "指定文字旋转角度 <0>:", "输入文字:", "(none)"},
       "Text \"abc\" h 2.5 rot 0"},
      {"TEXT", {"1,2", "5", "right", "x"}, {"指定文字高度 <2.5>:", "指定文字旋转角度 <0>:", "输入文字:", "(none)"},
       "Text \"x\" h 5 rot 0"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.command + " " + fmt::format("{}", fmt::join(c.inputs, " | ")));
    Drawing fresh;
    CommandSession run(fresh, builtin_registry());
    run.begin_command(c.command);
    std::vector<std::string> seen;
    for (const std::string& input : c.inputs) {
      feed_input(run, input);
      seen.push_back(prompt_of(run));
    }
    EXPECT_EQ(std::vector<std::string>(seen.end() - c.prompts.size(), seen.end()), c.prompts);
    EXPECT_EQ(describe_made(fresh.doc()), c.made);
  }
}

// Every command is started on a small drawing and driven with clicks along a
// square; wherever its prompt shows a default in <...>, Enter (typed, or the
// page's right click) must move the command on, and the walk goes on with it.
TEST_F(PromptSteps, EveryPromptWithADefaultTakesItOnEnter) {
  // "<2.5>" is a default; "<D1=1.000 D2=1.000>" shows settings.
  const std::regex shows_default("<[^<>=]+>");
  const std::vector<std::string> clicks = {"click:0,0",   "click:30,0", "click:30,30", "click:0,30",
                                           "click:15,15", "click:45,5", "click:5,45"};
  std::size_t defaults_seen = 0;
  for (const CommandSpec& spec : builtin_registry().commands()) {
    std::vector<std::string> inputs;
    for (std::size_t step = 0; step < 8; ++step) {
      // A fresh drawing replays the inputs so far for each probe.
      const auto replay = [&](Drawing& drawing, CommandSession& session) {
        drawing.doc().add_entity(make::line({0, 0, 0}, {30, 0, 0}));
        drawing.doc().add_entity(make::circle({30, 30, 0}, 5));
        session.begin_command(spec.name);
        for (const std::string& input : inputs) feed_input(session, input);
      };
      Drawing drawing;
      CommandSession session(drawing, builtin_registry());
      replay(drawing, session);
      if (!session.active_command()) break;
      const std::string prompt = prompt_of(session);
      if (!std::regex_search(prompt, shows_default)) {
        inputs.push_back(clicks[step % clicks.size()]);
        continue;
      }
      ++defaults_seen;
      for (const std::string enter : {"", "right"}) {
        SCOPED_TRACE(spec.name + " after " + fmt::format("{}", fmt::join(inputs, " | ")) + " at \"" + prompt +
                     "\" with " + (enter.empty() ? "Enter" : "a right click"));
        Drawing probe_drawing;
        CommandSession probe(probe_drawing, builtin_registry());
        replay(probe_drawing, probe);
        const CommandAnswer answer = feed_input(probe, enter);
        const auto* result = std::get_if<CommandResult>(&answer);
        EXPECT_NE(result, nullptr) << "the Enter was not taken";
        if (!result) continue;
        EXPECT_NE(result->outcome.kind, StepOutcome::Kind::Ignored);
        EXPECT_NE(result->outcome.kind, StepOutcome::Kind::Failed) << result->outcome.message;
        EXPECT_NE(result->outcome.kind, StepOutcome::Kind::Cancelled);
        EXPECT_TRUE(!probe.active_command() || prompt_of(probe) != prompt) << "the prompt stayed";
      }
      inputs.push_back("");
    }
  }
  EXPECT_GE(defaults_seen, 4u);
}
