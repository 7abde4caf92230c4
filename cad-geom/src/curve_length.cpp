/*
 * Builds a curve entity into a chain of straight and arc pieces and maps a distance along it to a
 * point. of() turns a line, circle, arc, bulged polyline or spline into pieces, and each add_ call
 * records the running total length in ends_ beside the piece. point_at searches those running
 * totals for the piece holding a distance, then places the point by its fraction along that piece.
 * Any other entity kind gives no path.
 */
#include "cad/geom/curve_length.h"

#include <algorithm>
#include <cmath>

#include "cad/geom/angles.h"
#include "cad/geom/vec.h"

namespace cad::geom {
namespace {

// Full 3D length, so a sloped straight piece counts its rise in z, while arc lengths come from
// planar radius and sweep.
double distance3(const Point3D& a, const Point3D& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// Centre of the arc a polyline segment from a to b describes with bulge b:
// beside the chord's midpoint, on the left for a positive (counter-clockwise)
// bulge, at c (1 - bulge²) / (4 bulge) from it.
Point2D bulge_center(Point2D a, Point2D b, double bulge) {
  const Point2D chord = b - a;
  // The chord turned a quarter counter-clockwise and left unit-free, so the offset grows with
  // chord length; bulge 1 (a half circle) gives factor 0 and the centre falls on the midpoint.
  const Point2D left{-chord.y, chord.x};
  return (a + b) * 0.5 + left * ((1 - bulge * bulge) / (4 * bulge));
}

Point2D rotate_about(Point2D p, Point2D center, double angle) {
  const Point2D v = p - center;
  const double c = std::cos(angle), s = std::sin(angle);
  return {center.x + v.x * c - v.y * s, center.y + v.x * s + v.y * c};
}

}  // namespace

// The sweep is 4·atan(bulge) and the radius is chord / (2·sin(sweep/2)); bulge 1 with chord 2
// gives sweep π, radius 1 and length π.
double bulge_segment_length(Point2D a, Point2D b, double bulge) {
  const double chord = distance(a, b);
  if (std::abs(bulge) < kStraightBulge) return chord;
  const double theta = 4 * std::atan(bulge);
  return std::abs(theta) * chord / (2 * std::max(std::abs(std::sin(theta / 2)), 1e-15));
}

// ends_ holds cumulative end lengths and must stay ascending for point_at's upper_bound; a sweep
// of 0 marks the piece as straight.
void CurvePath::add_straight(const Point3D& a, const Point3D& b, double length) {
  pieces_.push_back({a, b, {}, 0.0, length});
  ends_.push_back(this->length() + length);
}

void CurvePath::add_arc(const Point3D& a, const Point3D& b, Point2D center, double sweep, double length) {
  pieces_.push_back({a, b, center, sweep, length});
  ends_.push_back(this->length() + length);
}

std::optional<CurvePath> CurvePath::of(const EntityRecord& entity) {
  CurvePath path;
  if (const auto* line = entity_if<Line>(entity)) {
    path.add_straight(line->start, line->end, distance3(line->start, line->end));
  } else if (const auto* circle = entity_if<Circle>(entity)) {
    // A circle is one full-turn arc that starts and ends at angle 0.
    const Point3D start{circle->center.x + circle->radius, circle->center.y, circle->center.z};
    path.add_arc(start, start, to_2d(circle->center), kTwoPi, kTwoPi * circle->radius);
  } else if (const auto* arc = entity_if<Arc>(entity)) {
    double sweep = normalize_angle(arc->end_angle - arc->start_angle);
    // A non-positive normalised sweep is taken as a whole turn.
    if (sweep <= 0) sweep = kTwoPi;
    const auto at = [&](double angle) {
      return Point3D{arc->center.x + arc->radius * std::cos(angle), arc->center.y + arc->radius * std::sin(angle),
                     arc->center.z};
    };
    path.add_arc(at(arc->start_angle), at(arc->start_angle + sweep), to_2d(arc->center), sweep, arc->radius * sweep);
  } else if (const auto* polyline = entity_if<Polyline>(entity)) {
    const auto& v = polyline->vertices;
    // A closed polyline adds a segment from the last vertex back to the first through the modulo
    // below; a single vertex gives no pieces either way.
    const std::size_t segments = polyline->closed ? v.size() : (v.empty() ? 0 : v.size() - 1);
    for (std::size_t i = 0; i < segments && v.size() > 1; ++i) {
      const Point3D& a = v[i];
      const Point3D& b = v[(i + 1) % v.size()];
      // A vertex with no bulge entry is treated as straight.
      const double bulge = i < polyline->bulges.size() ? polyline->bulges[i] : 0.0;
      if (std::abs(bulge) < kStraightBulge) {
        path.add_straight(a, b, distance3(a, b));
      } else {
        // The signed sweep is kept, so a negative bulge turns clockwise in point_at.
        path.add_arc(a, b, bulge_center(to_2d(a), to_2d(b), bulge), 4 * std::atan(bulge),
                     bulge_segment_length(to_2d(a), to_2d(b), bulge));
      }
    }
  } else if (const auto* spline = entity_if<Spline>(entity)) {
    const auto& c = spline->control_points;
    // Measured along the control polygon, not the fitted curve.
    for (std::size_t i = 1; i < c.size(); ++i) path.add_straight(c[i - 1], c[i], distance3(c[i - 1], c[i]));
  } else {
    return std::nullopt;
  }
  return path;
}

std::optional<Point3D> CurvePath::point_at(double s) const {
  if (pieces_.empty() || !std::isfinite(s)) return std::nullopt;
  s = std::clamp(s, 0.0, length());
  const auto found = std::upper_bound(ends_.begin(), ends_.end(), s);
  // With ends {3, 7}, s = 3 lands on piece 1 at t = 0; s = 7 finds no larger end and falls to the
  // last piece at t = 1.
  const std::size_t i = found == ends_.end() ? pieces_.size() - 1 : static_cast<std::size_t>(found - ends_.begin());
  const Piece& piece = pieces_[i];
  const double from = i == 0 ? 0.0 : ends_[i - 1];
  // A zero-length piece answers its start point.
  const double t = piece.length > 0 ? std::clamp((s - from) / piece.length, 0.0, 1.0) : 0.0;
  Point3D p = lerp(piece.start, piece.end, t);
  // z stays linear; for an arc, x and y are replaced by the start point rotated through the swept
  // fraction.
  if (piece.sweep != 0) {
    const Point2D on_arc = rotate_about(to_2d(piece.start), piece.center, piece.sweep * t);
    p.x = on_arc.x;
    p.y = on_arc.y;
  }
  if (!is_finite(p)) return std::nullopt;
  return p;
}

}  // namespace cad::geom
