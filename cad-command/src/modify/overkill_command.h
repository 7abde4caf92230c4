// OVERKILL: removes duplicate lines and circles, among picked entities or in
// the whole drawing, within a tolerance the user may change first.
#pragma once

#include <unordered_set>
#include <vector>

#include "modify/pick_command.h"

namespace cad::modify {

class OverkillCommand final : public PickCommand {
 public:
  std::vector<EntityId> gathered_entities() const override { return selected_; }
  static constexpr double kInitialTolerance = 0.0001;

  std::string command_name() const override { return "OVERKILL"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  StepOutcome handle_window_select(double x1, double y1, double x2, double y2, bool crossing, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  // "sel:" and ids become the first picks.
  bool use_preselection(std::string_view text) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override { return run(doc); }

 private:
  void select(const EntityId& id);
  StepOutcome run(Document& doc);
  StepOutcome set_tolerance(double value);
  void took_input() {
    if (status_ == CommandStatus::Active) status_ = CommandStatus::Running;
  }

  CommandStatus status_ = CommandStatus::Active;
  bool asking_tolerance_ = false;
  double tolerance_ = kInitialTolerance;
  std::vector<EntityId> selected_;
  std::unordered_set<EntityId> members_;
};

}  // namespace cad::modify
