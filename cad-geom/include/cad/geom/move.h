// Moving entities of a drawing by a displacement, as MOVE and the page's drag
// moves do: the entities, their places in the spatial index and the
// associative dimensions that measure them.
#pragma once

#include <vector>

#include "cad/core/document.h"
#include "cad/geom/status.h"

namespace cad::geom {

struct MoveOutcome {
  GeomStatus status;
  std::vector<EntityId> moved;  // in the order given, each once
};

// Translates each named entity by `to - from`. Ids that name no entity, name
// one on a locked layer, or repeat an earlier id are passed over. Refused
// (nothing moves) when the displacement is not finite.
MoveOutcome move_entities(Document& doc, const std::vector<EntityId>& ids, Point2D from, Point2D to);

}  // namespace cad::geom
