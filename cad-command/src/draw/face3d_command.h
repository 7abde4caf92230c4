// 3DFACE: three or four corners, in the order picked; Enter after the third
// ends with a triangle. Started by name only.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class Face3DCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "3DFACE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome make_face(Document& doc);
};

}  // namespace cad::draw
