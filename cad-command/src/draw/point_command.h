// POINT: one click, one Point entity.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

// The status byte follows LINE's meaning: 1 while waiting, 3 once the point is made by take_point,
// 4 after reset_command. It is cast straight to CommandStatus.
class PointCommand final : public DrawingCommand {
 public:
  std::string command_name() const override { return "POINT"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  // Pointer moves are ignored, since a single point needs no preview.
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }

  // Set by take_point and answered by last_point.
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

}  // namespace cad::draw
