// The loops of an associative hatch drawn again from the entities that bound
// it: their outlines chained end to end, and the outer loop with the chains
// inside it. The entities are the hatch's own, whole, so no search or
// splitting is needed, only the joining of their ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom::boundary {

// Ends closer than this in both coordinates join.
inline constexpr double kEndTolerance = 1e-6;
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

// The entity's outlines as the boundary search sees them (curves as their
// pieces, bulges as arcs); none for other kinds or for an entity with a
// value that is not finite.
void append_pieces(const EntityRecord& entity, std::uint64_t draw, std::vector<Piece>& out);

// Chains the pieces (in search order) end to end: each free piece starts a
// chain, which then takes, again and again, the first free piece in order
// whose first point (else last point, the piece then reversed) meets the
// chain's end. Chains of fewer than three points are dropped.
std::vector<Chain> chain_pieces(const std::vector<Piece>& pieces);

bool loop_contains(const std::vector<Point2D>& loop, Point2D p);

// The chains other than the outer one whose points all lie inside it, in
// chain order.
std::vector<const Chain*> island_chains(const std::vector<Chain>& chains, const Chain& outer);

// The outer loop and then the islands, at z = 0, none ending on its first point.
std::vector<std::vector<Point3D>> as_loops(const Chain& outer, const std::vector<const Chain*>& islands);

}  // namespace cad::geom::boundary
