#include "cad/geom/offset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "bulge_arc.h"
#include "cad/geom/angles.h"
#include "cad/geom/distance.h"
#include "cad/geom/project.h"
#include "cad/geom/vec.h"
#include "entity_edits.h"

namespace cad::geom {
namespace {

constexpr double kShortest = 1e-12;

Point3D flat3(Point2D p) { return {p.x, p.y, 0.0}; }

Point2D left_normal(Point2D d) { return Point2D{-d.y, d.x} * (1.0 / length(d)); }

// The new radius of a circle or arc, or nothing when an inward offset would
// reach the centre (a circle on the far side would not be at the distance).
std::optional<double> offset_radius(Point2D center, double radius, double distance, Point2D side) {
  // A side point on the curve counts as inside.
  const double r = geom::distance(side, center) > radius ? radius + distance : radius - distance;
  if (!(r > 0.0) || !std::isfinite(r)) return std::nullopt;
  return r;
}

// One segment of a polyline in its direction of travel.
struct Segment {
  Point2D a, b;
  double bulge = 0.0;
  std::optional<detail::BulgeArc> arc;
};

// The polyline's segments without zero-length ones (a repeated vertex, or a
// closing segment back onto the first vertex).
std::vector<Segment> segments_of(const Polyline& p) {
  struct Vertex {
    Point2D point;
    double bulge;
  };
  std::vector<Vertex> kept;
  kept.reserve(p.vertices.size());
  for (std::size_t i = 0; i < p.vertices.size(); ++i) {
    const Vertex v{to_2d(p.vertices[i]), i < p.bulges.size() ? p.bulges[i] : 0.0};
    // The repeated vertex's bulge shapes the segment that now starts at the kept one.
    if (!kept.empty() && distance(kept.back().point, v.point) < kShortest)
      kept.back().bulge = v.bulge;
    else
      kept.push_back(v);
  }
  if (p.closed && kept.size() > 1 && distance(kept.back().point, kept.front().point) < kShortest) kept.pop_back();
  std::vector<Segment> segments;
  if (kept.size() < 2) return segments;
  const std::size_t count = p.closed ? kept.size() : kept.size() - 1;
  segments.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& from = kept[i];
    const Point2D to = kept[(i + 1) % kept.size()].point;
    segments.push_back({from.point, to, from.bulge, detail::bulge_arc(from.point, to, from.bulge)});
  }
  return segments;
}

double distance_to(const Segment& s, Point2D point) {
  if (!s.arc) return point_segment_distance(point, s.a, s.b);
  const double from = point_angle(s.arc->center, s.a), to = point_angle(s.arc->center, s.b);
  // point_arc_distance measures counter-clockwise sweeps.
  return s.arc->sweep > 0 ? point_arc_distance(point, s.arc->center, s.arc->radius, from, to)
                          : point_arc_distance(point, s.arc->center, s.arc->radius, to, from);
}

// +1 when the point lies left of the segment's direction of travel.
int side_of(const Segment& s, Point2D point) {
  if (!s.arc) return side_of_line(point, s.a, s.b);
  // Left of a counter-clockwise arc is towards its centre.
  const bool inside = distance(point, s.arc->center) <= s.arc->radius;
  return (s.arc->sweep > 0) == inside ? 1 : -1;
}

// The segment moved `shift` to its left (a negative shift moves it right);
// nothing when an arc segment would shrink to nothing.
std::optional<Segment> shifted(const Segment& s, double shift) {
  if (!s.arc) {
    const Point2D off = left_normal(s.b - s.a) * shift;
    return Segment{s.a + off, s.b + off, 0.0, std::nullopt};
  }
  const detail::BulgeArc& arc = *s.arc;
  const double radius = arc.sweep > 0 ? arc.radius - shift : arc.radius + shift;
  if (!(radius > kShortest)) return std::nullopt;
  const auto at = [&](Point2D p) { return arc.center + (p - arc.center) * (radius / arc.radius); };
  return Segment{at(s.a), at(s.b), s.bulge, detail::BulgeArc{arc.center, radius, arc.sweep}};
}

class OffsetPath {
 public:
  explicit OffsetPath(Polyline& out) : out_(out) {}

