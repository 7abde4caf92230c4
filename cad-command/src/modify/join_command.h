// JOIN: entities gathered by picks and selection windows; a right click or
// Enter chains them into one polyline and ends the command with a notice
// of what happened.
#pragma once

#include <unordered_set>
#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::modify {

class JoinCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "JOIN"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_window_select(double x1, double y1, double x2, double y2, bool crossing, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 private:
  void select(const EntityId& id);
  StepOutcome join(Document& doc);

  CommandStatus status_ = CommandStatus::Active;
  std::vector<EntityId> selected_;
  std::unordered_set<EntityId> members_;
};

}  // namespace cad::modify
