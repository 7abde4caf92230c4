// INSERT: a click places a reference to the block the last BLOCK made in
// this drawing ("UnnamedBlock" when none was made), scale 1, rotation 0,
// its attributes at their default values.
#pragma once

#include "modify/pick_command.h"

namespace cad::blocks {

class InsertCommand final : public modify::PickCommand {
 public:
  std::string command_name() const override { return "INSERT"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;

  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::blocks
