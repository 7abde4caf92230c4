// DIVIDE and MEASURE: Point marks along a line, circle, arc, polyline or
// spline, at n equal parts (DIVIDE) or every given distance from the start
// (MEASURE). The curve is picked by a click or named by id after the command
// name. All marks are computed before any is added, so a refusal leaves the
// drawing as it was.
#pragma once

#include "draw/drawing_command.h"

namespace cad::draw {

class DivideCommand : public PointListCommand {
 public:
  // More marks than this in one go are refused: one typed number must not
  // be able to exhaust the memory of the page.
  static constexpr std::size_t kMaxPoints = 100000;
  // A click picks among the curves whose boxes, grown by this, hold it.
  static constexpr double kPickMargin = 4.0;

  std::string command_name() const override { return by_length_ ? "MEASURE" : "DIVIDE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return !chosen_; }
  StepOutcome handle_value(double value, Document& doc) override;
  bool use_preselection(std::string_view text) override;

 protected:
  explicit DivideCommand(bool by_length) : by_length_(by_length) {}

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }

  std::optional<EntityId> chosen_;
  bool by_length_;
};

class DivideByCountCommand final : public DivideCommand {
 public:
  DivideByCountCommand() : DivideCommand(false) {}
};

class MeasureCommand final : public DivideCommand {
 public:
  MeasureCommand() : DivideCommand(true) {}
};

}  // namespace cad::draw
