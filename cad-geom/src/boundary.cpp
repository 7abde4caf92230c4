#include "cad/geom/boundary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "boundary_chains.h"
#include "cad/geom/vec.h"

namespace cad::geom {
namespace {

using boundary::Chain;
using boundary::Piece;

// How far around a point the index is asked: past the end tolerance, with
// room for the rounding of large coordinates. Asking too far only brings
// more candidates.
double reach(Point2D p) {
  return 2 * boundary::kEndTolerance + 1e-9 * std::max({1.0, std::abs(p.x), std::abs(p.y)});
}

Box2 around(Point2D p) {
  const double r = reach(p);
  return {p.x - r, p.y - r, p.x + r, p.y + r};
}

// The entities a search has taken: those whose boxes met the boxes asked
// about, and everything joined to them end to end. A chain never leaves the
// pieces joined to where it started, so chaining only these finds exactly
// the chains a walk of the whole drawing would find among them.
class NearbyPieces {
 public:
  NearbyPieces(const Document& doc, const Space& space) : doc_(doc), space_(space) {}

  void gather(const Box2& box) {
    std::vector<Point2D> ends;
    take(doc_.store().query_intersecting(box), ends);
    while (!ends.empty()) {
      const Point2D end = ends.back();
      ends.pop_back();
      take(doc_.store().query_intersecting(around(end)), ends);
    }
  }

  // Every piece taken, in search order.
  std::vector<Piece> pieces() const {
    std::vector<std::pair<DrawSeq, const EntityRecord*>> ordered;
    ordered.reserve(taken_.size());
    for (const EntityId& id : taken_) {
      const auto view = doc_.store().view(id);
      ordered.emplace_back(view->seq, view->entity);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Piece> out;
    for (const auto& [seq, entity] : ordered) boundary::append_pieces(*entity, seq, out);
    return out;
  }

 private:
  void take(const std::vector<EntityId>& ids, std::vector<Point2D>& ends) {
    std::vector<Piece> pieces;
    for (const EntityId& id : ids) {
      if (!seen_.insert(id).second) continue;
      const EntityRecord* entity = doc_.get_entity(id);
      if (!entity || props(*entity).space != space_ || doc_.is_block_member(id)) continue;
      pieces.clear();
      boundary::append_pieces(*entity, 0, pieces);
      if (pieces.empty()) continue;
      taken_.push_back(id);
      for (const Piece& piece : pieces) {
        ends.push_back(piece.points.front());
        ends.push_back(piece.points.back());
      }
    }
  }

  const Document& doc_;
  const Space& space_;
  std::unordered_set<EntityId> seen_;
  std::vector<EntityId> taken_;
};

}  // namespace

std::vector<std::vector<Point3D>> trace_boundary(const Document& doc, Point2D pick, bool include_islands,
                                                 const Space& space) {
  if (!std::isfinite(pick.x) || !std::isfinite(pick.y)) return {};
  // A chain around the pick crosses the horizontal line through it, and by
  // an edge other than its closing one: a closed walk crosses a line an even
  // number of times. Its other edges are its pieces' edges or joins between
  // pieces whose ends lie within the tolerance, so some piece of it comes
  // that near the line (on either side of the pick: the closing edge may be
  // the only crossing to its right).
  NearbyPieces nearby(doc, space);
  const double r = reach(pick);
  constexpr double kFar = std::numeric_limits<double>::max();
  nearby.gather({-kFar, pick.y - r, kFar, pick.y + r});
  std::vector<Chain> chains = boundary::chain_pieces(nearby.pieces());
  const Chain* outer = boundary::outer_chain(chains, pick);
  if (!outer) return {};
  if (!include_islands) return boundary::as_loops(*outer, {});

  // An island's points all lie inside the outer loop, so within its box.
  Box2 box{outer->points[0].x, outer->points[0].y, outer->points[0].x, outer->points[0].y};
  for (const Point2D& p : outer->points) {
    box.min_x = std::min(box.min_x, p.x);
    box.min_y = std::min(box.min_y, p.y);
    box.max_x = std::max(box.max_x, p.x);
    box.max_y = std::max(box.max_y, p.y);
  }
  const double margin = std::max(reach({box.min_x, box.min_y}), reach({box.max_x, box.max_y}));
  const Chain outer_found = *outer;
  nearby.gather({box.min_x - margin, box.min_y - margin, box.max_x + margin, box.max_y + margin});
  chains = boundary::chain_pieces(nearby.pieces());
  const auto same = std::find_if(chains.begin(), chains.end(), [&](const Chain& c) { return c.first == outer_found.first; });
  return boundary::as_loops(outer_found, boundary::island_chains(chains, same != chains.end() ? *same : outer_found));
}

const Polyline* enclosing_polyline(const Document& doc, Point2D pick, const Space& space) {
  if (!std::isfinite(pick.x) || !std::isfinite(pick.y)) return nullptr;
  // A polygon holding the pick has its box over it; so has the polyline's.
  const Polyline* best = nullptr;
  DrawSeq best_seq = 0;
  double best_area = 0.0;
  std::vector<Point2D> polygon;
  for (const EntityId& id : doc.store().query_intersecting({pick.x, pick.y, pick.x, pick.y})) {
    const auto view = doc.store().view(id);
    const auto* polyline = view ? entity_if<Polyline>(*view->entity) : nullptr;
    if (!polyline || !polyline->closed || polyline->vertices.size() < 3 || polyline->props.space != space ||
        doc.is_block_member(id))
      continue;
    polygon.clear();
    for (const Point3D& v : polyline->vertices) polygon.push_back(to_2d(v));
    if (!std::all_of(polygon.begin(), polygon.end(), [](Point2D p) { return is_finite(p); })) continue;
    if (!boundary::loop_contains(polygon, pick)) continue;
    const double area = boundary::loop_area(polygon);
    if (!best || area < best_area || (area == best_area && view->seq < best_seq)) {
      best = polyline;
      best_seq = view->seq;
      best_area = area;
    }
  }
  return best;
}

}  // namespace cad::geom
