// STRETCH: a crossing window (dragged, or two clicked corners), a base point
// and a second point; what the window crosses is stretched by second - base.
// Each step has its own prompt, and the window says how many it crossed.
#pragma once

#include <optional>
#include <vector>

#include "cad/command/interactive_command.h"

namespace cad::modify {

class StretchCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "STRETCH"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_window_select(double x1, double y1, double x2, double y2, bool crossing, Document& doc) override;
  std::optional<PreviewRecord> preview_geometry() const override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }
  std::vector<EntityId> gathered_entities() const override { return crossed_; }

 private:
  // The window's corners are known: what it crosses is taken, and the base
  // point is asked for unless it crossed nothing.
  StepOutcome take_window(Point2D a, Point2D b, const Document& doc);

  // Window corners, then the base point; the next point finishes.
  std::vector<Point2D> points_;
  std::vector<EntityId> crossed_;
  std::optional<Point2D> cursor_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::modify
