// VPOINT: works out a view direction from a picked point, three typed
// numbers, or an azimuth and an elevation, and keeps it as its result. The
// drawing, the view and the camera stay as they are.
#pragma once

#include "cad/core/geometry_types.h"
#include "settings/prompted_command.h"

namespace cad::view {

struct ViewDirection {
  Point3D vector{0, 0, 1};
  double azimuth_degrees = 0.0;    // atan2(y, x)
  double elevation_degrees = 90.0;  // asin(z / length)
};

// The direction of a vector, or nothing for one shorter than 1e-12.
std::optional<ViewDirection> view_direction(Point3D vector);

class VpointCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "VPOINT"; }
  std::optional<CommandPrompt> current_prompt() const override;
  // The direction worked out, once the command has ended.
  const std::optional<ViewDirection>& result() const { return result_; }

 private:
  enum class Stage { Viewpoint, Azimuth, Elevation };
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_value(double value, Document& doc) override;
  StepOutcome take_vector(Point3D vector);
  // A typed elevation is held short of straight up or down; Enter keeps the current one.
  StepOutcome take_angle(double degrees, bool typed);

  Stage stage_ = Stage::Viewpoint;
  ViewDirection current_;
  double azimuth_ = 0.0;
  std::optional<ViewDirection> result_;
};

}  // namespace cad::view
