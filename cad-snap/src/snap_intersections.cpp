// Intersection snaps: crossings of pairs of lines, circles and arcs near the
// pointer. Only these pairs are searched: line with line, line with circle,
// line with arc and circle with circle.
#include <cmath>
#include <type_traits>
#include <vector>

#include "arc_sweep.h"
#include "candidate_sink.h"
#include "cad/geom/distance.h"
#include "cad/geom/intersect.h"
#include "cad/snap/snap_candidates.h"
#include "cad/snap/snap_scene.h"

namespace cad::snap_detail {
namespace {

using geom::to_2d;
using geom::operator+;
using geom::operator-;
using geom::operator*;

// A curve of the scene that can take part in an intersection snap.
struct Curve {
  enum class Kind { Line, Circle, Arc } kind;
  const EntityRecord* entity;
  Point2D a, b;  // a line's ends; a circle's or arc's centre in a
  double radius = 0.0;
};

// Slack on the reach test that prunes curves too far from the pointer: a
// crossing lies on both curves, so none can be nearer than either curve, but
// rounding may put a computed crossing a hair closer.
constexpr double kPruneSlack = 1e-6;

std::vector<Curve> nearby_curves(const std::vector<EntityRecord>& scene, Point2D at, double reach) {
  std::vector<Curve> curves;
  const double prune = reach + kPruneSlack;
  const double grow = scene_half_size(reach);
  for (const EntityRecord& entity : scene) {
    if (const auto* line = entity_if<Line>(entity)) {
      const Point2D a = to_2d(line->start), b = to_2d(line->end);
      if (passes_coarse_test(entity, at, grow) && geom::point_segment_distance(at, a, b) <= prune)
        curves.push_back({Curve::Kind::Line, &entity, a, b});
      continue;
    }
    Curve curve{Curve::Kind::Circle, &entity, {}, {}};
    if (const auto* circle = entity_if<Circle>(entity)) {
      curve.a = to_2d(circle->center), curve.radius = circle->radius;
    } else if (const auto* arc = entity_if<Arc>(entity)) {
      curve.kind = Curve::Kind::Arc, curve.a = to_2d(arc->center), curve.radius = arc->radius;
    } else {
      continue;
    }
    if (geom::distance(at, curve.a) <= curve.radius + grow &&
        geom::point_circle_distance(at, curve.a, curve.radius) <= prune)
      curves.push_back(curve);
  }
  return curves;
}

// 0, 1 or 2 points; none for concentric or separate circles, one where they
// touch.
std::vector<Point2D> circle_circle(Point2D c0, double r0, Point2D c1, double r1) {
  const Point2D delta = c1 - c0;
  const double d = geom::length(delta);
  if (!(d >= 1e-10) || d > r0 + r1 || d < std::fabs(r0 - r1)) return {};
  const double along = (d * d + r0 * r0 - r1 * r1) / (2.0 * d);
  const double half_chord = std::sqrt(std::max(0.0, r0 * r0 - along * along));
  const Point2D base = c0 + delta * (along / d);
  if (half_chord <= 1e-10) return {base};
  const Point2D across = Point2D{-delta.y, delta.x} * (half_chord / d);
  return {base + across, base - across};
}

void offer_line_circle(const Curve& line, const Curve& round, const EntityId& first, CandidateSink& sink) {
  for (const geom::CircleHit& hit : geom::segment_circle_intersections(line.a, line.b, round.a, round.radius)) {
    if (round.kind == Curve::Kind::Arc && !on_arc_sweep(entity_as<Arc>(*round.entity), hit.point)) continue;
    sink.offer(SnapKind::Intersection, hit.point, first, sink.reach());
  }
}

void offer_pair(const Curve& p, const Curve& q, CandidateSink& sink) {
  const EntityId& first = id_of(*p.entity);
  using K = Curve::Kind;
  if (p.kind == K::Line && q.kind == K::Line) {
    if (auto hit = geom::segment_intersection(p.a, p.b, q.a, q.b))
      sink.offer(SnapKind::Intersection, hit->point, first, sink.reach());
  } else if (p.kind == K::Line) {
    offer_line_circle(p, q, first, sink);
  } else if (q.kind == K::Line) {
    offer_line_circle(q, p, first, sink);
  } else if (p.kind == K::Circle && q.kind == K::Circle) {
    for (Point2D x : circle_circle(p.a, p.radius, q.a, q.radius))
      sink.offer(SnapKind::Intersection, x, first, sink.reach());
  }
}

}  // namespace

void offer_intersections(const std::vector<EntityRecord>& scene, CandidateSink& sink) {
  const std::vector<Curve> curves = nearby_curves(scene, sink.at(), sink.reach());
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (std::size_t j = i + 1; j < curves.size(); ++j) offer_pair(curves[i], curves[j], sink);
}

}  // namespace cad::snap_detail
