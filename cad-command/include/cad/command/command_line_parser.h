// The command line's own helper object: it parses lines and offers
// completions over a registry of its own (the built-in names only; aliases
// users add to an engine never reach it), keeps a description of the prompt
// being answered, and keeps the lines entered, newest first.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_completion.h"
#include "cad/command/command_line_parse.h"
#include "cad/command/command_registry.h"

namespace cad {

enum class ExpectedInput { AnyText, Point, Number, SelectObjects, YesNo };

// "AnyText", "Point", ...
std::string_view expected_input_name(ExpectedInput expected);
// "point", "number", "select", "yesno" exactly as written; anything else
// takes any text.
ExpectedInput expected_input_from_text(std::string_view text);

struct CommandLinePrompt {
  std::string message;
  ExpectedInput expected = ExpectedInput::AnyText;
  std::vector<std::string> options;
  std::uint32_t step = 0;
  std::uint32_t total_steps = 0;
  bool operator==(const CommandLinePrompt&) const = default;
};

// Entered lines, newest first, as typed.
class CommandLineHistory {
 public:
  static constexpr std::size_t kLimit = 200;

  // A repeat of the newest line is not stored again; past the limit the
  // oldest line goes.
  void add(std::string text);
  const std::deque<std::string>& entries() const { return entries_; }
  // Entry 0 is the newest; nothing past the oldest.
  std::optional<std::string> entry(std::size_t index) const;

 private:
  std::deque<std::string> entries_;
};

class CommandLineParser {
 public:
  ParsedLine parse(std::string_view text) const { return parse_command_line(registry_, text); }
  std::vector<CommandCompletion> completions(std::string_view prefix) const {
    return command_completions(registry_, prefix);
  }
  std::optional<std::string> common_prefix(std::string_view prefix) const {
    return common_completion_prefix(registry_, prefix);
  }

  void set_prompt(std::string message, std::string_view expected, std::uint32_t step, std::uint32_t total_steps,
                  std::vector<std::string> options = {});
  const std::optional<CommandLinePrompt>& prompt() const { return prompt_; }
  void clear_prompt() { prompt_.reset(); }
  bool has_active_prompt() const { return prompt_.has_value(); }

  CommandLineHistory& history() { return history_; }
  const CommandLineHistory& history() const { return history_; }

 private:
  CommandRegistry registry_ = build_command_registry();
  std::optional<CommandLinePrompt> prompt_;
  CommandLineHistory history_;
};

}  // namespace cad
