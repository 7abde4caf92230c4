#include "cad/geom/offset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cad/geom/bulge_arc.h"
#include "cad/geom/angles.h"
#include "cad/geom/distance.h"
#include "cad/geom/project.h"
#include "cad/geom/vec.h"
#include "entity_edits.h"

namespace cad::geom {
namespace {

constexpr double kShortest = 1e-12;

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
  std::optional<BulgeArc> arc;
};

// The polyline's vertices without those that would start a zero-length
// segment (a repeated vertex, or a closing vertex back on the first), and
// its segments between them, made one at a time.
class PolylineSegments {
 public:
  explicit PolylineSegments(const Polyline& p) : closed_(p.closed) {
    kept_.reserve(p.vertices.size());
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
      const Vertex v{to_2d(p.vertices[i]), i < p.bulges.size() ? p.bulges[i] : 0.0};
      // The repeated vertex's bulge shapes the segment that now starts at the kept one.
      if (!kept_.empty() && distance(kept_.back().point, v.point) < kShortest)
        kept_.back().bulge = v.bulge;
      else
        kept_.push_back(v);
    }
    if (closed_ && kept_.size() > 1 && distance(kept_.back().point, kept_.front().point) < kShortest) kept_.pop_back();
  }

  std::size_t size() const {
    if (kept_.size() < 2) return 0;
    return closed_ ? kept_.size() : kept_.size() - 1;
  }
  Segment operator[](std::size_t i) const {
    const Vertex& from = kept_[i];
    const Point2D to = kept_[(i + 1) % kept_.size()].point;
    return {from.point, to, from.bulge, bulge_arc(from.point, to, from.bulge)};
  }

 private:
  struct Vertex {
    Point2D point;
    double bulge;
  };
  std::vector<Vertex> kept_;
  bool closed_;
};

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
  const BulgeArc& arc = *s.arc;
  const double radius = arc.sweep > 0 ? arc.radius - shift : arc.radius + shift;
  if (!(radius > kShortest)) return std::nullopt;
  const auto at = [&](Point2D p) { return arc.center + (p - arc.center) * (radius / arc.radius); };
  return Segment{at(s.a), at(s.b), s.bulge, BulgeArc{arc.center, radius, arc.sweep}};
}

class OffsetPath {
 public:
  explicit OffsetPath(Polyline& out) : out_(out) {}

  void add(Point2D p, double bulge) {
    out_.vertices.push_back(to_3d(p));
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
  const PolylineSegments segments(p);
  const std::size_t n = segments.size();
  if (n == 0) return false;
  std::size_t nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    const double d = distance_to(segments[i], side);
    if (d < best) best = d, nearest = i;
  }
  const double shift = side_of(segments[nearest], side) * distance;

  Polyline out;
  out.vertices.reserve(n + 1);
  out.bulges.reserve(n + 1);
  OffsetPath path(out);
  const auto first = shifted(segments[0], shift);
  if (!first) return false;
  if (p.closed) {
    // The closed polyline starts where its closing segment hands over to the first.
    const auto closing = shifted(segments[n - 1], shift);
    if (!closing) return false;
    path.join(*closing, *first);
  } else {
    path.add(first->a, first->bulge);
  }
  Segment before = *first;
  for (std::size_t i = 1; i < n; ++i) {
    const auto next = shifted(segments[i], shift);
    if (!next) return false;
    path.join(before, *next);
    before = *next;
  }
  if (!p.closed) path.add(before.b, 0.0);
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
      line->start = to_3d(a + off);
      line->end = to_3d(b + off);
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
