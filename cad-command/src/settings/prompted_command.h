// The input conventions of the commands that are answered by typed words
// (the view and settings commands): a finished command takes nothing more, a
// cancel ends it, pointer moves do nothing, a right click is left alone
// unless the command has its own rule for it, and a click is offered to the
// command as a point. Also the small texts these commands
// share: the numbers of their reports and the id of a finished setting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::settings {

class PromptedCommand : public InteractiveCommand {
 public:
  CommandStatus command_status() const override { return status_; }
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  StepOutcome handle_input(const CommandInput& input, Document& doc) final;
  StepOutcome handle_text(std::string_view text, Document& doc) final;
  StepOutcome handle_value(double value, Document& doc) final;

 protected:
  // A click or a typed point; ignored unless the command asks for one.
  virtual StepOutcome take_point(Point2D point, Document& doc);
  // A right click: Enter at a prompt that shows a default, else ignored
  // unless the command gives it a meaning.
  virtual StepOutcome take_right_click(Document& doc);
  // Typed text, trimmed; the empty text is Enter.
  virtual StepOutcome take_text(std::string_view text, Document& doc) = 0;
  // A typed number where the prompt expects one; the text it was typed as
  // by default.
  virtual StepOutcome take_value(double value, Document& doc);

  // Ends the command with this answer.
  StepOutcome finish(StepOutcome outcome) {
    status_ = CommandStatus::Completed;
    return outcome;
  }
  // Ends a command that changed a setting: its answer carries a new id that
  // names no entity, as the page expects of a finished setting.
  StepOutcome finish_setting();

  // The prompt as the command words it, for a command still running.
  std::optional<CommandPrompt> asking(CommandPrompt prompt) const;

 private:
  CommandStatus status_ = CommandStatus::Active;
};

// Typed keywords are matched in upper case.
std::string upper_word(std::string_view text);

// A number with exactly `decimals` decimals, never in exponent form.
std::string fixed(double value, int decimals);

}  // namespace cad::settings
