// BOUNDARY and REGION: a picked point inside a closed polyline (the
// smallest that holds it) gives a new entity along that polyline. BOUNDARY
// copies it as a closed polyline, bulges included; REGION makes a region
// whose outer loop is its vertex polygon.
#pragma once

#include <variant>

#include "draw/drawing_command.h"

namespace cad::draw {

class EnclosingPolylineCommand : public DrawingCommand {
 public:
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }
  bool picks_interior_points() const override { return true; }

 protected:
  virtual std::string_view prompt_text() const = 0;
  virtual std::string_view not_found_text() const = 0;
  // Adds what the command makes of the polyline found; its id, or the refusal.
  virtual std::variant<EntityId, StepOutcome> make_from(const Polyline& found, Document& doc) const = 0;

 private:
  StepOutcome take_point(Point2D point, Document& doc) final;
  StepOutcome track_pointer(Point2D, const Document&) final { return StepOutcome::ignored(); }

  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

class BoundaryCommand final : public EnclosingPolylineCommand {
 public:
  std::string command_name() const override { return "BOUNDARY"; }

 private:
  std::string_view prompt_text() const override { return "选择内部点"; }
  std::string_view not_found_text() const override { return "未找到边界"; }
  std::variant<EntityId, StepOutcome> make_from(const Polyline& found, Document& doc) const override;
};

class RegionCommand final : public EnclosingPolylineCommand {
 public:
  std::string command_name() const override { return "REGION"; }

 private:
  std::string_view prompt_text() const override { return "选择封闭区域内部点"; }
  std::string_view not_found_text() const override { return "无法创建面域：未找到封闭边界"; }
  std::variant<EntityId, StepOutcome> make_from(const Polyline& found, Document& doc) const override;
};

}  // namespace cad::draw
