// The shape of the editing commands driven by clicks (FILLET, CHAMFER,
// BREAK, JOIN, PEDIT, SPLINEDIT, LENGTHEN): a cancel ends the command, a
// click goes to the command's own pick, a right click to its own rule (left
// alone unless it has one), pointer moves change nothing, and typed
// keywords are read trimmed and in upper case.
#pragma once

#include <string>
#include <string_view>

#include "cad/command/interactive_command.h"
#include "cad/core/number_text.h"

namespace cad::modify {

class PickCommand : public InteractiveCommand {
 public:
  StepOutcome handle_input(const CommandInput& input, Document& doc) final {
    if (is_finished(command_status())) return StepOutcome::ignored();
    switch (input.kind) {
      case CommandInput::Kind::Cancel:
        reset_command();
        return StepOutcome::cancelled();
      case CommandInput::Kind::Point:
        return take_point(input.point, doc);
      case CommandInput::Kind::RightClick:
        return take_right_click(doc);
      case CommandInput::Kind::Move:
        break;
    }
    return StepOutcome::ignored();
  }

 protected:
  virtual StepOutcome take_point(Point2D point, Document& doc) = 0;
  virtual StepOutcome take_right_click(Document& /*doc*/) { return StepOutcome::ignored(); }

  static std::string keyword(std::string_view text) { return to_upper_ascii(trim(text)); }
  // As keyword, and an option chosen from the prompt's list ("添加(A)") as
  // the key in its brackets.
  static std::string option_keyword(std::string_view text);
};

// Typed text trimmed and in upper case, and an option chosen from a prompt's
// list ("添加(A)") as the key in its brackets.
inline std::string option_keyword_of(std::string_view text) {
  std::string word = to_upper_ascii(trim(text));
  const std::size_t open = word.rfind('(');
  if (open != std::string::npos && open > 0 && word.size() > open + 2 && word.back() == ')')
    return word.substr(open + 1, word.size() - open - 2);
  return word;
}

inline std::string PickCommand::option_keyword(std::string_view text) { return option_keyword_of(text); }

}  // namespace cad::modify
