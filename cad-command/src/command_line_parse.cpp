/*
 * Classifies one typed command line into a LineKind. It tries the fixed forms in order (repeat,
 * cancel, transparent, point, number, relative, polar, option keyword) before treating the line as
 * a command. For a command, the first word is resolved through the registry and the other words
 * become typed arguments. Also maps the argument and line-kind enums to display names.
 */
#include "cad/command/command_line_parse.h"

#include <array>

#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"

namespace cad {
namespace {

// Commands that may run inside another one when typed after an apostrophe.
constexpr std::array<std::string_view, 7> kTransparentCommands = {"PAN", "CAL", "SETVAR", "LAYER",
                                                                  "ZOOM", "HELP", "VIEW"};

constexpr std::string_view kEscape = "\x1b";

ParsedLine kind_only(LineKind kind) { return {kind, std::nullopt, std::nullopt, std::nullopt}; }
ParsedLine with_command(LineKind kind, ParsedCommand command) {
  return {kind, std::move(command), std::nullopt, std::nullopt};
}
ParsedLine with_point(LineKind kind, Point2D point) { return {kind, std::nullopt, point, std::nullopt}; }

std::optional<double> trimmed_number(std::string_view text) { return parse_real(trim_unicode(text)); }

// Exactly two numbers separated by the one separator character.
std::optional<Point2D> number_pair(std::string_view text, char separator) {
  const auto at = text.find(separator);
  // Requires exactly one separator, so "1,2,3" or "5" yields no pair.
  if (at == std::string_view::npos || text.find(separator, at + 1) != std::string_view::npos) return std::nullopt;
  const auto a = trimmed_number(text.substr(0, at));
  const auto b = trimmed_number(text.substr(at + 1));
  // Both halves were trimmed before parsing, so "3 , 4" is accepted.
  if (!a || !b) return std::nullopt;
  return Point2D{*a, *b};
}

std::optional<bool> yes_no_word(std::string_view word) {
  const std::string upper = to_upper_ascii(word);
  if (upper == "ON" || upper == "YES" || upper == "TRUE" || upper == "Y") return true;
  if (upper == "NO" || upper == "OFF" || upper == "FALSE" || upper == "N") return false;
  return std::nullopt;
}

// The first word resolved through the registry (as typed, upper-cased, when
// it names nothing), with its category and the other words as arguments.
ParsedCommand resolved_command(const CommandRegistry& registry, const std::vector<std::string_view>& words) {
  // Reads words.front(), so words must not be empty; after_apostrophe checks this before calling.
  const std::string typed = to_upper_ascii(words.front());
  ParsedCommand command;
  // An unknown word stays as typed, in upper case, so the caller still sees what was entered, and
  // category_of then gives none.
  command.name = registry.lookup(typed).value_or(typed);
  command.category = registry.category_of(command.name);
  for (std::size_t i = 1; i < words.size(); ++i) command.args.push_back(parse_command_arg(words[i]));
  return command;
}

ParsedLine after_apostrophe(const CommandRegistry& registry, std::string_view rest) {
  const std::vector<std::string_view> words = split_words(rest);
  if (words.empty()) return kind_only(LineKind::Empty);
  const std::string first = to_upper_ascii(words.front());
  // Compared as typed, without alias lookup. "'Z" is not transparent and comes back as a plain
  // Command named Z, while "'zoom 2" is Transparent with the name ZOOM and one Number argument.
  for (const std::string_view name : kTransparentCommands)
    if (first == name) return with_command(LineKind::Transparent, resolved_command(registry, words));
  // Not one that can run transparently: the word alone, unresolved.
  return with_command(LineKind::Command, ParsedCommand{first, {}, std::nullopt});
}

}  // namespace

std::string_view command_arg_kind_name(CommandArg::Kind kind) {
  static constexpr std::array<std::string_view, 5> kNames = {"Number", "String", "Point", "Bool", "Selection"};
  // Indexed by the enumerator's value, so the array must follow the enum's declaration order.
  return kNames[static_cast<std::size_t>(kind)];
}

std::string_view line_kind_name(LineKind kind) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "repeat_last", "cancel", "empty", "transparent", "point", "number", "relative", "polar", "option_keyword",
      "command"};
  return kNames[static_cast<std::size_t>(kind)];
}

CommandArg parse_command_arg(std::string_view word) {
  // Number is tried first, so "1" is a Number rather than a Bool, while "Y" or "off" become Bool.
  // The Selection kind is never produced here.
  if (const auto value = parse_real(word)) return CommandArg::of_number(*value);
  if (const auto point = number_pair(word, ',')) return CommandArg::of_point(*point);
  if (const auto flag = yes_no_word(word)) return CommandArg::of_bool(*flag);
  return CommandArg::of_text(std::string(word));
}

ParsedLine parse_command_line(const CommandRegistry& registry, std::string_view text) {
  const std::string_view s = trim_unicode(text);
  if (s.empty()) return kind_only(LineKind::RepeatLast);
  if (s == "*cancel*" || s == kEscape) return kind_only(LineKind::Cancel);
  if (s.starts_with('\'')) return after_apostrophe(registry, trim_unicode(s.substr(1)));
  if (const auto point = number_pair(s, ',')) return with_point(LineKind::Point, *point);
  if (const auto value = parse_real(s)) return {LineKind::Number, std::nullopt, std::nullopt, *value};
  if (s.starts_with('@')) {
    const std::string_view rest = s.substr(1);
    if (const auto offsets = number_pair(rest, ',')) return with_point(LineKind::Relative, *offsets);
    // "@10<45" stores the distance 10 as x and the angle 45 as y. "@5", with one number, matches
    // neither form and falls through to the command case.
    if (const auto polar = number_pair(rest, '<')) return with_point(LineKind::Polar, *polar);
  }
  // Only the brackets are checked; the text inside is not kept in the result.
  if (s.starts_with('[') && s.ends_with(']')) return kind_only(LineKind::OptionKeyword);
  return with_command(LineKind::Command, resolved_command(registry, split_words(s)));
}

}  // namespace cad
