/*
 * Covers the command-line layer. CommandLineParser::parse sorts one typed line into a LineKind and
 * fills at most one payload: a command with arguments, a point, or a number. completions and
 * common_prefix rank registry names and aliases against a typed prefix. The prompt calls hold one
 * expected-input prompt at a time, and CommandLineHistory keeps entered lines newest first. The
 * display names of kinds, argument kinds and expected inputs are checked as well.
 */
#include "cad/command/command_line_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace cad;

namespace {

// ParsedLine is aggregate-initialised in the order kind, command, point, number; these helpers set
// one payload and leave the others empty.
ParsedLine kind_only(LineKind kind) { return {kind, std::nullopt, std::nullopt, std::nullopt}; }
ParsedLine with_point(LineKind kind, double x, double y) {
  return {kind, std::nullopt, Point2D{x, y}, std::nullopt};
}
ParsedLine with_command(LineKind kind, std::string name, std::vector<CommandArg> args,
                        std::optional<CommandCategory> category) {
  return {kind, ParsedCommand{std::move(name), std::move(args), category}, std::nullopt, std::nullopt};
}

struct ParseCase {
  std::string_view input;
  ParsedLine expected;
};

// Empty or whitespace-only lines, the ideographic space included, mean repeat the last command,
// and a quote alone or with spaces is Empty. Only some full names run transparently with their
// arguments parsed: ZOOM, SETVAR, and CAL, which has no category. An alias such as Z, or a command
// such as LINE after a quote, comes back as a plain Command with the quote dropped, the word
// upper-cased, and no arguments or category.
TEST(CommandLineParse, GivesEachKind) {
  using A = CommandArg;
  // A point needs exactly two numbers, spaces and exponents allowed. 10,20,30 and words that some
  // number parsers accept (inf, nan, hex) fall through to upper-cased command names. Relative and
  // polar points share the point field: for @10<45, x holds the distance 10 and y the angle 45 as
  // typed. A non-number or a second < makes the text a command name. [Close] is an option keyword
  // with no payload, while a lone [ is a command name.
  const ParseCase cases[] = {
      {"", kind_only(LineKind::RepeatLast)},
      {"  \t\u3000 ", kind_only(LineKind::RepeatLast)},
      {"*cancel*", kind_only(LineKind::Cancel)},
      {"\x1b", kind_only(LineKind::Cancel)},
      {"'", kind_only(LineKind::Empty)},
      {"'   ", kind_only(LineKind::Empty)},
      {"'zoom 2", with_command(LineKind::Transparent, "ZOOM", {A::of_number(2)}, CommandCategory::View)},
      {"'setvar osmode 33",
       with_command(LineKind::Transparent, "SETVAR", {A::of_text("osmode"), A::of_number(33)},
                    CommandCategory::Settings)},
      {"'CAL", with_command(LineKind::Transparent, "CAL", {}, std::nullopt)},
      {"'z 2", with_command(LineKind::Command, "Z", {}, std::nullopt)},
      {"'line 0,0", with_command(LineKind::Command, "LINE", {}, std::nullopt)},
      {"10,20", with_point(LineKind::Point, 10, 20)},
      {"10, 20", with_point(LineKind::Point, 10, 20)},
      {" -1.5e1 ,2 ", with_point(LineKind::Point, -15, 2)},
      {"10,20,30", with_command(LineKind::Command, "10,20,30", {}, std::nullopt)},
      {"5", {LineKind::Number, std::nullopt, std::nullopt, 5.0}},
      {"-2.5e-1", {LineKind::Number, std::nullopt, std::nullopt, -0.25}},
      {"inf", with_command(LineKind::Command, "INF", {}, std::nullopt)},
      {"nan", with_command(LineKind::Command, "NAN", {}, std::nullopt)},
      {"0x10", with_command(LineKind::Command, "0X10", {}, std::nullopt)},
      {"@5,0", with_point(LineKind::Relative, 5, 0)},
      {"@10<45", with_point(LineKind::Polar, 10, 45)},
      {"@a<b", with_command(LineKind::Command, "@A<B", {}, std::nullopt)},
      {"@1<2<3", with_command(LineKind::Command, "@1<2<3", {}, std::nullopt)},
      {"[Close]", kind_only(LineKind::OptionKeyword)},
      {"[", with_command(LineKind::Command, "[", {}, std::nullopt)},
      {"l 0,0 on", with_command(LineKind::Command, "LINE", {A::of_point({0, 0}), A::of_bool(true)},
                                CommandCategory::Draw)},
      {"pe", with_command(LineKind::Command, "PEDIT", {}, CommandCategory::Modify)},
      {"circle 5 off n Y no yes true FALSE", with_command(LineKind::Command, "CIRCLE",
                                                         {A::of_number(5), A::of_bool(false), A::of_bool(false),
                                                          A::of_bool(true), A::of_bool(false), A::of_bool(true),
                                                          A::of_bool(true), A::of_bool(false)},
                                                         CommandCategory::Draw)},
      {"nosuch Word 1,2,3", with_command(LineKind::Command, "NOSUCH",
                                          {A::of_text("Word"), A::of_text("1,2,3")}, std::nullopt)},
      {"zoom\u3000e", with_command(LineKind::Command, "ZOOM", {A::of_text("e")}, CommandCategory::View)},
  };
  // For commands, the first word resolves through aliases and takes the resolved category, so "l
  // 0,0 on" gives LINE, a point and true. Boolean words are on/off, y/n, yes/no and true/false in
  // any case, so the CIRCLE line gives 5, then false, false, true, false, true, true, false.
  // Unknown names stay upper-cased with no category. Argument text keeps its case, 1,2,3 stays
  // text, and the ideographic space separates arguments.
  const CommandLineParser parser;
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    // Whole ParsedLine values are compared, so a stray payload on any kind fails the case.
    EXPECT_EQ(parser.parse(c.input), c.expected);
  }
}

