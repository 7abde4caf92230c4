#include "blocks/block_command.h"

#include <algorithm>

#include "blocks/reference_pick.h"
#include "cad/command/selection/selection.h"
#include "cad/core/block_ops.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"
#include "missed_pick.h"

namespace cad::blocks {

std::optional<CommandPrompt> BlockCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (!base_) return CommandPrompt{"Specify base point for block:", {}, true, false, false};
  return CommandPrompt{"Select entities for block definition:", {}, true, false, false};
}

StepOutcome BlockCommand::take_point(Point2D point, Document& doc) {
  if (!geom::is_finite(point)) return StepOutcome::failed(draw::kOutOfRange);
  status_ = CommandStatus::Running;
  if (!base_) {
    base_ = point;
    return StepOutcome::proceed();
  }
  // Only what is shown in the space being drawn in, and no member of a
  // definition: an entity never ends up in two blocks.
  const auto id = pick_by_box(doc, point, 0.0, [&](const EntityRecord& e) {
    return in_current_space(doc, e) && !is_entity_hidden(doc.layers(), e) &&
           std::find(chosen_.begin(), chosen_.end(), id_of(e)) == chosen_.end();
  });
  if (!id) return missed_pick(command_name());
  chosen_.push_back(*id);
  return StepOutcome::proceed();
}

StepOutcome BlockCommand::take_right_click(Document& doc) {
  if (!base_ || chosen_.empty()) {
    // Nothing chosen: there is nothing to make a block of.
    reset_command();
    return StepOutcome::cancelled();
  }
  const std::string name = free_block_name(doc, kNameStem);
  const OpResult defined = define_block(doc, name, chosen_);
  if (!defined.ok) return StepOutcome::failed(defined.message);
  // The base point is the definition's own, so the reference placed there
  // shows the members where they were drawn.
  const Point3D base = draw::at_height(*base_);
  doc.change_block_definitions().find(name)->base_point = base;
  doc.set_last_made_block(name);
  const EntityId reference = draw::add_with_current_properties(doc, reference_to_block(doc, name, base));
  status_ = CommandStatus::Completed;
  return StepOutcome::created(reference);
}

}  // namespace cad::blocks
