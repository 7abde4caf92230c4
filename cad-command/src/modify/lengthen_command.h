// LENGTHEN: each pick lengthens the entity under it by 10 at its end, until
// a right click ends the command.
#pragma once

#include "modify/pick_command.h"

namespace cad::modify {

class LengthenCommand final : public PickCommand {
 public:
  static constexpr double kStep = 10.0;

  std::string command_name() const override { return "LENGTHEN"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override;

 private:
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::modify
