// The parts of boundary tracing that do not depend on how the candidate
// entities are found: the pieces an entity gives, chaining pieces end to end,
// and choosing the outer loop and islands among the chains. The traced
// search feeds them the entities near the pick; a plain walk of the whole
// drawing feeds them everything and must find the same loops.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom::boundary {

// Ends closer than this in both coordinates join.
inline constexpr double kEndTolerance = 1e-6;
// Arcs and circles are traced as chains of this many segments.
inline constexpr int kCurveSegments = 16;
// Keeps the even-odd division defined for horizontal edges.
inline constexpr double kContainmentBias = 1e-30;

// Where a piece stands in the search order: its entity's draw position, then
// its place among the entity's pieces.
struct PieceOrder {
  std::uint64_t draw = 0;
  std::uint32_t part = 0;
  auto operator<=>(const PieceOrder&) const = default;
};

struct Piece {
  PieceOrder order;
  std::vector<Point2D> points;  // at least two
};

struct Chain {
  PieceOrder first;  // the piece the chain started from: chains are ordered by it
  std::vector<Point2D> points;
};

// Lines, circles, arcs and polylines of two or more vertices give pieces
// (polyline bulges as chords); other kinds give none, and so does an entity
// with a coordinate that is not finite.
void append_pieces(const EntityRecord& entity, std::uint64_t draw, std::vector<Piece>& out);

// Chains the pieces (in search order) end to end: each free piece starts a
// chain, which then takes, again and again, the first free piece in order
// whose first point (else last point, the piece then reversed) meets the
// chain's end. Chains of fewer than three points are dropped.
std::vector<Chain> chain_pieces(const std::vector<Piece>& pieces);

// Half the absolute shoelace sum, the last point joined to the first.
double loop_area(const std::vector<Point2D>& loop);

bool loop_contains(const std::vector<Point2D>& loop, Point2D p);

// The smallest chain holding the pick (the first of equals), or nothing.
const Chain* outer_chain(const std::vector<Chain>& chains, Point2D pick);

// The chains other than the outer one whose points all lie inside it, in
// chain order.
std::vector<const Chain*> island_chains(const std::vector<Chain>& chains, const Chain& outer);

// The outer loop and then the islands, at z = 0.
std::vector<std::vector<Point3D>> as_loops(const Chain& outer, const std::vector<const Chain*>& islands);

}  // namespace cad::geom::boundary
