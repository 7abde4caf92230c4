// Changing the length of a line, an arc or an open polyline at one end:
// the geometry of LENGTHEN.
#pragma once

#include <optional>
#include <string_view>

#include "cad/core/document.h"

namespace cad::geom {

enum class LengthenMode {
  Delta,    // the new length is the old plus the value
  Percent,  // old × value / 100
  Total,    // the value
};

// "delta", "percent", "total".
std::optional<LengthenMode> lengthen_mode(std::string_view name);

// At the end (or the start) the entity reaches the new length N: a line
// moves that end along itself; an arc moves that end's angle, its sweep
// measured in (0, 2π] and N (radians) kept within (0, 2π]; an open
// polyline moves the outer vertex of that end's segment along the segment
// (along its arc, centre and radius kept, for an arc segment), lengths
// counting arc segments by their arcs. False, the drawing unchanged, for a
// missing entity, one on a locked layer, another kind, a closed polyline,
// a length below 1e-10, N <= 0, a change the end segment cannot take, or a
// value that is not finite.
bool lengthen_entity(Document& doc, const EntityId& id, LengthenMode mode, double value, bool at_end);

}  // namespace cad::geom
