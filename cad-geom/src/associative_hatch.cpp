// Associative hatches: the entities whose outline a traced boundary runs
// along, and the hatch's loops drawn again from those entities after they
// changed.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "boundary_chains.h"
#include "cad/geom/associative.h"
#include "planar_faces.h"

namespace cad::geom {
namespace {

// A point lies on a loop when it is this close to one of its edges.
constexpr double kOnLoop = 1e-6;

double segment_distance(Point2D p, Point2D a, Point2D b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len_sq = dx * dx + dy * dy;
  const double t = len_sq > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len_sq, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool on_loop(Point2D p, const std::vector<Point3D>& loop) {
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point3D& a = loop[i];
    const Point3D& b = loop[(i + 1) % loop.size()];
    if (segment_distance(p, {a.x, a.y}, {b.x, b.y}) <= kOnLoop) return true;
  }
  return false;
}

bool on_loops(Point2D p, const std::vector<std::vector<Point3D>>& loops) {
  return std::any_of(loops.begin(), loops.end(), [&](const auto& loop) { return on_loop(p, loop); });
}

// The loop the pieces run along: the first that holds all their points, else
// the first that holds their first point (an entity along two loops that
// touch), else the first loop.
std::size_t loop_of(const std::vector<boundary::Piece>& pieces, const std::vector<std::vector<Point3D>>& loops) {
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (std::all_of(pieces.begin(), pieces.end(), [&](const boundary::Piece& piece) {
          return std::all_of(piece.points.begin(), piece.points.end(), [&](Point2D p) { return on_loop(p, loops[k]); });
        }))
      return k;
  for (std::size_t k = 0; k < loops.size(); ++k)
    if (!pieces.empty() && on_loop(pieces.front().points.front(), loops[k])) return k;
  return 0;
}

// The hatch's loops from its boundary entities as they now are: their
// pieces chained end to end, the largest loop first and the loops inside it
// after; nothing when they no longer close.
std::vector<std::vector<Point3D>> loops_from(const Document& doc, const std::vector<EntityId>& refs) {
  std::vector<boundary::Piece> pieces;
  std::uint64_t draw = 0;
  for (const EntityId& id : refs) {
    const EntityRecord* e = doc.get_entity(id);
    if (!e) return {};  // an entity of the boundary is gone: the loops stay as they were
    boundary::append_pieces(*e, draw++, pieces);
  }
  const std::vector<boundary::Chain> chains = boundary::chain_pieces(pieces);
  if (chains.empty()) return {};
  const auto outer = std::max_element(chains.begin(), chains.end(), [](const auto& a, const auto& b) {
    return std::abs(region::signed_area(a.points)) < std::abs(region::signed_area(b.points));
  });
  return boundary::as_loops(*outer, boundary::island_chains(chains, *outer));
}

}  // namespace

std::vector<EntityId> hatch_boundary_entities(const Document& doc, const std::vector<std::vector<Point3D>>& loops,
                                              const std::vector<EntityId>& candidates) {
  std::vector<EntityId> refs;
  std::vector<boundary::Piece> pieces;
  for (const EntityId& id : candidates) {
    const EntityRecord* e = doc.get_entity(id);
    if (!e) continue;
    pieces.clear();
    boundary::append_pieces(*e, 0, pieces);
    if (pieces.empty()) continue;
    const bool along = std::all_of(pieces.begin(), pieces.end(), [&](const boundary::Piece& piece) {
      return std::all_of(piece.points.begin(), piece.points.end(), [&](Point2D p) { return on_loops(p, loops); });
    });
    if (along) refs.push_back(id);
  }
  // Grouped loop by loop, as a file lists them, so that a saved hatch reads
  // back following them in the same order.
  std::vector<EntityId> grouped;
  for (std::vector<EntityId>& group : hatch_boundary_by_loop(doc, loops, refs))
    grouped.insert(grouped.end(), group.begin(), group.end());
  return grouped;
}

std::vector<std::vector<EntityId>> hatch_boundary_by_loop(const Document& doc,
                                                          const std::vector<std::vector<Point3D>>& loops,
                                                          const std::vector<EntityId>& refs) {
  std::vector<std::vector<EntityId>> by_loop(loops.size());
  if (loops.empty()) return by_loop;
  std::vector<boundary::Piece> pieces;
  for (const EntityId& id : refs) {
    const EntityRecord* e = doc.get_entity(id);
    if (!e) continue;
    pieces.clear();
    boundary::append_pieces(*e, 0, pieces);
    by_loop[loop_of(pieces, loops)].push_back(id);
  }
  return by_loop;
}

std::size_t update_associative_hatches(Document& doc, const std::vector<EntityId>& changed) {
  std::unordered_set<EntityId> seen;
  std::vector<EntityRecord> redrawn;
  for (const EntityId& id : changed)
    for (const EntityId& follower : doc.store().followers_of(id)) {
      if (!seen.insert(follower).second) continue;
      const EntityRecord* entity = doc.get_entity(follower);
      const auto* hatch = entity ? entity_if<Hatch>(*entity) : nullptr;
      if (!hatch || !hatch->associative || hatch->boundary_refs.empty()) continue;
      std::vector<std::vector<Point3D>> loops = loops_from(doc, hatch->boundary_refs);
      if (loops.empty() || loops == hatch->boundaries) continue;
      EntityRecord& copy = redrawn.emplace_back(*entity);
      entity_as<Hatch>(copy).boundaries = std::move(loops);
    }
  const std::size_t count = redrawn.size();
  if (count > 0) doc.replace_entities(std::move(redrawn));
  return count;
}

}  // namespace cad::geom
