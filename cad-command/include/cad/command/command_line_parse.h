// Classifying one line typed at the command line: repeat, cancel, a point,
// a number, relative and polar offsets, an option keyword, or a command
// with typed argument words. Names resolve through the registry given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_registry.h"
#include "cad/core/geometry_types.h"

namespace cad {

// One argument word, tried as a number, a point, a yes/no word, then text.
struct CommandArg {
  enum class Kind { Number, String, Point, Bool, Selection };
  Kind kind = Kind::String;
  double number = 0.0;
  std::string text;
  Point2D point;
  bool flag = false;
  std::vector<std::string> ids;  // Selection: no typed word makes one

  static CommandArg of_number(double value) { return {Kind::Number, value, {}, {}, false, {}}; }
  static CommandArg of_text(std::string value) { return {Kind::String, 0.0, std::move(value), {}, false, {}}; }
  static CommandArg of_point(Point2D value) { return {Kind::Point, 0.0, {}, value, false, {}}; }
  static CommandArg of_bool(bool value) { return {Kind::Bool, 0.0, {}, {}, value, {}}; }
  bool operator==(const CommandArg&) const = default;
};

// "kind": the name the page reads.
std::string_view command_arg_kind_name(CommandArg::Kind kind);

struct ParsedCommand {
  std::string name;
  std::vector<CommandArg> args;
  std::optional<CommandCategory> category;  // none when the name is not registered
  bool operator==(const ParsedCommand&) const = default;
};

enum class LineKind { RepeatLast, Cancel, Empty, Transparent, Point, Number, Relative, Polar, OptionKeyword, Command };

// "repeat_last", "cancel", ...
std::string_view line_kind_name(LineKind kind);

struct ParsedLine {
  LineKind kind = LineKind::RepeatLast;
  std::optional<ParsedCommand> command;  // Transparent and Command
  std::optional<Point2D> point;          // Point; Relative (offsets); Polar (distance, degrees)
  std::optional<double> number;          // Number
  bool operator==(const ParsedLine&) const = default;
};

// Every text has a kind; forms whose parts are not numbers fall through to
// the later kinds, in the end to a command of that name.
ParsedLine parse_command_line(const CommandRegistry& registry, std::string_view text);

// One argument word as parse_command_line types it.
CommandArg parse_command_arg(std::string_view word);

}  // namespace cad
