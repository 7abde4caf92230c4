/*
 * Measures polyline lengths and the areas of closed entities in the XY plane. A polyline's area is
 * the shoelace area of its vertices, corrected segment by segment for the circular pieces that its
 * bulges add or cut away. Missing bulges count as zero, so those segments are straight.
 */
#include "cad/geom/measure.h"

#include <cmath>
#include <numbers>

#include "cad/geom/bulge_arc.h"
#include "cad/geom/vec.h"

namespace cad::geom {
namespace {

double bulge_at(const Polyline& polyline, std::size_t i) {
  return i < polyline.bulges.size() ? polyline.bulges[i] : 0.0;
}

// Twice the signed shoelace area, counter-clockwise positive.
double twice_signed_area(const std::vector<Point3D>& ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point3D& a = ring[i];
    const Point3D& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

}  // namespace

// A closed polyline adds the segment from its last vertex back to the first.
double polyline_length(const Polyline& polyline) {
  const auto& v = polyline.vertices;
  if (v.size() < 2) return 0.0;
  const std::size_t segments = polyline.closed ? v.size() : v.size() - 1;
  double total = 0.0;
  for (std::size_t i = 0; i < segments; ++i) {
    const Point2D a = to_2d(v[i]), b = to_2d(v[(i + 1) % v.size()]);
    if (const auto arc = bulge_arc(a, b, bulge_at(polyline, i)))
      total += arc->radius * std::fabs(arc->sweep);
    else
      total += distance(a, b);
  }
  return total;
}

double ring_area(const std::vector<Point3D>& ring) { return std::fabs(twice_signed_area(ring)) / 2; }

// The ring is treated as closed whatever the polyline's flag says.
double closed_polyline_area(const Polyline& polyline) {
  const auto& v = polyline.vertices;
  double area = twice_signed_area(v) / 2;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto arc = bulge_arc(to_2d(v[i]), to_2d(v[(i + 1) % v.size()]), bulge_at(polyline, i));
    if (!arc) continue;
    // The circular segment between chord and arc; a counter-clockwise arc
    // lies to the right of its chord, outside a counter-clockwise ring.
    const double theta = std::fabs(arc->sweep);
    // Example: a half circle of radius 1 has theta = pi and sin(theta) = 0, so the segment is
    // pi/2, the area of the half disc.
    const double segment = arc->radius * arc->radius / 2 * (theta - std::sin(theta));
    area += arc->sweep > 0 ? segment : -segment;
  }
  // The absolute value makes the result the same for either direction of travel.
  return std::fabs(area);
}

std::optional<double> entity_area(const EntityRecord& entity) {
  if (const auto* c = entity_if<Circle>(entity)) return std::numbers::pi * c->radius * c->radius;
  if (const auto* e = entity_if<Ellipse>(entity)) {
    const double a = std::hypot(e->major_axis.x, e->major_axis.y, e->major_axis.z);
    // a is the major semi-axis; the minor is a times the ratio's magnitude.
    return std::numbers::pi * a * (a * std::fabs(e->radius_ratio));
  }
  if (const auto* p = entity_if<Polyline>(entity)) {
    // An open polyline has no area.
    if (!p->closed) return std::nullopt;
    return closed_polyline_area(*p);
  }
  if (const auto* h = entity_if<Hatch>(entity)) {
    // A hatch without boundaries has area 0; otherwise only its first boundary is measured.
    if (h->boundaries.empty()) return 0.0;
    return ring_area(h->boundaries.front());
  }
  if (const auto* w = entity_if<WipeoutEntity>(entity)) return ring_area(w->boundary);
  return std::nullopt;
}

}  // namespace cad::geom
