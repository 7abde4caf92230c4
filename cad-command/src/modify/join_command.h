// JOIN: entities gathered by picks and selection windows; a right click or
// Enter chains them into one polyline and ends the command with a notice
// of what happened.
#pragma once

#include <unordered_set>
#include <vector>

#include "modify/pick_command.h"

namespace cad::modify {

class JoinCommand final : public PickCommand {
 public:
  std::vector<EntityId> gathered_entities() const override { return selected_; }
  std::string command_name() const override { return "JOIN"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  StepOutcome handle_window_select(double x1, double y1, double x2, double y2, bool crossing, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override { return join(doc); }

 private:
  void select(const EntityId& id);
  StepOutcome join(Document& doc);

  CommandStatus status_ = CommandStatus::Active;
  std::vector<EntityId> selected_;
  std::unordered_set<EntityId> members_;
};

}  // namespace cad::modify
