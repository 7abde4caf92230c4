// TOLERANCE: a feature control frame from its typed text
// "characteristic;values;datums" (values and datums split at ","), placed at
// a picked point.
#pragma once

#include <string>

#include "draw/drawing_command.h"

namespace cad::dimensions {

class ToleranceCommand final : public draw::DrawingCommand {
 public:
  std::string command_name() const override { return "TOLERANCE"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }

  std::optional<std::string> frame_text_;  // set once the first prompt is answered
  std::optional<EntityId> created_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
