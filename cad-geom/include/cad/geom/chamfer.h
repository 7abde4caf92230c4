// Cutting the corner between two lines with a straight segment, and every
// corner of a polyline: the geometry of CHAMFER.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

struct ChamferError {
  enum class Kind { EntityNotFound, Unsupported, Parallel, InvalidDistance, TransactionFailed };
  Kind kind;
  std::string entity_kind;  // for Unsupported: "Circle", ..., "TABLE"
  // "Entity not found", "Unsupported: Circle", "Lines are parallel",
  // "Invalid distance", "Transaction failed".
  std::string message() const;
};

struct ChamferOutcome {
  std::optional<ChamferError> error;
  // The chamfer line, then (when trimmed) the first and second lines.
  std::vector<EntityId> ids;
};

// Chamfers the corner where the full lines of two Lines meet: the chamfer
// points lie `first_distance` and `second_distance` from the crossing, each
// toward its line's end point; the chamfer line between them carries the
// first line's properties under a new id. Unless `no_trim`, each line keeps
// its id and is cut back to its chamfer point from its end farther from it.
// A negative or non-finite distance, a line shorter than 1e-6 or a result
// that is not finite is "Invalid distance"; an entity on a locked layer
// refuses the change ("Transaction failed"). Nothing changes on error.
ChamferOutcome chamfer_lines(Document& doc, const EntityId& first, const EntityId& second, double first_distance,
                             double second_distance, bool no_trim);

// Bevels each corner between two straight segments of a Polyline of at least
// 3 vertices: the corner is replaced by the points `first_distance` back
// along the incoming segment and `second_distance` on along the outgoing
// one. Corners beside an arc segment, between parallel segments or whose
// distances do not fit are kept, as are the other segments' bulges. The
// polyline keeps its id. False when nothing changed.
bool chamfer_polyline(Document& doc, const EntityId& id, double first_distance, double second_distance);

}  // namespace cad::geom
