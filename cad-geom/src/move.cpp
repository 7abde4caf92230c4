/*
 * Moves entities by the vector from `from` to `to`, refusing a non-finite displacement, then
 * updates the associative dimensions of the entities that moved.
 */
#include "cad/geom/move.h"

#include <cmath>

#include "cad/geom/associative.h"
#include "cad/geom/transform.h"
#include "entity_edits.h"

namespace cad::geom {

MoveOutcome move_entities(Document& doc, const std::vector<EntityId>& ids, Point2D from, Point2D to) {
  MoveOutcome outcome;
  const double dx = to.x - from.x, dy = to.y - from.y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) {
    outcome.status = GeomStatus::failure("Displacement is not finite");
    return outcome;
  }
  outcome.moved =
      detail::edit_in_place(doc, ids, [&](EntityRecord& e) { return static_cast<bool>(translate_entity(e, dx, dy)); });
  // Only the ids that edit_in_place reports as moved are passed on.
  update_associative_dimensions(doc, outcome.moved);
  return outcome;
}

}  // namespace cad::geom
