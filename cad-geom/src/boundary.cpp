/*
 * Finds the region around a picked point. trace_boundary first uses the spatial index to learn how
 * far the nearest candidate lies in each axis direction. It then builds planar faces from the
 * outlines that meet a square about the pick and takes the face around the pick. The square widens
 * until that face fits inside it or the square covers every indexed box. Candidates are entities
 * in the requested space that are not block members. enclosing_polyline answers a simpler
 * question: the smallest closed polyline holding the pick.
 */
#include "cad/geom/boundary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geom/vec.h"
#include "even_odd.h"
#include "planar_faces.h"
#include "region_outlines.h"

namespace cad::geom {
namespace {

constexpr double kContainmentBias = 1e-30;

bool is_candidate(const Document& doc, const EntityId& id, const EntityRecord& entity, const Space& space) {
  return props(entity).space == space && !doc.is_block_member(id);
}

Box2 grown(const Box2& b, double by) { return {b.min_x - by, b.min_y - by, b.max_x + by, b.max_y + by}; }

bool square_covers(const Box2& outer, const Box2& inner) {
  return outer.min_x <= inner.min_x && outer.min_y <= inner.min_y && outer.max_x >= inner.max_x &&
         outer.max_y >= inner.max_y;
}

// Reads ring[0], so the ring must not be empty.
Box2 box_of(const std::vector<Point2D>& ring) {
  Box2 b{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
  for (const Point2D& p : ring) {
    b.min_x = std::min(b.min_x, p.x);
    b.min_y = std::min(b.min_y, p.y);
    b.max_x = std::max(b.max_x, p.x);
    b.max_y = std::max(b.max_y, p.y);
  }
  return b;
}

// How far the nearest candidate lies from the pick along each of the four
// axis directions, the farthest of the four; nothing when some direction
// meets none (no outline can then go round the pick). A face around the
// pick reaches at least that far.
std::optional<double> reach_of_nearest(const Document& doc, Point2D pick, const Space& space, const Box2& bounds) {
  // Each ray is a flat box from the pick out to the drawing's edge. The max/min keep it non-empty
  // when the pick lies outside the bounds.
  const Box2 rays[] = {{pick.x, pick.y, std::max(pick.x, bounds.max_x), pick.y},
                       {std::min(pick.x, bounds.min_x), pick.y, pick.x, pick.y},
                       {pick.x, pick.y, pick.x, std::max(pick.y, bounds.max_y)},
                       {pick.x, std::min(pick.y, bounds.min_y), pick.x, pick.y}};
  double reach = 0.0;
  for (int side = 0; side < 4; ++side) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const EntityId& id : doc.store().query_intersecting(rays[side])) {
      const auto view = doc.store().view(id);
      if (!view || !is_candidate(doc, id, *view->entity, space)) continue;
      const Box3& b = *view->box;
      const double along = side == 0   ? b.min.x - pick.x
                           : side == 1 ? pick.x - b.max.x
                           : side == 2 ? b.min.y - pick.y
                                       : pick.y - b.max.y;
      // A box that already spans the pick counts as 0 rather than as a negative distance.
      nearest = std::min(nearest, std::max(0.0, along));
    }
    if (!std::isfinite(nearest)) return std::nullopt;
    reach = std::max(reach, nearest);
  }
  return reach;
}

// The outlines of the candidates whose boxes meet `box`, in drawing order.
std::vector<std::vector<Point2D>> outlines_meeting(const Document& doc, const Box2& box, const Space& space) {
  std::vector<std::pair<DrawSeq, const EntityRecord*>> found;
  for (const EntityId& id : doc.store().query_intersecting(box)) {
    const auto view = doc.store().view(id);
    if (view && is_candidate(doc, id, *view->entity, space)) found.emplace_back(view->seq, view->entity);
  }
  // Sorting by draw sequence fixes the order of the paths, whatever order the index returns them
  // in.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<Point2D>> paths;
  for (const auto& [seq, entity] : found) region::append_outlines(*entity, paths);
  return paths;
}

std::vector<std::vector<Point3D>> as_loops(const region::FaceLoops& face) {
  std::vector<std::vector<Point3D>> loops;
  const auto add = [&](const std::vector<Point2D>& ring) {
    std::vector<Point3D>& loop = loops.emplace_back();
    loop.reserve(ring.size());
    for (const Point2D& p : ring) loop.push_back(to_3d(p));
  };
  add(face.outer);
  for (const auto& island : face.islands) add(island);
  return loops;
}

}  // namespace

// Scales with the pick's coordinates but never drops below 1e-6: pick (3, 4) gives 1e-6, and pick
// (5e6, 2) gives 5e-3.
double boundary_tolerance(Point2D pick) { return 1e-9 * std::max({1000.0, std::abs(pick.x), std::abs(pick.y)}); }

std::vector<std::vector<Point3D>> trace_boundary(const Document& doc, Point2D pick, bool include_islands,
                                                 const Space& space) {
  if (!is_finite(pick)) return {};
  const std::optional<Box2> bounds = doc.store().indexed_bounds();
  if (!bounds) return {};
  const std::optional<double> reach = reach_of_nearest(doc, pick, space, *bounds);
  if (!reach) return {};
  const double tolerance = boundary_tolerance(pick);

  // The face around the pick among the outlines meeting a square about it is
  // the drawing's own face once it lies inside the square: whatever was left
  // out cannot reach into it. Until then the square grows.
  double half = 2 * *reach + 64 * tolerance;
  // The first half-width is 2·reach + 64·tolerance, so the nearest candidate in every direction
  // reaches into the square. Reach 10 and tolerance 1e-6 give 20.000064. The loop ends only by
  // returning.
  for (;;) {
    const Box2 square{pick.x - half, pick.y - half, pick.x + half, pick.y + half};
    // Computed before the faces are built. Once the square covers every indexed box, no outline is
    // left out, so the face found is final and finding no face means there is none.
    const bool everything = square_covers(square, *bounds);
    // Outlines are gathered from the square grown by two tolerances, so one lying just outside its
    // edge still takes part.
    const region::PlanarFaces faces(outlines_meeting(doc, grown(square, 2 * tolerance), space), tolerance);
    const std::optional<region::FaceLoops> face = faces.face_around(pick, include_islands);
    if (face) {
      const Box2 needed = grown(box_of(face->outer), 2 * tolerance);
      // The face's outer box, padded by the same two tolerances, must lie in the square; otherwise
      // an outline beyond the square could still cut the face.
      if (everything || square_covers(square, needed)) return as_loops(*face);
      const double to_edges =
          std::max({pick.x - needed.min_x, needed.max_x - pick.x, pick.y - needed.min_y, needed.max_y - pick.y});
      // Grows at least twofold, and to 1.25 times the face's farthest extent from the pick. Half
      // 20 with a face edge 50 away becomes max(40, 62.5) = 62.5.
      half = std::max(2 * half, 1.25 * to_edges);
    } else {
      if (everything) return {};
      half *= 2;
    }
    // Repeated growth can overflow to infinity, which ends the search with no loops.
    if (!std::isfinite(half)) return {};
  }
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
    if (!even_odd::contains(polygon, pick, kContainmentBias)) continue;
    const double area = std::abs(region::signed_area(polygon));
    // The smallest absolute area wins, so the innermost of nested polylines is returned. Equal
    // areas go to the earlier draw sequence.
    if (!best || area < best_area || (area == best_area && view->seq < best_seq)) {
      best = polyline;
      best_seq = view->seq;
      best_area = area;
    }
  }
  return best;
}

}  // namespace cad::geom
