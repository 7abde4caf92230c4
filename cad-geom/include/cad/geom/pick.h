// The pickers of the editing commands. Each applies the one pick rule of
// entity_pick.h: what is drawn nearest the click, within the reach the
// session states for the input being handled (PICKBOX pixels at the zoom,
// pick_reach.h), or within the picker's own reach in drawing units below
// when none is stated. None picks a member of a block definition or a hidden
// entity.
#pragma once

#include <optional>
#include <unordered_set>

#include "cad/core/document.h"

namespace cad::geom {

inline constexpr double kEditPickRadius = 6.0;  // drawing units
inline constexpr double kTrimPickRadius = 2.0;
inline constexpr double kCornerPickRadius = 5.0;  // FILLET and CHAMFER

// Any kind.
std::optional<EntityId> pick_edit_entity(const Document& doc, Point2D point);

// Which command picks; both measure what is drawn.
enum class TrimPick { Trim, Extend };

// Any kind but the ids in `skip`.
std::optional<EntityId> pick_trim_entity(const Document& doc, Point2D point, const std::unordered_set<EntityId>& skip,
                                         TrimPick mode = TrimPick::Trim);

// FILLET's pick: Lines and Polylines only.
std::optional<EntityId> pick_fillet_entity(const Document& doc, Point2D point);

// CHAMFER's pick: Lines and Polylines only.
std::optional<EntityId> pick_chamfer_entity(const Document& doc, Point2D point);

}  // namespace cad::geom
