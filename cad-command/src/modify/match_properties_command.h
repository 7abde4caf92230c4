// MATCHPROP: the first pick is the source, every later pick a target that
// takes its properties at once; a right click completes.
#pragma once

#include <optional>

#include "cad/command/interactive_command.h"

namespace cad::modify {

class MatchPropertiesCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "MATCHPROP"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 private:
  std::optional<EntityId> source_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::modify
