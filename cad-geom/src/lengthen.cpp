/*
 * Lengthens or shortens one end of a line, arc or open polyline, by a delta, a percentage or to a
 * total. new_length turns the mode and value into the wanted length, and each kind then moves only
 * the chosen end while the other stays put. lengthen_entity refuses non-finite values and applies
 * the edit through edit_in_place, succeeding when that returns a non-empty result.
 */
#include "cad/geom/lengthen.h"

#include <cmath>

#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "entity_edits.h"
#include "polyline_path.h"

namespace cad::geom {
namespace {

// Lengths below this count as degenerate and are refused.
constexpr double kShortestLength = 1e-10;

// Example with old 10 and value 5: Delta gives 15, Percent gives 0.5, Total gives 5.
double new_length(LengthenMode mode, double old, double value) {
  switch (mode) {
    case LengthenMode::Delta: return old + value;
    case LengthenMode::Percent: return old * value / 100;
    case LengthenMode::Total: return value;
  }
  // Returning 0 makes every caller refuse, through its n > 0 test.
  return 0;
}

// The direction is kept and scaled by k. Example: (0,0,0) to (3,4,0) has length 5; a delta of 5
// gives k = 2 and moves the end to (6,8,0).
bool lengthen_line(Line& line, LengthenMode mode, double value, bool at_end) {
  const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y, dz = line.end.z - line.start.z;
  const double old = std::hypot(dx, dy, dz);
  if (old < kShortestLength) return false;
  const double n = new_length(mode, old, value);
  // The negated test also refuses NaN; a result of zero or below, such as a delta larger than the
  // length, is refused rather than flipping the line.
  if (!(n > 0)) return false;
  const double k = n / old;
  if (at_end) {
    line.end = {line.start.x + dx * k, line.start.y + dy * k, line.start.z + dz * k};
  } else {
    line.start = {line.end.x - dx * k, line.end.y - dy * k, line.end.z - dz * k};
  }
  return true;
}

// Here the length is the sweep in radians, not the arc length, so a delta adds radians. Example: a
// sweep of pi/2 at 200 percent becomes pi, and end_angle becomes start_angle + pi.
bool lengthen_arc(Arc& arc, LengthenMode mode, double value, bool at_end) {
  double sweep = normalize_angle(arc.end_angle - arc.start_angle);
  if (sweep <= 0) sweep = kTwoPi;
  const double n = new_length(mode, sweep, value);
  // A sweep over a full turn cannot be stored in two angles, so it is refused.
  if (!(n > 0) || n > kTwoPi) return false;
  if (at_end) {
    arc.end_angle = normalize_angle(arc.start_angle + n);
  } else {
    arc.start_angle = normalize_angle(arc.end_angle - n);
  }
  return true;
}

// Counter-clockwise rotation of v about the origin.
Point2D turned(Point2D v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Only the end segment changes: its outer vertex slides along it.
bool lengthen_polyline(Polyline& p, LengthenMode mode, double value, bool at_end) {
  const std::size_t count = p.vertices.size();
  if (p.closed || count < 2) return false;
  const detail::PolylinePath path(p);
  const double old = path.length();
  if (old < kShortestLength) return false;
  const double n = new_length(mode, old, value);
  if (!(n > 0)) return false;
  // The first segment for the start, the last one for the end; inner is the vertex that stays.
  const std::size_t segment = at_end ? count - 2 : 0;
  const std::size_t outer = at_end ? count - 1 : 0, inner = at_end ? count - 2 : 1;
  const double own = path.segment_length(segment);
  // The length the end segment must have so the total becomes n. Example: old 10, end segment 4, n
  // 12 gives 6.
  const double wanted = n - (old - own);
  // A shortening larger than the end segment is refused rather than reaching into earlier
  // segments.
  if (!(wanted > kShortestLength)) return false;
  const Point2D from = path.vertex(inner), to = path.vertex(outer);
  Point2D moved;
  if (const auto shape = path.arc(segment)) {
    // The same circle is kept; the sweep is the wanted length over the radius.
    const double sweep = wanted / shape->radius;
    if (!(sweep < kTwoPi)) return false;
    // Measured from the inner vertex towards the outer one.
    const double signed_sweep = (at_end ? 1 : -1) * std::copysign(sweep, shape->sweep);
    moved = shape->center + turned(from - shape->center, signed_sweep);
    // The new bulge keeps the arc's turning direction.
    p.bulges[segment] = std::tan(std::copysign(sweep, shape->sweep) / 4);
  } else {
    const double own_straight = distance(from, to);
    if (own_straight < kShortestLength) return false;
    moved = from + (to - from) * (wanted / own_straight);
  }
  // Only x and y move; the vertex keeps its z.
  p.vertices[outer].x = moved.x;
  p.vertices[outer].y = moved.y;
  // Widths are only updated when there is one record per vertex.
  if (p.vertex_widths.size() == count) {
    p.vertex_widths[outer].point = p.vertices[outer];
    p.vertex_widths[segment].bulge = segment < p.bulges.size() ? p.bulges[segment] : 0.0;
  }
  return true;
}

}  // namespace

// Only these exact lower-case names are known; any other gives nothing.
std::optional<LengthenMode> lengthen_mode(std::string_view name) {
  if (name == "delta") return LengthenMode::Delta;
  if (name == "percent") return LengthenMode::Percent;
  if (name == "total") return LengthenMode::Total;
  return std::nullopt;
}

bool lengthen_entity(Document& doc, const EntityId& id, LengthenMode mode, double value, bool at_end) {
  if (!std::isfinite(value)) return false;
  return !detail::edit_in_place(doc, {id}, [&](EntityRecord& e) {
            if (auto* line = entity_if<Line>(e)) return lengthen_line(*line, mode, value, at_end);
            if (auto* arc = entity_if<Arc>(e)) return lengthen_arc(*arc, mode, value, at_end);
            if (auto* polyline = entity_if<Polyline>(e)) return lengthen_polyline(*polyline, mode, value, at_end);
            return false;
          }).empty();
}

}  // namespace cad::geom
