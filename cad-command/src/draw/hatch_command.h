// HATCH: a picked point inside a closed outline of lines, circles, arcs and
// polylines fills it with a solid associative hatch; the islands inside the
// outline are left as holes unless island detection is switched off.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class HatchCommand final : public DrawingCommand {
 public:
  std::string command_name() const override { return "HATCH"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }
  bool picks_interior_points() const override { return true; }

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }

  bool islands_ = true;
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

}  // namespace cad::draw
