/*
 * Provides the shared choose-then-rewrite path for dimension edits. choose_at or choose_among
 * stores one dimension id in chosen_ and marks the command running. rewrite then copies that
 * dimension, applies the change, replaces it in the document and completes the command. The
 * override helpers work on a copied map, so a missing override set is created on demand.
 */
#include "dimension/dimension_edit_command.h"

#include "cad/geom/pick.h"

namespace cad::dimensions {
namespace {

constexpr std::string_view kNotFound = "未找到标注";

bool is_dimension(const Document& doc, const EntityId& id) {
  const EntityRecord* entity = doc.get_entity(id);
  return entity && entity_is<DimensionEntity>(*entity);
}

}  // namespace

void set_override(DimensionEntity& dim, std::string_view name, double value) {
  // Setting a name that already exists replaces its value.
  DimensionOverrides overrides = dim.overrides ? *dim.overrides : DimensionOverrides{};
  overrides.values[std::string(name)] = value;
  dim.overrides = std::move(overrides);
}

void drop_override(DimensionEntity& dim, std::string_view name) {
  if (!dim.overrides) return;
  dim.overrides->values.erase(std::string(name));
  // Erasing the last value removes the override set rather than leaving it empty.
  if (dim.overrides->values.empty()) dim.overrides.reset();
}

StepOutcome DimensionEditCommand::choose_at(Point2D point, const Document& doc) {
  const std::optional<EntityId> hit = geom::pick_edit_entity(doc, point);
  // A pick on anything other than a dimension fails like a miss, and chosen_ is left unchanged.
  if (!hit || !is_dimension(doc, *hit)) return StepOutcome::failed(std::string(kNotFound));
  chosen_ = *hit;
  took_input();
  return StepOutcome::proceed();
}

StepOutcome DimensionEditCommand::choose_among(const std::vector<EntityId>& ids, const Document& doc) {
  // Ids that are missing or not dimensions are skipped; the first dimension in list order wins.
  for (const EntityId& id : ids)
    if (is_dimension(doc, id)) {
      chosen_ = id;
      took_input();
      return StepOutcome::proceed();
    }
  return StepOutcome::failed(std::string(kNotFound));
}

StepOutcome DimensionEditCommand::nothing_chosen() { return StepOutcome::failed("未选择标注"); }

StepOutcome DimensionEditCommand::rewrite(Document& doc, const std::function<void(DimensionEntity&)>& change) {
  // Precondition: a dimension has already been chosen.
  const EntityRecord* entity = doc.get_entity(*chosen_);
  const DimensionEntity* dim = entity ? entity_if<DimensionEntity>(*entity) : nullptr;
  // If the chosen entity has since gone or is no longer a dimension, the edit fails and the
  // command stays open.
  if (!dim) return StepOutcome::failed(std::string(kNotFound));
  DimensionEntity changed = *dim;
  change(changed);
  doc.replace_entity(*chosen_, EntityRecord(std::move(changed)));
  // Every successful rewrite ends the command.
  status_ = CommandStatus::Completed;
  return StepOutcome::created(*chosen_);
}

}  // namespace cad::dimensions
