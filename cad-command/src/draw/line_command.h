// LINE: one segment per command object. The session chains consecutive
// clicks by starting a new LINE seeded with the last click.
#pragma once

#include <span>

#include "draw/drawing_command.h"

namespace cad::draw {

class LineCommand final : public DrawingCommand {
 public:
  std::string command_name() const override { return "LINE"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(step_); }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;
  void reset_command() override { step_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }
  bool seed_point(double x, double y) override;

  // A script's LINE x1 y1 x2 y2: the segment, or nothing with fewer numbers.
  static std::optional<EntityRecord> from_numbers(std::span<const double> numbers);

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D point, const Document& doc) override;

  std::optional<Point2D> start_;
  std::optional<Point2D> end_;
  std::optional<Point2D> cursor_;
  std::optional<EntityId> created_;
  std::uint8_t step_ = 1;  // the status byte: 1 start, 2 end, 3 made, 4 cancelled
};

}  // namespace cad::draw
