// What DIMEDIT and DIMOVERRIDE share: choosing one existing dimension by a
// pick ("未找到标注" when the pick finds none, "未选择标注" on Enter before one
// is chosen), and rewriting it in place so the step records the change.
#pragma once

#include <functional>

#include "draw/drawing_command.h"

namespace cad::dimensions {

// Sets one override of a dimension, or removes it (the overrides go when
// none is left).
void set_override(DimensionEntity& dim, std::string_view name, double value);
void drop_override(DimensionEntity& dim, std::string_view name);

class DimensionEditCommand : public draw::DrawingCommand {
 public:
  CommandStatus command_status() const final { return status_; }
  void reset_command() final { status_ = CommandStatus::Cancelled; }
  std::optional<EntityId> last_point() const final { return chosen_; }
  bool picks_objects() const override { return !chosen_; }

 protected:
  bool finished() const { return is_finished(status_); }
  void took_input() { status_ = CommandStatus::Running; }
  const std::optional<EntityId>& chosen() const { return chosen_; }

  // The dimension under the pick becomes the chosen one.
  StepOutcome choose_at(Point2D point, const Document& doc);
  // The first dimension among the ids becomes the chosen one.
  StepOutcome choose_among(const std::vector<EntityId>& ids, const Document& doc);
  static StepOutcome nothing_chosen();

  StepOutcome track_pointer(Point2D, const Document&) override { return StepOutcome::ignored(); }

  // Changes the chosen dimension and ends the command.
  StepOutcome rewrite(Document& doc, const std::function<void(DimensionEntity&)>& change);

 private:
  std::optional<EntityId> chosen_;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::dimensions
