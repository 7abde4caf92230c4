// The one rule by which a click picks an entity, with no command running and
// inside every command that asks for one: of the shown entities, the one
// whose drawn geometry lies nearest the click, within the reach (PICKBOX
// pixels at the zoom, pick_reach.h). Curves count as drawn (arcs by their
// sweep, bulged segments by their arcs, ellipses, splines by the curve on
// screen), texts by their glyph boxes, block references by their drawn
// members. What is only filled or only boxed (the inside of a hatch, a solid
// or a wipeout; dimensions, tables and the other kinds measured by their box)
// loses to anything drawn within reach, so a click on a line over a fill
// picks the line; among equals the nearer wins, and on a tie the one drawn
// on top.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "cad/core/document.h"

namespace cad::geom {

// How a click meets one entity.
struct PickHit {
  double distance = 0.0;  // from the click to what the entity draws (0 inside a fill)
  bool fill_only = false;  // met only by its inside or its box
};

// How the click at `point` meets the entity; none for an entity that draws
// nothing a click can meet.
std::optional<PickHit> pick_hit(const Document& doc, const EntityRecord& entity, Point2D point);

// Which entities a pick may choose, beyond being shown; empty takes all.
using PickFilter = std::function<bool(const EntityId&, const EntityRecord&)>;

// The entity picked at `point` within `reach` drawing units: shown (its own
// flag, its layer on and thawed), not a member of a block definition, taken
// by `accept`. Found through the spatial index, so its cost does not grow
// with the drawing.
std::optional<EntityId> pick_at(const Document& doc, Point2D point, double reach, const PickFilter& accept = {});

// The same choice among the given entities only, members of a definition
// included (the definition being edited).
std::optional<EntityId> pick_among_ids(const Document& doc, std::span<const EntityId> ids, Point2D point, double reach,
                                       const PickFilter& accept = {});

// Whether `a` is the better pick than `b` under the rule above, `a_seq` and
// `b_seq` their places in draw order.
bool better_pick(const PickHit& a, DrawSeq a_seq, const PickHit& b, DrawSeq b_seq);

}  // namespace cad::geom