// Line kinds print in snake case, argument kinds with their enumerator spelling.
TEST(CommandLineParse, KindAndArgumentNames) {
  EXPECT_EQ(line_kind_name(LineKind::RepeatLast), "repeat_last");
  EXPECT_EQ(line_kind_name(LineKind::OptionKeyword), "option_keyword");
  EXPECT_EQ(line_kind_name(LineKind::Command), "command");
  EXPECT_EQ(command_arg_kind_name(CommandArg::Kind::Selection), "Selection");
}

// Keyed by name, so a name listed twice would keep only its last score.
std::map<std::string, double> scores(const std::vector<CommandCompletion>& completions) {
  std::map<std::string, double> out;
  for (const CommandCompletion& c : completions) out[c.name] = c.score;
  return out;
}

TEST(CommandCompletion, ScoresNamesAndAliases) {
  const CommandLineParser parser;
  const auto li = parser.completions("li");
  // A name match scores the typed length over the name's length: 2/4 for LINE and LIST, 2/6 for
  // LIMITS, 2/8 for LINETYPE.
  EXPECT_EQ(scores(li), (std::map<std::string, double>{{"LINE", 0.5}, {"LIST", 0.5}, {"LIMITS", 2.0 / 6}, {"LINETYPE", 0.25}}));
  ASSERT_EQ(li.size(), 4u);
  // Results fall by score. LINE and LIST tie, so only the last two positions are pinned.
  EXPECT_EQ(li[2].name, "LIMITS");
  EXPECT_EQ(li[3].name, "LINETYPE");
  const auto list = std::find_if(li.begin(), li.end(), [](const CommandCompletion& c) { return c.name == "LIST"; });
  // LIST's alias LI also matches li. Each completion carries the row's aliases, category and
  // description.
  EXPECT_EQ(list->aliases, std::vector<std::string>{"LI"});
  EXPECT_EQ(list->category, CommandCategory::Modify);
  EXPECT_EQ(list->description, "列表信息");

  const auto line = parser.completions("line");
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.front().name, "LINE");
  // A full match of the name scores 1.0.
  EXPECT_EQ(line.front().score, 1.0);
  EXPECT_EQ(line.front().aliases, std::vector<std::string>{"L"});

  // Only an alias matches: PL is POLYLINE's, MT and T are MTEXT's.
  EXPECT_EQ(scores(parser.completions("pl")).at("POLYLINE"), 0.5);
  EXPECT_EQ(scores(parser.completions("t")).at("MTEXT"), 0.5);
  // MLINE's own entry points at MULTILINE, so it is one of MULTILINE's aliases.
  const auto ml = parser.completions("mline");
  // MLINE matches as its own name (5 of 5 letters) and MULTILINE through the alias, each appearing
  // once.
  EXPECT_EQ(scores(ml), (std::map<std::string, double>{{"MLINE", 1.0}, {"MULTILINE", 0.5}}));
}

