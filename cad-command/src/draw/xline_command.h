// XLINE and RAY: a start point and a second point giving the direction (kept
// as the difference of the two points, not normalised).
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class XLineCommand : public PointListCommand {
 public:
  std::string command_name() const override { return ray_ ? "RAY" : "XLINE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  std::optional<PreviewRecord> preview_geometry() const override;

 protected:
  explicit XLineCommand(bool ray) : ray_(ray) {}

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;

  bool ray_;
};

class ConstructionLineCommand final : public XLineCommand {
 public:
  ConstructionLineCommand() : XLineCommand(false) {}
};

class RayCommand final : public XLineCommand {
 public:
  RayCommand() : XLineCommand(true) {}
};

}  // namespace cad::draw
