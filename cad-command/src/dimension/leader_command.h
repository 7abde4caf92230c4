// LEADER and MLEADER (one command for both): an arrow point, any number of
// vertices until a right click, then the text typed or its point picked;
// makes a multileader whose horizontal landing turns towards the text.
#pragma once

#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::dimensions {

class LeaderCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "MLEADER"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  enum class Step : std::uint8_t { Arrow, Vertices, Text };

  StepOutcome make_leader(Point2D text_point, std::string text, Document& doc);

  Step step_ = Step::Arrow;
  std::vector<Point2D> points_;  // the arrow point, then the picked vertices
  std::optional<EntityId> created_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
