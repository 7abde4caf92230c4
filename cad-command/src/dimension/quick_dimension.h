// QDIM: Line segments picked one by one (a right click ends the choice),
// then one offset pick; makes a chain of Linear dimensions, one per Line in
// the order picked, each starting where the previous one ended.
#pragma once

#include <vector>

#include "draw/drawing_command.h"

namespace cad::dimensions {

class QuickDimensionCommand final : public draw::DrawingCommand {
 public:
  std::string command_name() const override { return "QDIM"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return true; }
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }
  StepOutcome take_right_click(Document& doc) override;
  StepOutcome pick_line(Point2D point, const Document& doc);
  StepOutcome make_chain(Point2D offset_pick, Document& doc);

  std::vector<EntityId> lines_;
  bool choosing_ = true;
  std::optional<EntityId> created_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
