/*
 * Collects picks until there is one per prompt, then builds and adds the dimension; three prompts
 * give two proceed steps and a creation on the third pick.
 */
#include "dimension/pick_dimension_command.h"

#include "cad/command/dimension_shapes.h"

namespace cad::dimensions {

std::optional<CommandPrompt> PickDimensionCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  // Indexing by pick count stays in range, since the command finishes when the count reaches the
  // prompt count.
  return CommandPrompt{std::string(prompts_[picks_.size()]), {}, true, false, false};
}

StepOutcome PickDimensionCommand::take_point(Point2D point, Document& doc) {
  picks_.push_back(point);
  if (picks_.size() < prompts_.size()) {
    status_ = CommandStatus::Running;
    return StepOutcome::proceed();
  }
  created_ = add_annotation(doc, build(picks_, doc));
  status_ = CommandStatus::Completed;
  return StepOutcome::created(*created_);
}

}  // namespace cad::dimensions
