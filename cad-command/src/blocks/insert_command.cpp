#include "blocks/insert_command.h"

#include "blocks/block_command.h"
#include "cad/core/block_ops.h"
#include "cad/geom/vec.h"
#include "draw/new_entity.h"

namespace cad::blocks {
namespace {

// A reference of that name, for a block the table no longer holds (its
// reference then carries the member list itself).
const BlockEntity* reference_named(const Document& doc, const std::string& name) {
  for (const EntityRecord* entity : doc.ordered_entities())
    if (const auto* reference = entity_if<BlockEntity>(*entity); reference && reference->name == name)
      return reference;
  return nullptr;
}

}  // namespace

std::optional<CommandPrompt> InsertCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  return CommandPrompt{"Specify insertion point:", {}, true, false, false};
}

StepOutcome InsertCommand::take_point(Point2D point, Document& doc) {
  if (!geom::is_finite(point)) return StepOutcome::failed(draw::kOutOfRange);
  const std::string name = doc.blocks().last_made.value_or(BlockCommand::kNameStem);
  BlockEntity reference = reference_to_block(doc, name, draw::at_height(point));
  if (!doc.blocks().definitions.find(name)) {
    const BlockEntity* existing = reference_named(doc, name);
    if (!existing) return StepOutcome::failed("Block definition not found");
    reference.entity_ids = existing->entity_ids;
  }
  const EntityId id = draw::add_with_current_properties(doc, std::move(reference));
  status_ = CommandStatus::Completed;
  return StepOutcome::created(id);
}

}  // namespace cad::blocks
