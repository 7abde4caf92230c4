/*
 * Runs INSERT. One click builds a reference at that point to the block the last BLOCK made, or to
 * the stem name, and asks one question per attribute definition. The reference is either placed at
 * once or held in reference_ while the answers come in. answered_ counts the answers and indexes
 * both questions_ and the reference's attributes. place adds the reference with the current
 * properties and completes the command.
 */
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
  // Walks the entities in drawing order and returns the first reference whose name matches, or
  // nullptr when none does.
  for (const EntityRecord* entity : doc.ordered_entities())
    if (const auto* reference = entity_if<BlockEntity>(*entity); reference && reference->name == name)
      return reference;
  return nullptr;
}

}  // namespace

std::optional<CommandPrompt> InsertCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  if (!reference_) return CommandPrompt{"Specify insertion point:", {}, true, false, false};
  const Question& asked = questions_.at(answered_);
  return CommandPrompt{asked.prompt + " <" + asked.default_value + ">: ", {}, false, true, false};
}

StepOutcome InsertCommand::take_point(Point2D point, Document& doc) {
  if (reference_) return StepOutcome::ignored();
  if (!geom::is_finite(point)) return StepOutcome::failed(draw::kOutOfRange);
  // With last_made empty, a drawing where BLOCK never ran looks for "UnnamedBlock".
  const std::string name = doc.blocks().last_made.value_or(BlockCommand::kNameStem);
  BlockEntity reference = reference_to_block(doc, name, draw::at_height(point));
  // When the table lacks the name, the member list is copied from an existing reference of that
  // name; with neither, the click fails and nothing is kept.
  if (!doc.blocks().definitions.find(name)) {
    const BlockEntity* existing = reference_named(doc, name);
    if (!existing) return StepOutcome::failed("Block definition not found");
    reference.entity_ids = existing->entity_ids;
  }
  // A definition with no prompt text is asked for by its tag, and its default is kept for the
  // prompt's angle brackets.
  questions_.clear();
  for (const AttDefEntity* definition : attribute_definitions(doc, name))
    questions_.push_back({definition->prompt.empty() ? definition->tag : definition->prompt,
                          definition->default_value});
  reference_ = std::move(reference);
  // With no attributes, the reference is placed on the click itself.
  if (questions_.empty()) return place(doc);
  return StepOutcome::proceed();
}

StepOutcome InsertCommand::handle_text(std::string_view text, Document& doc) {
  if (is_finished(status_) || !reference_) return StepOutcome::ignored();
  return take_value(text, doc);
}

StepOutcome InsertCommand::take_value(std::string_view text, Document& doc) {
  // Checked again because take_right_click enters here directly, without passing through
  // handle_text.
  if (is_finished(status_) || !reference_) return StepOutcome::ignored();
  // The attributes follow the definitions one for one, in their order.
  if (!text.empty()) reference_->attributes.at(answered_).value = std::string(text);
  // With two attributes, the first answer returns proceed and the second places the reference.
  ++answered_;
  if (answered_ < questions_.size()) return StepOutcome::proceed();
  return place(doc);
}

StepOutcome InsertCommand::place(Document& doc) {
  // The reference is moved out and then reset, so reference_ is empty afterwards and the Completed
  // status makes later input ignored.
  const EntityId id = draw::add_with_current_properties(doc, std::move(*reference_));
  reference_.reset();
  status_ = CommandStatus::Completed;
  return StepOutcome::created(id);
}

}  // namespace cad::blocks
