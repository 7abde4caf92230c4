/*
 * Maps expected-input values to and from text, keeps a bounded command-line history with the
 * newest entry first, and stores the parser's current prompt.
 */
#include "cad/command/command_line_parser.h"

#include <array>

namespace cad {

std::string_view expected_input_name(ExpectedInput expected) {
  static constexpr std::array<std::string_view, 5> kNames = {"AnyText", "Point", "Number", "SelectObjects",
                                                             "YesNo"};
  return kNames[static_cast<std::size_t>(expected)];
}

// Matching is exact and case-sensitive, so any other text, including "Point", falls back to
// AnyText.
ExpectedInput expected_input_from_text(std::string_view text) {
  if (text == "point") return ExpectedInput::Point;
  if (text == "number") return ExpectedInput::Number;
  if (text == "select") return ExpectedInput::SelectObjects;
  if (text == "yesno") return ExpectedInput::YesNo;
  return ExpectedInput::AnyText;
}

void CommandLineHistory::add(std::string text) {
  // Repeating the most recent line adds nothing, but older duplicates stay. Past kLimit entries
  // the oldest is dropped, and entry(0) is always the newest.
  if (!entries_.empty() && entries_.front() == text) return;
  entries_.push_front(std::move(text));
  if (entries_.size() > kLimit) entries_.pop_back();
}

std::optional<std::string> CommandLineHistory::entry(std::size_t index) const {
  if (index >= entries_.size()) return std::nullopt;
  return entries_[index];
}

void CommandLineParser::set_prompt(std::string message, std::string_view expected, std::uint32_t step,
                                   std::uint32_t total_steps, std::vector<std::string> options) {
  prompt_ = CommandLinePrompt{std::move(message), expected_input_from_text(expected), std::move(options), step,
                              total_steps};
}

}  // namespace cad
