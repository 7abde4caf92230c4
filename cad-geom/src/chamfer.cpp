/*
 * Chamfers corners. chamfer_lines joins two non-parallel lines with a new line between points set
 * back from where their full extensions cross. Unless no_trim is set, it also cuts each line back
 * to its point. chamfer_polyline applies the same pair of distances at a polyline's corners
 * through the shared corner-cutting helper. In chamfer_lines every check, the locked-layer one
 * last, comes before any change to the document.
 */
#include "cad/geom/chamfer.h"

#include <cmath>

#include "cad/geom/vec.h"
#include "entity_edits.h"
#include "polyline_corners.h"

namespace cad::geom {
namespace {

constexpr double kChamferNear = 1e-6;

ChamferOutcome refused(ChamferError::Kind kind, std::string entity_kind = {}) {
  return {ChamferError{kind, std::move(entity_kind)}, {}};
}

// The chamfer point: `distance` from the crossing along the line, toward the
// line's end point.
Point2D chamfer_point(const Line& line, Point2D crossing, double distance) {
  const Point2D d = to_2d(line.end) - to_2d(line.start);
  const Point2D u = d * (1.0 / length(d));
  // The sign picks the side of the crossing where the line's end lies. For the line (0,0)→(10,0)
  // with the crossing at (4,0), the point is (4 + distance, 0). With the crossing exactly at the
  // end, the dot product is 0 and the point goes back toward the start.
  const double toward_end = dot(to_2d(line.end) - crossing, u) > 0 ? 1.0 : -1.0;
  return crossing + u * (toward_end * distance);
}

// The line cut back to its chamfer point, from its end farther from it.
Line cut_back(Line line, Point2D point) {
  // The end nearer the point moves to it; at equal distance, the end point is the one moved.
  if (distance(to_2d(line.start), point) >= distance(to_2d(line.end), point))
    line.end = to_3d(point);
  else
    line.start = to_3d(point);
  return line;
}

}  // namespace

std::string ChamferError::message() const {
  switch (kind) {
    case Kind::EntityNotFound: return "Entity not found";
    case Kind::Unsupported: return "Unsupported: " + entity_kind;
    case Kind::Parallel: return "Lines are parallel";
    case Kind::InvalidDistance: return "Invalid distance";
    case Kind::TransactionFailed: return "Transaction failed";
  }
  return {};
}

ChamferOutcome chamfer_lines(Document& doc, const EntityId& first, const EntityId& second, double first_distance,
                             double second_distance, bool no_trim) {
  using Kind = ChamferError::Kind;
  const EntityRecord* a = doc.get_entity(first);
  const EntityRecord* b = doc.get_entity(second);
  if (!a || !b) return refused(Kind::EntityNotFound);
  for (const EntityRecord* e : {a, b})
    if (!entity_is<Line>(*e)) return refused(Kind::Unsupported, std::string(entity_kind_name(kind_of(*e))));
  // Written as !(x >= 0) so that NaN distances are refused too.
  if (!(first_distance >= 0) || !(second_distance >= 0) || !std::isfinite(first_distance) ||
      !std::isfinite(second_distance))
    return refused(Kind::InvalidDistance);
  const Line line1 = entity_as<Line>(*a), line2 = entity_as<Line>(*b);
  const Point2D s1 = to_2d(line1.start), s2 = to_2d(line2.start);
  const Point2D d1 = to_2d(line1.end) - s1, d2 = to_2d(line2.end) - s2;
  const double denom = cross(d1, d2);
  // The raw cross product scales with both lengths, so two lines each 100 long are refused only
  // when the sine of their angle is below 1e-10.
  if (!(std::fabs(denom) >= kChamferNear)) return refused(Kind::Parallel);
  if (!(length(d1) >= kChamferNear) || !(length(d2) >= kChamferNear)) return refused(Kind::InvalidDistance);
  if (detail::on_locked_layer(doc, *a) || detail::on_locked_layer(doc, *b)) return refused(Kind::TransactionFailed);

  // Where the full lines meet; the lines need not reach it.
  const Point2D crossing = s1 + d1 * (cross(s2 - s1, d2) / denom);
  const Point2D c1 = chamfer_point(line1, crossing, first_distance);
  const Point2D c2 = chamfer_point(line2, crossing, second_distance);
  if (!is_finite(c1) || !is_finite(c2)) return refused(Kind::InvalidDistance);

  ChamferOutcome outcome;
  // The chamfer line is added with a as its source, and its id comes first in the result; the ids
  // of the two cut-back lines follow.
  outcome.ids.push_back(detail::add_in_place_of(doc, *a, Line{{}, to_3d(c1), to_3d(c2)}));
  if (no_trim) return outcome;
  doc.replace_entity(first, cut_back(line1, c1));
  doc.replace_entity(second, cut_back(line2, c2));
  outcome.ids.push_back(first);
  outcome.ids.push_back(second);
  return outcome;
}

bool chamfer_polyline(Document& doc, const EntityId& id, double first_distance, double second_distance) {
  if (!(first_distance >= 0) || !(second_distance >= 0)) return false;
  return detail::cut_polyline_corners(doc, id, 3, {kChamferNear, kChamferNear}, [&](Point2D, Point2D) {
    // Every corner gets the same cut, whatever its points.
    return std::optional<detail::CornerCut>(detail::CornerCut{first_distance, second_distance, 0.0});
  });
}

}  // namespace cad::geom
