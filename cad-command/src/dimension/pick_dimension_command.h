// What most dimension commands are: a fixed list of point prompts, then one
// dimension made from the picked points with the current properties, and the
// command ends. A command supplies its prompts and how its points make the
// dimension.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "draw/drawing_command.h"

namespace cad::dimensions {

class PickDimensionCommand : public draw::DrawingCommand {
 public:
  std::string command_name() const final { return std::string(name_); }
  CommandStatus command_status() const final { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  void reset_command() final { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const final { return created_; }

 protected:
  PickDimensionCommand(std::string_view name, std::span<const std::string_view> prompts)
      : name_(name), prompts_(prompts) {}

  // Called with as many points as there are prompts.
  virtual DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const = 0;
  // How many points are taken so far.
  std::size_t picked() const { return picks_.size(); }

 private:
  StepOutcome take_point(Point2D point, Document& doc) final;
  StepOutcome track_pointer(Point2D, const Document&) final { return StepOutcome::ignored(); }

  std::string_view name_;
  std::span<const std::string_view> prompts_;
  std::vector<Point2D> picks_;
  std::optional<EntityId> created_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
