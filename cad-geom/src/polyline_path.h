// A polyline read as one path: positions along it, the point at a
// position, the nearest position to a point, where edges cross it, and the
// open piece between two positions. Trimming and breaking cut polylines
// through it, so a cut arc segment keeps its part of the arc either way.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "cad/core/entities.h"
#include "cad/geom/angles.h"
#include "cad/geom/intersect.h"
#include "cad/geom/bulge_arc.h"

namespace cad::geom::detail {

inline Point2D flat_point(const Point3D& p) { return {p.x, p.y}; }

// A polyline as a path: segment i runs from vertex i to the next (the
// closing segment last), a position u = i + t with t the fraction of the
// segment (of its sweep, for an arc segment).
class PolylinePath {
 public:
  explicit PolylinePath(const Polyline& p) : p_(p), n_(p.vertices.size()) {}

  std::size_t segments() const { return n_ < 2 ? 0 : (p_.closed ? n_ : n_ - 1); }
  double bulge(std::size_t i) const { return i < p_.bulges.size() ? p_.bulges[i] : 0.0; }
  Point2D vertex(std::size_t i) const { return flat_point(p_.vertices[i % n_]); }

  // Centre and signed sweep of an arc segment.
  using ArcShape = BulgeArc;
  std::optional<ArcShape> arc(std::size_t i) const { return bulge_arc(vertex(i), vertex(i + 1), bulge(i)); }

  double segment_length(std::size_t i) const {
    if (const auto shape = arc(i)) return shape->radius * std::fabs(shape->sweep);
    return std::hypot(vertex(i + 1).x - vertex(i).x, vertex(i + 1).y - vertex(i).y);
  }

  // Arc segments by their arcs.
  double length() const {
    double total = 0;
    for (std::size_t i = 0; i < segments(); ++i) total += segment_length(i);
    return total;
  }

  Point2D at(double u) const {
    const std::size_t i = std::min(static_cast<std::size_t>(u), segments() - 1);
    const double t = u - static_cast<double>(i);
    const Point2D a = vertex(i), c = vertex(i + 1);
    if (const auto shape = arc(i)) {
      const double angle = point_angle(shape->center, a) + shape->sweep * t;
      return {shape->center.x + shape->radius * std::cos(angle), shape->center.y + shape->radius * std::sin(angle)};
    }
    return {a.x + t * (c.x - a.x), a.y + t * (c.y - a.y)};
  }

  // The fraction of arc segment i at which it passes the direction of q, if it does.
  std::optional<double> arc_fraction(std::size_t i, const ArcShape& shape, Point2D q) const {
    const double from = point_angle(shape.center, vertex(i)), to = point_angle(shape.center, q);
    const double turned = shape.sweep > 0 ? normalize_angle(to - from) : normalize_angle(from - to);
    const double t = turned / std::fabs(shape.sweep);
    if (t > 1 + 1e-12) return std::nullopt;
    return std::min(t, 1.0);
  }

  std::vector<double> crossings(const std::vector<std::pair<Point2D, Point2D>>& edges) const {
    std::vector<double> out;
    for (std::size_t i = 0; i < segments(); ++i) {
      for (const auto& [e0, e1] : edges) {
        if (const auto shape = arc(i)) {
          for (const CircleHit& hit : segment_circle_intersections(e0, e1, shape->center, shape->radius))
            if (const auto t = arc_fraction(i, *shape, hit.point)) out.push_back(static_cast<double>(i) + *t);
        } else if (const auto hit = segment_intersection(vertex(i), vertex(i + 1), e0, e1)) {
          out.push_back(static_cast<double>(i) + hit->s);
        }
      }
    }
    return tidy(std::move(out));
  }

  // Positions as cuts: sorted, once each, none at an open path's own ends.
  std::vector<double> tidy(std::vector<double> out) const {
    const double end = static_cast<double>(segments());
    std::erase_if(out, [&](double u) { return !p_.closed && (u < 1e-9 || u > end - 1e-9); });
    if (p_.closed) for (double& u : out) if (u >= end - 1e-12) u = 0;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](double a, double b) { return b - a < 1e-12; }), out.end());
    return out;
  }

  double nearest(Point2D q) const {
    double best_u = 0, best_d = std::numeric_limits<double>::infinity();
    const auto consider = [&](double u) {
      const Point2D p = at(u);
      const double d = std::hypot(p.x - q.x, p.y - q.y);
      if (d < best_d) best_d = d, best_u = u;
    };
    for (std::size_t i = 0; i < segments(); ++i) {
      consider(static_cast<double>(i));
      consider(static_cast<double>(i) + 1);
      if (const auto shape = arc(i)) {
        if (const auto t = arc_fraction(i, *shape, q)) consider(static_cast<double>(i) + *t);
      } else {
        const Point2D a = vertex(i), c = vertex(i + 1);
        const double dx = c.x - a.x, dy = c.y - a.y, len_sq = dx * dx + dy * dy;
        if (len_sq > 0) consider(static_cast<double>(i) + std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len_sq, 0.0, 1.0));
      }
    }
    return best_u;
  }

  // The open polyline from u0 to u1 (u1 past the end wraps round a closed
  // path), with each cut arc's bulge recomputed and the widths interpolated.
  Polyline piece(double u0, double u1) const {
    Polyline out;
    const bool widths = p_.vertex_widths.size() == n_;
    const bool bulged = !p_.bulges.empty();
    const auto add = [&](double from, double to) {
      const std::size_t i = static_cast<std::size_t>(std::floor(from)) % segments();
      const double base = std::floor(from);
      const double t0 = from - base, t1 = to - base;
      const Point2D start = at(static_cast<double>(i) + t0);
      out.vertices.push_back({start.x, start.y, 0});
      out.bulges.push_back(std::tan(std::atan(bulge(i)) * (t1 - t0)));
      if (widths) {
        const PolylineVertex& w = p_.vertex_widths[i];
        const auto width = [&](double t) { return w.start_width + (w.end_width - w.start_width) * t; };
        out.vertex_widths.push_back({{start.x, start.y, 0}, out.bulges.back(), width(t0), width(t1)});
      }
    };
    double u = u0;
    while (u < u1 - 1e-12) {
      const double next = std::min(std::floor(u) + 1, u1);
      add(u, next);
      u = next;
    }
    const double end = static_cast<double>(segments());
    const Point2D last = at(u1 > end ? u1 - end : u1);
    out.vertices.push_back({last.x, last.y, 0});
    out.bulges.push_back(0);
    if (widths) out.vertex_widths.push_back({{last.x, last.y, 0}, 0, 0, 0});
    if (!bulged) out.bulges.clear();
    return out;
  }

 private:
  const Polyline& p_;
  std::size_t n_;
};

inline double polyline_path_length(const Polyline& p) { return PolylinePath(p).length(); }

}  // namespace cad::geom::detail
