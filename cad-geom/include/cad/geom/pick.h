// The two ways an editing command finds the entity under a point. Both read
// the drawing without changing it and never pick a member of a block
// definition (those are not drawn).
#pragma once

#include <optional>
#include <unordered_set>

#include "cad/core/document.h"

namespace cad::geom {

inline constexpr double kEditPickRadius = 6.0;  // drawing units
inline constexpr double kTrimPickRadius = 2.0;
inline constexpr double kCornerPickRadius = 5.0;  // FILLET and CHAMFER

// The nearest shown entity within 6 units, searched through the spatial
// index: lines, circles, arcs, polylines and points by their curves, every
// other kind by its bounding box. Entities hidden by their own flag or by an
// off or frozen layer are passed over. On a tie the first candidate stays.
std::optional<EntityId> pick_edit_entity(const Document& doc, Point2D point);

enum class TrimPick {
  Trim,    // polylines measured by their bounding-box centre
  Extend,  // polylines measured by their segments
};

// The nearest entity within 2 units, ids in `skip` passed over: lines by
// their segment, circles and arcs as whole circles, every other kind by the
// centre of its bounding box (the spatial index gives the candidates: an
// arc's box is its whole circle's). On a tie the one earlier in draw order
// stays.
std::optional<EntityId> pick_trim_entity(const Document& doc, Point2D point, const std::unordered_set<EntityId>& skip,
                                         TrimPick mode = TrimPick::Trim);

// FILLET's pick: of the Lines closer than 5 units and the Polylines with a
// vertex or segment closer than 5, the first in draw order (not the nearest).
std::optional<EntityId> pick_fillet_entity(const Document& doc, Point2D point);

// CHAMFER's pick: the nearest Line or Polyline within 5 units; on a tie the
// earlier in draw order.
std::optional<EntityId> pick_chamfer_entity(const Document& doc, Point2D point);

}  // namespace cad::geom
