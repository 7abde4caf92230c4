// TOLERANCE: a feature control frame from a typed specification
// "characteristic;values;datums" (values and datums split at ","), placed at
// a picked point.
#pragma once

#include <string>

#include "cad/command/interactive_command.h"

namespace cad::dimensions {

class ToleranceCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "TOLERANCE"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  std::optional<std::string> specification_;  // set once the first prompt is answered
  std::optional<EntityId> created_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
