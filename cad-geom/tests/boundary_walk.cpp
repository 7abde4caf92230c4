#include "boundary_walk.h"

#include <cmath>

#include "boundary_chains.h"
#include "cad/geom/vec.h"

namespace cad::geom::testing {
namespace {

using boundary::Chain;
using boundary::Piece;

bool same_end(Point2D a, Point2D b) {
  return std::abs(a.x - b.x) <= boundary::kEndTolerance && std::abs(a.y - b.y) <= boundary::kEndTolerance;
}

std::vector<Chain> chain_by_restarts(const std::vector<Piece>& pieces) {
  std::vector<Chain> chains;
  std::vector<bool> taken(pieces.size(), false);
  for (std::size_t start = 0; start < pieces.size(); ++start) {
    if (taken[start]) continue;
    taken[start] = true;
    Chain chain{pieces[start].order, pieces[start].points};
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t j = 0; j < pieces.size() && !joined; ++j) {
        if (taken[j]) continue;
        const std::vector<Point2D>& points = pieces[j].points;
        if (same_end(points.front(), chain.points.back())) {
          chain.points.insert(chain.points.end(), points.begin() + 1, points.end());
          joined = true;
        } else if (same_end(points.back(), chain.points.back())) {
          chain.points.insert(chain.points.end(), points.rbegin() + 1, points.rend());
          joined = true;
        }
        if (joined) taken[j] = true;
      }
    }
    if (chain.points.size() > 2) chains.push_back(std::move(chain));
  }
  return chains;
}

}  // namespace

std::vector<std::vector<Point3D>> trace_boundary_by_walk(const Document& doc, Point2D pick, bool include_islands,
                                                         const Space& space) {
  std::vector<Piece> pieces;
  std::uint64_t draw = 0;
  for (const EntityRecord* entity : doc.ordered_entities()) {
    ++draw;
    const EntityId& id = props(*entity).id;
    if (props(*entity).space != space || doc.is_block_member(id)) continue;
    // What the spatial index cannot place (a box of undefined coordinates)
    // is no boundary.
    const auto box = doc.store().box_of(id);
    if (!box || !is_finite(to_2d(box->min)) || !is_finite(to_2d(box->max))) continue;
    boundary::append_pieces(*entity, draw, pieces);
  }
  const std::vector<Chain> chains = chain_by_restarts(pieces);
  const Chain* outer = boundary::outer_chain(chains, pick);
  if (!outer) return {};
  return boundary::as_loops(*outer, include_islands ? boundary::island_chains(chains, *outer) : std::vector<const Chain*>{});
}

}  // namespace cad::geom::testing
