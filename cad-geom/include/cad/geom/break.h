// Cutting one entity at a point, or taking out the part between two points:
// the geometry of BREAK. The pieces are worked out from the drawing without
// changing it; applying them replaces the entity in one transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

struct BreakError {
  enum class Kind { EntityNotFound, UnsupportedEntityType, PointNotOnEntity, InvalidBreakPoints, TransactionFailed };
  Kind kind;
  std::string entity_kind;  // for UnsupportedEntityType: "CIRCLE", "Text", ...
  // "EntityNotFound", ..., UnsupportedEntityType("Text").
  std::string message() const;
};

struct BreakPieces {
  std::vector<EntityRecord> pieces;  // with the source's properties and its id
  std::optional<BreakError> error;
};

// Within 1e-6 of a line, an arc or a polyline (a straight segment by the sum
// of the distances to its ends, an arc segment by the arc it draws), the
// entity in two at the point. A point at an end, where one piece would have
// no length, is refused as InvalidBreakPoints. A circle needs two points.
BreakPieces break_at(const Document& doc, const EntityId& id, Point2D point);

// Both points on the entity: the part between them taken out. A line keeps
// the pieces from its start to the point nearer it and from the other point
// to its end, an arc those outside the two points along its sweep, each only
// when longer than 1e-6; a circle keeps the arc from the second point round
// counter-clockwise to the first; a polyline loses the path between the
// points (a closed one becomes one open polyline).
BreakPieces break_between(const Document& doc, const EntityId& id, Point2D first, Point2D second);

struct BreakOutcome {
  std::vector<EntityId> ids;  // the pieces added
  std::optional<BreakError> error;
};

// break_between with a second point, break_at without; the entity is
// replaced by its pieces. An entity on a locked layer is refused as
// TransactionFailed. Every refusal comes before the first change, so nothing
// changes on error; the caller groups the change in its own step or
// transaction.
BreakOutcome break_entity(Document& doc, const EntityId& id, Point2D first, std::optional<Point2D> second);

}  // namespace cad::geom
