/*
 * Implements the shared input handling of the typed-word commands. Each handle_ call ignores input
 * once the command is finished, passes it on to a take_ hook, and moves the status from Active to
 * Running after the first input that was not ignored. Text is trimmed of Unicode white space
 * before take_text sees it. A value reaches take_text as its formatted text unless a command
 * overrides take_value.
 */
#include "settings/prompted_command.h"

#include <cmath>

#include <fmt/format.h>

#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"

namespace cad::settings {

StepOutcome PromptedCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      // Cancel sets the status to Cancelled through reset_command.
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::Point:
    case CommandInput::Kind::RightClick: {
      StepOutcome outcome =
          input.kind == CommandInput::Kind::Point ? take_point(input.point, doc) : take_right_click(doc);
      if (outcome.kind != StepOutcome::Kind::Ignored && status_ == CommandStatus::Active)
        status_ = CommandStatus::Running;
      return outcome;
    }
    default:
      return StepOutcome::ignored();
  }
}

StepOutcome PromptedCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  StepOutcome outcome = take_text(trim_unicode(text), doc);
  if (outcome.kind != StepOutcome::Kind::Ignored && status_ == CommandStatus::Active) status_ = CommandStatus::Running;
  return outcome;
}

StepOutcome PromptedCommand::handle_value(double value, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  StepOutcome outcome = take_value(value, doc);
  if (outcome.kind != StepOutcome::Kind::Ignored && status_ == CommandStatus::Active) status_ = CommandStatus::Running;
  return outcome;
}

StepOutcome PromptedCommand::take_point(Point2D, Document&) { return StepOutcome::ignored(); }

// The page sends Enter as a right click: a prompt that shows a default in
// <...> takes it as Enter does. "<D1=1.000 D2=1.000>" shows settings, not a
// default, and is left alone.
StepOutcome PromptedCommand::take_right_click(Document& doc) {
  const std::optional<CommandPrompt> prompt = current_prompt();
  if (!prompt) return StepOutcome::ignored();
  const std::string& text = prompt->message;
  const auto open = text.rfind('<');
  // Only the last <...> counts. "<全部>" shows a default; "<>" is empty, and "<D1=1.000>" has =
  // inside the brackets, so both are ignored.
  const auto close = open == std::string::npos ? std::string::npos : text.find('>', open);
  const bool shows_default =
      close != std::string::npos && close > open + 1 && text.find('=', open) > close;
  return shows_default ? take_text("", doc) : StepOutcome::ignored();
}

StepOutcome PromptedCommand::take_value(double value, Document& doc) { return take_text(format_real(value), doc); }

StepOutcome PromptedCommand::finish_setting() { return finish(StepOutcome::created(Uuid::random_v4())); }

std::optional<CommandPrompt> PromptedCommand::asking(CommandPrompt prompt) const {
  if (is_finished(status_)) return std::nullopt;
  return prompt;
}

std::string upper_word(std::string_view text) { return to_upper_ascii(trim_unicode(text)); }

// With 3 decimals, -0.0004 lies under 0.0005 and shows as 0.000.
std::string fixed(double value, int decimals) {
  // Zero rather than "-0.000" for a value that rounds to nothing.
  const double shown = std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
  return fmt::format("{:.{}f}", shown, decimals);
}

}  // namespace cad::settings
