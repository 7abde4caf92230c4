// Trimming entities at their crossings with cutting edges, and extending a
// line, arc or spline to the nearest boundary: the geometry of TRIM and
// EXTEND, working on a drawing through its own operations.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

// Cuts each target (Line, Circle, Arc, Polyline) at its crossings with the
// Lines and Polyline segments among the edges (a bulged segment cuts along
// its arc) and removes the piece holding the pick, bounded
// by the nearest crossings on either side of it (or the target's own end);
// the pieces on both sides stay as new entities with the target's
// properties. Crossings within 1 % of a line's ends do not count; a circle
// needs two crossings. Missing, locked and other targets are passed over,
// as is a target among the edges. Answers the ids of the new entities.
std::vector<EntityId> trim_entities(Document& doc, const std::vector<EntityId>& edges,
                                    const std::vector<EntityId>& targets, Point2D pick, bool edge_mode);

// What a boundary offers an extension: a segment (bounded where it stands in
// for a curve, extended along its line where the boundary is straight), a
// circle, or an arc.
struct BoundarySegment {
  Point2D a, b;
  bool extends = true;
};
struct BoundaryCircle {
  Point2D center;
  double radius = 0.0;
};
struct BoundaryArc {
  Point2D center;
  double radius = 0.0, start = 0.0, end = 0.0;
};
using BoundaryPiece = std::variant<BoundarySegment, BoundaryCircle, BoundaryArc>;

// The pieces of the named boundaries (ids in `skip` passed over): lines,
// polyline segments (a bulged one as its arc), xlines and rays 10^6 long each way they run, ellipses
// as 64 chords and splines as 32 chords of the Bézier curve of their control
// points, circles and arcs.
std::vector<BoundaryPiece> boundary_pieces(const Document& doc, const std::vector<EntityId>& ids,
                                           const std::optional<EntityId>& skip = std::nullopt);

struct ExtendError {
  enum class Kind { EntityNotFound, BoundaryNotFound, UnsupportedEntityType, NoIntersection, TransactionFailed };
  Kind kind;
  std::string entity_kind;  // for UnsupportedEntityType: "Circle", ..., "TABLE"
  // "EntityNotFound", ..., UnsupportedEntityType("Circle").
  std::string message() const;
};

// Lengthens the start (or end) of a Line, Arc or Spline to the nearest
// boundary ahead of it; the entity keeps its id. Nothing changes on error.
std::optional<ExtendError> extend_entity(Document& doc, const EntityId& target, const std::vector<BoundaryPiece>& pieces,
                                         bool extend_start, bool edge_mode);
std::optional<ExtendError> extend_entity(Document& doc, const EntityId& target, const std::vector<EntityId>& boundaries,
                                         bool extend_start, bool edge_mode);

}  // namespace cad::geom
