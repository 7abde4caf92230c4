// CIRCLE: a centre, then a radius picked as a point or typed (D halves a
// typed diameter before it arrives here); D alone at the radius prompt asks
// for a diameter instead, picked or typed.
#pragma once

#include <span>

#include "draw/drawing_command.h"

namespace cad::draw {

class CircleCommand final : public DrawingCommand {
 public:
  std::string command_name() const override { return "CIRCLE"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(step_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_value(double value, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  std::optional<PreviewRecord> preview_geometry() const override;
  void reset_command() override { step_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

  // A script's CIRCLE cx cy r: the circle, or nothing with fewer numbers.
  static std::optional<EntityRecord> from_numbers(std::span<const double> numbers);

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D point, const Document& doc) override;
  StepOutcome make_circle(double radius, Document& doc);

  std::optional<Point2D> center_;
  std::optional<Point2D> cursor_;
  std::optional<EntityId> created_;
  std::uint8_t step_ = 1;  // the status byte: 1 centre, 2 radius, 3 made, 4 cancelled
  bool diameter_ = false;  // step 2 asks for the diameter
};

}  // namespace cad::draw
