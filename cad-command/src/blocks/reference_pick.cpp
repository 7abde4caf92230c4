/*
 * Holds the reference pick shared by the block commands, which widens the hit box by
 * kReferencePickMargin and sorts the hit into a kind, and the current-space test.
 */
#include "blocks/reference_pick.h"

#include "cad/command/selection/selection.h"

namespace cad::blocks {

ReferencePick pick_reference(const Document& doc, Point2D point) {
  const auto id = pick_by_box(doc, point, kReferencePickMargin);
  // No entity within the margin leaves Kind::Nothing with a default id.
  if (!id) return {};
  const EntityRecord* entity = doc.get_entity(*id);
  // An id that no longer resolves to an entity counts as NotAReference, not as Nothing.
  const bool reference = entity && entity_is<BlockEntity>(*entity);
  return {reference ? ReferencePick::Kind::Reference : ReferencePick::Kind::NotAReference, *id};
}

bool in_current_space(const Document& doc, const EntityRecord& entity) {
  const auto* paper = std::get_if<space::Paper>(&doc.layouts().space());
  const Space current = paper ? Space::paper(paper->layout) : Space::model();
  return props(entity).space == current;
}

}  // namespace cad::blocks
