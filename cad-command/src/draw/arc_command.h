// ARC in three modes: three points (start, end, a point on the arc), centre
// (centre, start, end direction), and end first (end, start, a point on the
// arc). In the modes that take a point on the arc, a typed radius may replace
// that point; the cursor then picks the side of the chord.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class ArcCommand final : public DrawingCommand {
 public:
  std::string command_name() const override { return "ARC"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  std::optional<PreviewRecord> preview_geometry() const override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }

 private:
  enum class Mode : std::uint8_t { ThreePoint = 0, Center = 1, End = 2 };

  // Start and end of the arc in the modes that take them as the first two points.
  std::optional<Point2D> arc_start() const { return mode_ == Mode::End ? second_ : first_; }
  std::optional<Point2D> arc_end() const { return mode_ == Mode::End ? first_ : second_; }

  StepOutcome take_point(Point2D p, Document& doc) override;
  StepOutcome track_pointer(Point2D point, const Document& doc) override;
  StepOutcome make_arc(Point2D center, double radius, double start_angle, double end_angle, Document& doc);

  std::optional<Point2D> first_;
  std::optional<Point2D> second_;
  std::optional<Point2D> center_;
  std::optional<Point2D> cursor_;
  std::int32_t step_ = 0;
  std::optional<EntityId> created_;
  Mode mode_ = Mode::ThreePoint;
  std::uint8_t status_ = 1;
};

}  // namespace cad::draw
