#include "draw/point_command.h"

#include "cad/core/entity_factory.h"
#include "draw/new_entity.h"

namespace cad::draw {

std::optional<CommandPrompt> PointCommand::current_prompt() const {
  if (is_finished(command_status())) return std::nullopt;
  return CommandPrompt{"指定点位置", {}, true, false, false};
}

StepOutcome PointCommand::take_point(Point2D point, Document& doc) {
  // PDMODE and PDSIZE only change how points are drawn; the entity keeps none of them.
  created_ = add_with_current_properties(doc, make::point({point.x, point.y, 0}));
  status_ = 3;
  return StepOutcome::created(*created_);
}

}  // namespace cad::draw