TEST(CommandCompletion, EmptyOrUnknownPrefixGivesNothingAndTheListIsCapped) {
  const CommandLineParser parser;
  // An empty prefix matches nothing rather than everything.
  EXPECT_TRUE(parser.completions("").empty());
  EXPECT_TRUE(parser.completions("zzz").empty());
  const auto d = parser.completions("d");
  // d matches more names than kMaxCompletions, so the list is cut to that size and stays in
  // falling score order.
  EXPECT_EQ(d.size(), kMaxCompletions);
  EXPECT_TRUE(std::is_sorted(d.begin(), d.end(), [](const auto& a, const auto& b) { return a.score > b.score; }));
}

TEST(CommandCompletion, CommonPrefix) {
  const CommandLineParser parser;
  // The result is the longest prefix all matching names share, upper-cased: LINE, LIST, LIMITS and
  // LINETYPE share only LI.
  EXPECT_EQ(parser.common_prefix("li"), "LI");
  EXPECT_EQ(parser.common_prefix("spline"), "SPLINE");  // SPLINE and SPLINEDIT
  // Only SPLINEDIT starts with SPLINED, so the prefix is the whole name.
  EXPECT_EQ(parser.common_prefix("splined"), "SPLINEDIT");
  EXPECT_EQ(parser.common_prefix("zzz"), std::nullopt);
  EXPECT_EQ(parser.common_prefix(""), std::nullopt);
}

TEST(CommandLinePrompt, ExpectedTextMapsExactly) {
  // Only the four lower-case words match, exactly and untrimmed; Point, " point", text and the
  // empty string all give AnyText.
  const std::pair<std::string_view, ExpectedInput> cases[] = {
      {"point", ExpectedInput::Point},      {"number", ExpectedInput::Number},
      {"select", ExpectedInput::SelectObjects}, {"yesno", ExpectedInput::YesNo},
      {"Point", ExpectedInput::AnyText},    {"", ExpectedInput::AnyText},
      {"text", ExpectedInput::AnyText},     {" point", ExpectedInput::AnyText},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(expected_input_from_text(text), expected) << text;
  EXPECT_EQ(expected_input_name(ExpectedInput::SelectObjects), "SelectObjects");
  EXPECT_EQ(expected_input_name(ExpectedInput::AnyText), "AnyText");
}

TEST(CommandLinePrompt, SetReplaceAndClear) {
  CommandLineParser parser;
  EXPECT_FALSE(parser.has_active_prompt());
  parser.set_prompt("指定第一点:", "point", 1, 2, {"U"});
  // A second set_prompt replaces the first whole: message, expected input, both numbers, and the
  // option list, which defaults to empty.
  parser.set_prompt("Select objects", "select", 2, 3);
  EXPECT_TRUE(parser.has_active_prompt());
  // The prompt holds the message, the expected input, the options, then the two numbers passed
  // last.
  EXPECT_EQ(parser.prompt(), (CommandLinePrompt{"Select objects", ExpectedInput::SelectObjects, {}, 2, 3}));
  parser.clear_prompt();
  EXPECT_FALSE(parser.has_active_prompt());
  EXPECT_EQ(parser.prompt(), std::nullopt);
}

TEST(CommandLineHistory, NewestFirstRepeatsIgnoredAndCapped) {
  CommandLineHistory history;
  history.add("line");
  history.add("line");
  history.add("  circle ");
  history.add("");
  history.add("line");
  // Only a repeat of the newest line is dropped. The second "line" goes, but the later "line"
  // after the empty entry is kept. Empty and padded lines are stored untouched.
  EXPECT_EQ(history.entries(), (std::deque<std::string>{"line", "", "  circle ", "line"}));
  // entry counts from the newest at 0 and gives nullopt past the end.
  EXPECT_EQ(history.entry(0), "line");
  EXPECT_EQ(history.entry(2), "  circle ");
  EXPECT_EQ(history.entry(4), std::nullopt);

  CommandLineHistory full;
  for (int i = 0; i < 201; ++i) full.add(std::to_string(i));
  // After 201 adds the oldest, "0", is dropped: the cap keeps 200 lines, with entry 199 being "1".
  EXPECT_EQ(full.entries().size(), CommandLineHistory::kLimit);
  EXPECT_EQ(full.entry(0), "200");
  EXPECT_EQ(full.entry(199), "1");
  EXPECT_EQ(full.entry(200), std::nullopt);
}

}  // namespace
