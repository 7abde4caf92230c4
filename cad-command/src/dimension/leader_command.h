// LEADER and MLEADER (one command for both): an arrow point, any number of
// vertices until a right click, then the text typed or its point picked;
// makes a multileader whose horizontal landing turns towards the text.
#pragma once

#include <vector>

#include "draw/drawing_command.h"

namespace cad::dimensions {

class LeaderCommand final : public draw::DrawingCommand {
 public:
  std::string command_name() const override { return "MLEADER"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  enum class Step : std::uint8_t { Arrow, Vertices, Text };

  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }
  StepOutcome take_right_click(Document& doc) override;
  StepOutcome make_leader(Point2D text_point, std::string text, Document& doc);

  Step step_ = Step::Arrow;
  std::vector<Point2D> points_;  // the arrow point, then the picked vertices
  std::optional<EntityId> created_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
