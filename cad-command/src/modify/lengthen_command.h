// LENGTHEN: each pick lengthens the entity under it by 10 at its end, until
// a right click ends the command.
#pragma once

#include "cad/command/interactive_command.h"

namespace cad::modify {

class LengthenCommand final : public InteractiveCommand {
 public:
  static constexpr double kStep = 10.0;

  std::string command_name() const override { return "LENGTHEN"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 private:
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::modify
