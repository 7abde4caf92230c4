// WIPEOUT: a masking area bounded by a rectangle (two corners) or a polygon
// (three or more points), with or without its frame drawn.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class WipeoutCommand final : public PointListCommand {
 public:
  std::string command_name() const override { return "WIPEOUT"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override;
  StepOutcome make_wipeout(std::span<const Point2D> boundary, Document& doc);

  bool polygon_ = false;
  bool frame_ = false;
};

}  // namespace cad::draw
