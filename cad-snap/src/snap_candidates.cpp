/*
 * Finds the snap candidates near one point. CandidateSink receives every point an entity offers
 * and keeps a point only when its kind is enabled and it lies within the reach. It scores each
 * kept point as distance times the kind's weight. snap_candidates passes each scene entity through
 * a coarse box test, lets the per-kind offer functions feed the sink and adds intersections. It
 * then stably sorts by score.
 */
#include "cad/snap/snap_candidates.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "arc_sweep.h"
#include "candidate_sink.h"
#include "cad/geom/block_placement.h"
#include "cad/geom/project.h"
#include "cad/snap/snap_scene.h"

namespace cad {
namespace snap_detail {

void CandidateSink::offer(SnapKind kind, Point2D point, const EntityId& entity, double reach) {
  if (!kinds_.has(kind)) return;
  const double d = geom::distance(at_, point);
  if (!(d <= reach)) return;
  // With distance 3 and a kind weight of 2, the score is 6. The test above rejects a NaN distance,
  // so a non-finite point never gets here.
  out_.push_back({point, entity, d, d * snap_kind_weight(kind), kind});
}

}  // namespace snap_detail

namespace {

using snap_detail::CandidateSink;
using geom::operator+;
using geom::operator-;
using geom::operator*;
using geom::to_2d;

// Below this squared length a segment gives no perpendicular, nearest or
// extension point.
constexpr double kShortSegment2 = 1e-10;
// Below this distance from the centre the pointer has no direction.
constexpr double kNoDirection = 1e-10;

// Every bound is inclusive, so a point exactly `g` outside the box still passes.
bool in_grown_box(Point2D p, double min_x, double min_y, double max_x, double max_y, double g) {
  return p.x >= min_x - g && p.x <= max_x + g && p.y >= min_y - g && p.y <= max_y + g;
}

void offer_line(const Line& line, CandidateSink& sink) {
  const EntityId& id = line.props.id;
  const Point2D a = to_2d(line.start), b = to_2d(line.end), p = sink.at();
  // Endpoints and midpoint are offered even for a zero-length line; the sink drops the disabled
  // kinds.
  sink.offer(SnapKind::Endpoint, a, id, sink.reach());
  sink.offer(SnapKind::Endpoint, b, id, sink.reach());
  sink.offer(SnapKind::Midpoint, (a + b) * 0.5, id, sink.reach());
  const Point2D d = b - a;
  const double len2 = geom::dot(d, d);
  // Below this length the line has no usable direction, so it offers no perpendicular, nearest or
  // extension point.
  if (!(len2 >= kShortSegment2)) return;
  const Point2D foot = geom::project_onto_segment(p, a, b, kShortSegment2).point;
  sink.offer(SnapKind::Perpendicular, foot, id, sink.reach());
  // Perpendicular and nearest share the same foot point and differ only in the kind's weight.
  sink.offer(SnapKind::Nearest, foot, id, sink.reach());
  // t is the unclamped parameter along the line. With a=(0,0), b=(10,0) and pointer (13,1), t=1.3
  // gives the extension point (13,0). That point is 1 unit away, within the extension reach of 5.
  const double t = geom::dot(p - a, d) / len2;
  if (t < 0.0 || t > 1.0) sink.offer(SnapKind::Extension, a + d * t, id, std::min(kExtensionReach, sink.reach()));
}

// The two points where lines from `p` touch the circle, counter-clockwise
// one first; none when `p` is not outside it.
template <class Keep>
void offer_tangents(Point2D c, double r, SnapKind kind, const EntityId& id, CandidateSink& sink, Keep keep) {
  const Point2D p = sink.at();
  const double dist = geom::distance(c, p);
  // A pointer inside or on the circle has no tangent; the negated test also rejects NaN.
  if (!(dist > r)) return;
  const double theta = std::atan2(p.y - c.y, p.x - c.x);
  // With c=(0,0), r=5 and p=(10,0), alpha=acos(0.5)=60°. The tangent points sit at ±60°, at (2.5,
  // ±4.33).
  const double alpha = std::acos(r / dist);
  for (double angle : {theta + alpha, theta - alpha}) {
    const Point2D t = snap_detail::point_at_angle(c, r, angle);
    // The sink still applies the reach, so a tangent point far from the pointer is dropped.
    if (keep(t)) sink.offer(kind, t, id, sink.reach());
  }
}

void offer_circle(const Circle& circle, CandidateSink& sink) {
  const EntityId& id = circle.props.id;
  const Point2D c = to_2d(circle.center), p = sink.at();
  const double r = circle.radius;
  sink.offer(SnapKind::Center, c, id, sink.reach());
  // The quadrants are taken at 0°, 90°, 180° and 270° about the centre.
  for (Point2D q : {Point2D{c.x + r, c.y}, Point2D{c.x, c.y + r}, Point2D{c.x - r, c.y}, Point2D{c.x, c.y - r}})
    sink.offer(SnapKind::Quadrant, q, id, sink.reach());
  const double dist = geom::distance(c, p);
  // Nearest scales the pointer's offset from the centre to the radius; a pointer at the centre
  // gives none.
  if (dist > kNoDirection) sink.offer(SnapKind::Nearest, c + (p - c) * (r / dist), id, sink.reach());
  // Skips the trigonometry when tangent snaps are off.
  if (sink.wants(SnapKind::Tangent))
    offer_tangents(c, r, SnapKind::Tangent, id, sink, [](Point2D) { return true; });
}

// An arc offers no quadrant or nearest point. Its tangent points count only when they lie on the
// sweep.
void offer_arc(const Arc& arc, CandidateSink& sink) {
  const EntityId& id = arc.props.id;
  const Point2D c = to_2d(arc.center);
  const double r = arc.radius;
  sink.offer(SnapKind::Center, c, id, sink.reach());
  sink.offer(SnapKind::Endpoint, snap_detail::point_at_angle(c, r, arc.start_angle), id, sink.reach());
  sink.offer(SnapKind::Endpoint, snap_detail::point_at_angle(c, r, arc.end_angle), id, sink.reach());
  sink.offer(SnapKind::Midpoint, snap_detail::point_at_angle(c, r, snap_detail::arc_mid_angle(arc)), id, sink.reach());
  if (sink.wants(SnapKind::Tangent))
    offer_tangents(c, r, SnapKind::Tangent, id, sink, [&](Point2D t) { return snap_detail::on_arc_sweep(arc, t); });
}

// Bulges are not followed and the closing segment of a closed polyline is
// not used: the snaps work on the open chain of straight segments.
void offer_polyline(const Polyline& poly, CandidateSink& sink) {
  const std::size_t n = poly.vertices.size();
  // With fewer than two vertices the polyline gives nothing, not even a node.
  if (n < 2) return;
  const EntityId& id = poly.props.id;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point2D a = to_2d(poly.vertices[i]), b = to_2d(poly.vertices[i + 1]);
    sink.offer(SnapKind::Endpoint, a, id, sink.reach());
    // Each segment offers its start, and the last segment also offers its end. So with three
    // vertices, v0, v1 and v2 are each offered once as endpoints.
    if (i + 2 == n) sink.offer(SnapKind::Endpoint, b, id, sink.reach());
    sink.offer(SnapKind::Midpoint, (a + b) * 0.5, id, sink.reach());
  }
  if (sink.wants(SnapKind::Nearest)) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const Point2D a = to_2d(poly.vertices[i]), b = to_2d(poly.vertices[i + 1]);
      const Point2D d = b - a;
      if (!(geom::dot(d, d) >= kShortSegment2)) continue;
      sink.offer(SnapKind::Nearest, geom::project_onto_segment(sink.at(), a, b, kShortSegment2).point, id, sink.reach());
    }
  }
  // Every vertex is also a node, so one vertex can appear as both endpoint and node.
  for (const Point3D& v : poly.vertices) sink.offer(SnapKind::Node, to_2d(v), id, sink.reach());
}

