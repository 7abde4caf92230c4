#include "cad/geom/fillet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/geom/angles.h"
#include "cad/geom/intersect.h"
#include "cad/geom/vec.h"
#include "entity_edits.h"
#include "polyline_corners.h"

namespace cad::geom {
namespace {

constexpr double kTiny = 1e-12;

// The end of the line nearer the pick: the start when strictly nearer.
const Point3D& kept_end(const Line& line, Point2D pick) {
  return distance(pick, to_2d(line.start)) < distance(pick, to_2d(line.end)) ? line.start : line.end;
}

struct Corner {
  Point2D t1, t2, center;
  double start = 0.0, end = 0.0;  // of the arc, counter-clockwise
};

// The tangent points and the arc of radius r in the corner at `apex` between
// the directions to k1 and k2; nothing when it cannot be drawn.
std::optional<Corner> round_corner(Point2D apex, Point2D k1, Point2D k2, double r) {
  const double len1 = distance(apex, k1), len2 = distance(apex, k2);
  if (!(len1 >= kTiny) || !(len2 >= kTiny)) return std::nullopt;
  const Point2D u1 = (k1 - apex) * (1.0 / len1), u2 = (k2 - apex) * (1.0 / len2);
  const double theta = std::acos(std::clamp(dot(u1, u2), -1.0, 1.0));
  if (theta < kTiny || std::fabs(theta - std::numbers::pi) < kTiny) return std::nullopt;
  const double half_tan = std::tan(theta / 2);
  const Point2D w = u1 + u2;
  if (half_tan < kTiny || length(w) < kTiny) return std::nullopt;
  const double d = r / half_tan;
  // A tangent point past a kept end would turn that line around.
  if (d > len1 || d > len2) return std::nullopt;
  Corner c;
  c.t1 = apex + u1 * d;
  c.t2 = apex + u2 * d;
  c.center = apex + w * ((r / std::sin(theta / 2)) / length(w));
  if (!is_finite(c.t1) || !is_finite(c.t2) || !is_finite(c.center)) return std::nullopt;
  const bool counter_clockwise = cross(c.t1 - c.center, c.t2 - c.center) > 0;
  c.start = point_angle(c.center, counter_clockwise ? c.t1 : c.t2);
  c.end = point_angle(c.center, counter_clockwise ? c.t2 : c.t1);
  return c;
}

}  // namespace

std::optional<std::vector<EntityId>> fillet_lines(Document& doc, const EntityId& first, const EntityId& second,
                                                  double radius, Point2D first_pick, Point2D second_pick) {
  if (!std::isfinite(radius) || !is_finite(first_pick) || !is_finite(second_pick)) return std::nullopt;
  const EntityRecord* a = doc.get_entity(first);
  const EntityRecord* b = doc.get_entity(second);
  if (!a || !b || !entity_is<Line>(*a) || !entity_is<Line>(*b)) return std::nullopt;
  if (detail::on_locked_layer(doc, *a) || detail::on_locked_layer(doc, *b)) return std::nullopt;
  // Copies: the records go when the lines are removed.
  const EntityRecord record1 = *a, record2 = *b;
  const Line& line1 = entity_as<Line>(record1);
  const Line& line2 = entity_as<Line>(record2);
  const auto hit = segment_intersection(to_2d(line1.start), to_2d(line1.end), to_2d(line2.start), to_2d(line2.end));
  if (!hit) return std::nullopt;
  const Point3D k1 = kept_end(line1, first_pick), k2 = kept_end(line2, second_pick);

  std::vector<EntityId> made;
  if (radius <= 0) {
    doc.remove_entity(first);
    doc.remove_entity(second);
    made.push_back(detail::add_in_place_of(doc, record1, Line{{}, k1, to_3d(hit->point)}));
    made.push_back(detail::add_in_place_of(doc, record2, Line{{}, to_3d(hit->point), k2}));
    return made;
  }
  const auto corner = round_corner(hit->point, to_2d(k1), to_2d(k2), radius);
  if (!corner) return std::nullopt;
  doc.remove_entity(first);
  doc.remove_entity(second);
  made.push_back(detail::add_in_place_of(doc, record1, Line{{}, k1, to_3d(corner->t1)}));
  made.push_back(
      detail::add_in_place_of(doc, record1, Arc{{}, to_3d(corner->center), radius, corner->start, corner->end}));
  made.push_back(detail::add_in_place_of(doc, record2, Line{{}, to_3d(corner->t2), k2}));
  return made;
}

bool fillet_polyline(Document& doc, const EntityId& id, double radius) {
  if (!std::isfinite(radius) || std::fabs(radius) < kTiny) return false;
  return detail::cut_polyline_corners(
      doc, id, 0, {kTiny, kTiny}, [radius](Point2D into, Point2D out_of) -> std::optional<detail::CornerCut> {
        // θ is how far the path turns at the corner; the arc sweeps as far.
        const double theta = std::acos(std::clamp(dot(into, out_of), -1.0, 1.0));
        const double d = radius * std::tan(theta / 2);
        const double bulge = std::tan(theta / 4);
        return detail::CornerCut{d, d, cross(into, out_of) > 0 ? bulge : -bulge};
      });
}

}  // namespace cad::geom
