// Whole-entity edits of a drawing: copy, rotate, scale, mirror, stretch and
// align, beside move_entities (move.h). Each takes entity ids, passes over
// ids that name nothing, repeat an earlier id or name an entity on a locked
// layer, changes the rest through the document (so the journal and the
// spatial index follow), re-derives associative dimensions once, and answers
// the ids it changed or made. Input that is not finite changes nothing.
#pragma once

#include <vector>

#include "cad/core/document.h"
#include "cad/geom/matrix.h"
#include "cad/geom/status.h"

namespace cad::geom {

// True when the entity's layer is locked: the editing commands leave it.
bool on_locked_layer(const Document& doc, const EntityRecord& entity);

struct EditOutcome {
  GeomStatus status;
  std::vector<EntityId> ids;  // changed in place, or the new entities made
};

// A copy of each entity with a new id, moved by `to - from`, added after the
// existing entities; answers the new ids.
EditOutcome copy_entities(Document& doc, const std::vector<EntityId>& ids, Point2D from, Point2D to);

// A copy of each entity with a new id, placed by the matrix, added after the
// existing entities; answers the new ids.
EditOutcome transformed_copies(Document& doc, const std::vector<EntityId>& ids, const Mat4& m);

// The copies the two above would add, appended to `out` instead, for a caller
// that makes many (an array) to add in one batch. A displacement or matrix
// that is not finite gives none.
void append_moved_copies(Document& doc, const std::vector<EntityId>& ids, double dx, double dy,
                         std::vector<EntityRecord>& out);
void append_placed_copies(Document& doc, const std::vector<EntityId>& ids, const Mat4& m,
                          std::vector<EntityRecord>& out);

// Counter-clockwise by `angle` radians about `base`.
EditOutcome rotate_entities(Document& doc, const std::vector<EntityId>& ids, Point2D base, double angle);

// Uniform about `base`; a factor of -1 turns the entities through the base.
// Refused when |factor| is below 1e-12 or not finite.
EditOutcome scale_entities(Document& doc, const std::vector<EntityId>& ids, Point2D base, double factor);

// A reflected copy of each entity across the axis through p1 and p2, with a
// new id; without `keep` the source is removed. Arc sweeps are reflected about
// the axis, a text's rotation is negated and it stays readable, a polyline's
// vertices run in reverse order with each arc kept on its segment. Refused
// when the axis points coincide. Answers the ids of the reflected entities.
EditOutcome mirror_entities(Document& doc, const std::vector<EntityId>& ids, Point2D p1, Point2D p2, bool keep);

// Within the box spanned by the two corners (edges included): a line's ends,
// an arc whose centre lies there (the whole arc) and a polyline's vertices
// move by the displacement; other kinds stay. Answers the entities changed.
EditOutcome stretch_entities(Document& doc, const std::vector<EntityId>& ids, Point2D corner1, Point2D corner2,
                             double dx, double dy);

// Moves, turns and scales uniformly so that the source segment s1-s2 lands on
// the destination segment d1-d2. Refused with "Source points are degenerate
// (coincident)" or "Destination points are degenerate (coincident)".
EditOutcome align_entities(Document& doc, const std::vector<EntityId>& ids, Point2D s1, Point2D s2, Point2D d1,
                           Point2D d2);

}  // namespace cad::geom