  void add(Point2D p, double bulge) {
    out_.vertices.push_back(flat3(p));
    out_.bulges.push_back(bulge);
  }

  // Where the offset of `before` hands over to the offset of `after`.
  void join(const Segment& before, const Segment& after) {
    if (!before.arc && !after.arc) {
      const Point2D u = before.b - before.a, v = after.b - after.a;
      const double turn = cross(u, v) / (length(u) * length(v));
      if (std::fabs(turn) < kShortest) return add(after.a, after.bulge);
      // The crossing of the two offset lines.
      const double t = cross(after.a - before.a, v) / cross(u, v);
      return add(before.a + u * t, after.bulge);
    }
    const double scale = std::max({1.0, std::fabs(after.a.x), std::fabs(after.a.y)});
    if (distance(before.b, after.a) > 1e-9 * scale) add(before.b, 0.0);
    add(after.a, after.bulge);
  }

 private:
  Polyline& out_;
};

bool offset_polyline(Polyline& p, double distance, Point2D side) {
  const std::vector<Segment> segments = segments_of(p);
  if (segments.empty()) return false;
  std::size_t nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const double d = distance_to(segments[i], side);
    if (d < best) best = d, nearest = i;
  }
  const double shift = side_of(segments[nearest], side) * distance;

  std::vector<Segment> moved;
  moved.reserve(segments.size());
  for (const Segment& s : segments) {
    auto m = shifted(s, shift);
    if (!m) return false;
    moved.push_back(*m);
  }

  Polyline out;
  out.vertices.reserve(moved.size() + 1);
  out.bulges.reserve(moved.size() + 1);
  OffsetPath path(out);
  const std::size_t n = moved.size();
  if (p.closed) {
    for (std::size_t i = 0; i < n; ++i) path.join(moved[(i + n - 1) % n], moved[i]);
  } else {
    path.add(moved.front().a, moved.front().bulge);
    for (std::size_t i = 1; i < n; ++i) path.join(moved[i - 1], moved[i]);
    path.add(moved.back().b, 0.0);
  }
  for (const Point3D& v : out.vertices)
    if (!is_finite(v)) return false;
  if (std::all_of(out.bulges.begin(), out.bulges.end(), [](double b) { return b == 0.0; })) out.bulges.clear();
  p.vertices = std::move(out.vertices);
  p.bulges = std::move(out.bulges);
  // Widths belong to the source's vertices, which the offset does not keep.
  p.vertex_widths.clear();
  return true;
}

}  // namespace

std::vector<EntityId> offset_entities(Document& doc, const std::vector<EntityId>& ids, double distance, Point2D side) {
  distance = std::fabs(distance);
  if (!std::isfinite(distance) || !is_finite(side)) return {};
  const auto offset = [&](EntityRecord& e) -> bool {
    if (auto* line = entity_if<Line>(e)) {
      const Point2D a = to_2d(line->start), b = to_2d(line->end);
      if (!(geom::distance(a, b) >= kShortest)) return false;
      const Point2D off = left_normal(b - a) * (side_of_line(side, a, b) * distance);
      line->start = flat3(a + off);
      line->end = flat3(b + off);
      return is_finite(line->start) && is_finite(line->end);
    }
    if (auto* circle = entity_if<Circle>(e)) {
      const auto r = offset_radius(to_2d(circle->center), circle->radius, distance, side);
      if (r) circle->radius = *r;
      return r.has_value();
    }
    if (auto* arc = entity_if<Arc>(e)) {
      const auto r = offset_radius(to_2d(arc->center), arc->radius, distance, side);
      if (r) arc->radius = *r;
      return r.has_value();
    }
    if (auto* polyline = entity_if<Polyline>(e)) return offset_polyline(*polyline, distance, side);
    return false;
  };
  return detail::add_edited_copies(doc, ids, offset, true);
}

}  // namespace cad::geom
