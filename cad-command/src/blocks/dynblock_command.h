// DYNBLOCK: a click chooses a reference to a dynamic block, then a typed
// visibility state (by name or by index) becomes the block's current state.
#pragma once

#include "modify/pick_command.h"

namespace cad::blocks {

class DynblockCommand final : public modify::PickCommand {
 public:
  std::string command_name() const override { return "DYNBLOCK"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return block_.empty(); }
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome switch_to(std::string_view state, Document& doc);

  CommandStatus status_ = CommandStatus::Active;
  std::string block_;  // chosen: the block whose state is asked for
};

}  // namespace cad::blocks
