// UCS: makes the world system, a system moved to a new origin, or a system
// through three points the current coordinate system.
#pragma once

#include <vector>

#include "cad/core/tables.h"
#include "settings/prompted_command.h"

namespace cad::view {

class UcsCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "UCS"; }
  std::optional<CommandPrompt> current_prompt() const override;

 private:
  enum class Stage { Option, Origin, ThreePoints };
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_point(Point2D point, Document& doc) override;

  Stage stage_ = Stage::Option;
  std::vector<Point2D> points_;  // the three-point option's points so far
};

// The system through three points: origin at the first, x toward the second,
// y in the plane of the third. A vector shorter than 1e-12 is left zero.
Ucs ucs_from_three_points(Point3D origin, Point3D on_x, Point3D in_plane);

// Makes the system current: the UCSORG, UCSXDIR and UCSYDIR variables take
// its origin and axes; "World" only becomes current by name, any other name
// replaces its table entry.
void set_current_ucs(Document& doc, const Ucs& ucs);

}  // namespace cad::view