void offer_entity(const EntityRecord& entity, CandidateSink& sink) {
  visit_entity(
      [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        // Entity kinds not named here offer nothing. A block offers an insertion point for each
        // insertion that array_insertions returns.
        if constexpr (std::is_same_v<E, Line>) offer_line(e, sink);
        else if constexpr (std::is_same_v<E, Circle>) offer_circle(e, sink);
        else if constexpr (std::is_same_v<E, Arc>) offer_arc(e, sink);
        else if constexpr (std::is_same_v<E, Polyline>) offer_polyline(e, sink);
        else if constexpr (std::is_same_v<E, PointEntity>) sink.offer(SnapKind::Node, to_2d(e.location), e.props.id, sink.reach());
        else if constexpr (std::is_same_v<E, BlockEntity>)
          for (const Point3D& at : geom::array_insertions(e)) sink.offer(SnapKind::Insertion, to_2d(at), e.props.id, sink.reach());
      },
      entity);
}

}  // namespace

bool passes_coarse_test(const EntityRecord& entity, Point2D at, double grow) {
  // Only x and y of the stored 3D points enter the box.
  if (const auto* line = entity_if<Line>(entity)) {
    return in_grown_box(at, std::min(line->start.x, line->end.x), std::min(line->start.y, line->end.y),
                        std::max(line->start.x, line->end.x), std::max(line->start.y, line->end.y), grow);
  }
  if (const auto* poly = entity_if<Polyline>(entity)) {
    // An empty polyline never passes.
    if (poly->vertices.empty()) return false;
    double min_x = poly->vertices[0].x, max_x = min_x, min_y = poly->vertices[0].y, max_y = min_y;
    for (const Point3D& v : poly->vertices) {
      min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
      min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
    }
    return in_grown_box(at, min_x, min_y, max_x, max_y, grow);
  }
  if (const auto* point = entity_if<PointEntity>(entity))
    return geom::distance(at, to_2d(point->location)) <= grow;
  // Circles, arcs, blocks and every other kind skip the coarse test.
  return true;
}

std::vector<SnapCandidate> snap_candidates(const std::vector<EntityRecord>& scene, Point2D at,
                                           const SnapKindSet& kinds, double reach) {
  std::vector<SnapCandidate> out;
  // An empty kind set or a non-finite point gives no candidates.
  if (!kinds.any() || !geom::is_finite(at)) return out;
  CandidateSink sink(at, kinds, reach, out);
  // Reach 12 grows the box by 37; reach 24 grows it by 74.
  const double grow = scene_half_size(reach);
  for (const EntityRecord& entity : scene)
    if (passes_coarse_test(entity, at, grow)) offer_entity(entity, sink);
  // Intersections are searched over the whole scene, not only the entities that passed the coarse
  // test.
  if (kinds.has(SnapKind::Intersection)) snap_detail::offer_intersections(scene, sink);
  // A stable sort keeps scene order, then intersections, among candidates with equal scores.
  std::stable_sort(out.begin(), out.end(),
                   [](const SnapCandidate& a, const SnapCandidate& b) { return a.score < b.score; });
  return out;
}

}  // namespace cad
