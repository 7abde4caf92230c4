/*
 * Collects the edges TRIM cuts at and finds where its arc edges meet segments, circles and
 * polyline paths. add_cutting_edges appends to a shared CuttingEdges, turning each bulged polyline
 * segment into a counter-clockwise EdgeArc. The hit functions intersect against whole circles and
 * keep only points whose angle falls within an arc's range.
 */
#include "cutting_edges.h"

#include <algorithm>
#include <cmath>

#include "cad/geom/angles.h"
#include "cad/geom/bulge_arc.h"
#include "cad/geom/vec.h"

namespace cad::geom::detail {
namespace {

// Slack in distance units for circle_circle's reach tests and its touching case.
constexpr double kNear = 1e-6;

bool on_edge_arc(const EdgeArc& arc, Point2D p) {
  // The range is widened by 1e-9 radians so a hit exactly at an arc end survives rounding;
  // normalising afterwards wraps a start just below 0.
  return angle_in_arc(point_angle(arc.center, p), normalize_angle(arc.start - 1e-9), normalize_angle(arc.end + 1e-9));
}

}  // namespace

void add_cutting_edges(CuttingEdges& edges, const EntityRecord& entity) {
  if (const auto* line = entity_if<Line>(entity)) {
    edges.segments.emplace_back(to_2d(line->start), to_2d(line->end));
    return;
  }
  const auto* polyline = entity_if<Polyline>(entity);
  if (!polyline) return;
  const PolylinePath path(*polyline);
  for (std::size_t i = 0; i < path.segments(); ++i) {
    const Point2D a = path.vertex(i), b = path.vertex(i + 1);
    if (const auto shape = path.arc(i)) {
      const double from = point_angle(shape->center, a);
      // A clockwise sweep is stored from its far end so every EdgeArc runs counter-clockwise: from
      // 90° with sweep -60° gives 30° to 90°.
      const double start = shape->sweep > 0 ? from : from + shape->sweep;
      edges.arcs.push_back({shape->center, shape->radius, normalize_angle(start),
                            normalize_angle(start + std::fabs(shape->sweep))});
    } else {
      edges.segments.emplace_back(a, b);
    }
  }
}

std::vector<CircleHit> arc_edge_hits(const std::vector<EdgeArc>& arcs, Point2D a, Point2D b) {
  std::vector<CircleHit> hits;
  for (const EdgeArc& arc : arcs)
    for (const CircleHit& hit : segment_circle_intersections(a, b, arc.center, arc.radius))
      if (on_edge_arc(arc, hit.point)) hits.push_back(hit);
  return hits;
}

std::vector<Point2D> arc_edge_points(const std::vector<EdgeArc>& arcs, Point2D center, double radius) {
  std::vector<Point2D> points;
  for (const EdgeArc& arc : arcs)
    for (Point2D p : circle_circle(center, radius, arc.center, arc.radius))
      if (on_edge_arc(arc, p)) points.push_back(p);
  return points;
}

// Each position is the segment index plus the fraction along it, so 2.25 is a quarter along
// segment 2; points arc_fraction gives no fraction for are dropped.
std::vector<double> arc_edge_positions(const PolylinePath& path, const std::vector<EdgeArc>& arcs) {
  std::vector<double> out;
  for (std::size_t i = 0; i < path.segments(); ++i) {
    const double base = static_cast<double>(i);
    if (const auto shape = path.arc(i)) {
      for (Point2D p : arc_edge_points(arcs, shape->center, shape->radius))
        if (const auto t = path.arc_fraction(i, *shape, p)) out.push_back(base + *t);
    } else {
      for (const CircleHit& hit : arc_edge_hits(arcs, path.vertex(i), path.vertex(i + 1))) out.push_back(base + hit.t);
    }
  }
  return out;
}

std::vector<Point2D> circle_circle(Point2D c1, double r1, Point2D c2, double r2) {
  const double d = std::hypot(c2.x - c1.x, c2.y - c1.y);
  // No points when the circles are too far apart, one lies inside the other, or they share a
  // centre.
  if (d > r1 + r2 + kNear || d < std::fabs(r1 - r2) - kNear || d < kNear) return {};
  // a is the distance from c1 along the centre line to the common chord and h is half that chord:
  // r1 = r2 = 5, d = 8 gives a = 4, h = 3.
  const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  // Clamped at zero because the kNear slack can let a exceed r1 slightly.
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const Point2D m{c1.x + a * (c2.x - c1.x) / d, c1.y + a * (c2.y - c1.y) / d};
  const Point2D off{-h * (c2.y - c1.y) / d, h * (c2.x - c1.x) / d};
  if (h <= kNear) return {m};
  return {{m.x + off.x, m.y + off.y}, {m.x - off.x, m.y - off.y}};
}

}  // namespace cad::geom::detail
