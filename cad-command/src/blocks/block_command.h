// BLOCK: a base point, then clicks that choose the entities of a new block
// definition; a right click defines the block under a name of its own and
// places a reference to it at the base point.
#pragma once

#include <vector>

#include "modify/pick_command.h"

namespace cad::blocks {

class BlockCommand final : public modify::PickCommand {
 public:
  std::string command_name() const override { return "BLOCK"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  // The first click is the base point; the clicks after it pick objects.
  bool picks_objects() const override { return base_.has_value(); }

  // Names the new blocks are made under: this, or this with a number.
  static constexpr const char* kNameStem = "UnnamedBlock";

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  // Defines the block from what was chosen.
  StepOutcome take_right_click(Document& doc) override;

  CommandStatus status_ = CommandStatus::Active;
  std::optional<Point2D> base_;
  std::vector<EntityId> chosen_;
};

}  // namespace cad::blocks
