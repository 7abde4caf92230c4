// REVISIONCLOUD: a closed loop of arcs along a path picked freely or as a
// rectangle. Every edge of the loop is cut into steps no longer than the arc
// length and each step becomes a quarter-circle arc; the loop's first point
// comes again as its last vertex.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class RevisionCloudCommand final : public PointListCommand {
 public:
  static constexpr std::size_t kMaxVertices = 100000;

  std::string command_name() const override { return "REVISIONCLOUD"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;

 private:
  enum class Mode : std::uint8_t { Start, ArcLength, Free, RectangleFirst, RectangleSecond, Done };

  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override;
  StepOutcome set_arc_length(double value);
  StepOutcome make_cloud(std::span<const Point2D> path, Document& doc);

  std::optional<Point2D> first_corner_;
  double arc_length_ = 0.5;
  Mode mode_ = Mode::Start;
};

// The vertices of the cloud along the closed loop through `path`: the first
// point, then the end of every step of every edge (the closing edge last).
// Nothing when there would be more than `max_vertices`.
std::optional<std::vector<Point2D>> cloud_vertices(std::span<const Point2D> path, double arc_length,
                                                   std::size_t max_vertices);

}  // namespace cad::draw
