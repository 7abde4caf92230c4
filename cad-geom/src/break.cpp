/*
 * Splits a line, arc or polyline at one point, or removes the stretch between two points on one of
 * these or on a circle. break_at and break_between only compute pieces from a const document: each
 * piece is a new entity of the source's kind with the source's properties, or else an error is
 * returned. break_entity checks the points and computes the pieces. Only if the source is not on a
 * locked layer does it then remove the source and add the pieces. A point counts as on an entity
 * within 1e-6, and pieces 1e-6 long or shorter are refused or dropped.
 */
#include "cad/geom/break.h"

#include <cmath>

#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "entity_edits.h"
#include "polyline_path.h"

namespace cad::geom {
namespace {

constexpr double kOn = 1e-6;

using detail::flat_point;
using detail::PolylinePath;
using detail::polyline_path_length;

BreakPieces fail(BreakError::Kind kind, std::string entity_kind = {}) {
  return {{}, BreakError{kind, std::move(entity_kind)}};
}

// Tests the detour through p rather than the distance to the line, so the allowance across the
// segment is widest at its middle. For a=(0,0), b=(10,0), p=(5,0.001) the detour is about 2e-7,
// which is under kOn.
bool on_segment(Point2D a, Point2D b, Point2D p) { return distance(p, a) + distance(p, b) - distance(a, b) < kOn; }

bool on_circle(const Point3D& center, double radius, Point2D p) {
  return std::fabs(distance(p, flat_point(center)) - radius) <= kOn;
}

bool on_arc(const Arc& arc, Point2D p) {
  return on_circle(arc.center, arc.radius, p) &&
         angle_in_arc(point_angle(flat_point(arc.center), p), normalize_angle(arc.start_angle),
                      normalize_angle(arc.end_angle));
}

// The sweep of an arc in (0, 2π]; a start equal to the end sweeps it whole.
double arc_sweep(const Arc& arc) {
  const double s = normalize_angle(arc.end_angle - arc.start_angle);
  return s > 0 ? s : kTwoPi;
}

template <class Kind>
EntityRecord piece_of(const EntityRecord& source, Kind made) {
  // The source's properties are copied whole, including its id; break_entity gives each piece a
  // fresh id before adding it.
  made.props = props(source);
  return made;
}

Arc arc_from(const Arc& arc, double start, double end) {
  return Arc{{}, arc.center, arc.radius, normalize_angle(start), normalize_angle(end)};
}

// The first position along the polyline (in vertex order) where the point
// lies on a segment.
std::optional<double> position_on(const PolylinePath& path, Point2D p) {
  // Segment i and fraction t become the position i + t, so 30% along segment 2 is 2.3. A point on
  // a shared vertex takes the earlier segment's end, which is the same value.
  for (std::size_t i = 0; i < path.segments(); ++i) {
    if (const auto shape = path.arc(i)) {
      if (std::fabs(distance(p, shape->center) - shape->radius) > kOn) continue;
      if (const auto t = path.arc_fraction(i, *shape, p)) return static_cast<double>(i) + *t;
      // A point a hair outside either end of the arc reads as that end.
      if (distance(p, path.vertex(i)) < kOn) return static_cast<double>(i);
      if (distance(p, path.vertex(i + 1)) < kOn) return static_cast<double>(i + 1);
      continue;
    }
    const Point2D a = path.vertex(i), b = path.vertex(i + 1);
    if (!on_segment(a, b, p)) continue;
    const double len_sq = dot(b - a, b - a);
    // A zero-length segment yields its start.
    const double t = len_sq > 0 ? std::clamp(dot(p - a, b - a) / len_sq, 0.0, 1.0) : 0.0;
    return static_cast<double>(i) + t;
  }
  return std::nullopt;
}

double line_length(const Line& l) {
  return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y, l.end.z - l.start.z);
}

// Where along the line the point lies, as a fraction from its start.
double fraction_on(const Line& l, Point2D p) {
  const Point2D a = flat_point(l.start), d = flat_point(l.end) - a;
  const double len_sq = dot(d, d);
  return len_sq > 0 ? std::clamp(dot(p - a, d) / len_sq, 0.0, 1.0) : 0.0;
}

}  // namespace

std::string BreakError::message() const {
  switch (kind) {
    case Kind::EntityNotFound: return "EntityNotFound";
    case Kind::UnsupportedEntityType: return "UnsupportedEntityType(\"" + entity_kind + "\")";
    case Kind::PointNotOnEntity: return "PointNotOnEntity";
    case Kind::InvalidBreakPoints: return "InvalidBreakPoints";
    case Kind::TransactionFailed: return "TransactionFailed";
  }
  // Reached only for a kind value outside the listed ones.
  return {};
}

BreakPieces break_at(const Document& doc, const EntityId& id, Point2D point) {
  const EntityRecord* e = doc.get_entity(id);
  if (!e) return fail(BreakError::Kind::EntityNotFound);
  if (const auto* line = entity_if<Line>(*e)) {
    if (!on_segment(flat_point(line->start), flat_point(line->end), point)) return fail(BreakError::Kind::PointNotOnEntity);
    // The point is projected onto the line, and z is interpolated between the line's ends.
    const Point3D at = lerp(line->start, line->end, fraction_on(*line, point));
    const Line first{{}, line->start, at}, second{{}, at, line->end};
    // Lengths are measured in 3D. A break within 1e-6 of either end would leave a piece too short,
    // so it is refused.
    if (line_length(first) <= kOn || line_length(second) <= kOn) return fail(BreakError::Kind::InvalidBreakPoints);
    return {{piece_of(*e, first), piece_of(*e, second)}, std::nullopt};
  }
  if (const auto* arc = entity_if<Arc>(*e)) {
    if (!on_arc(*arc, point)) return fail(BreakError::Kind::PointNotOnEntity);
    // The angle from the arc's start to the point, measured the same way arc_sweep measures the
    // whole arc.
    const double offset = normalize_angle(point_angle(flat_point(arc->center), point) - arc->start_angle);
    // A piece of no sweep would read as a whole circle.
    if (offset <= kOn || arc_sweep(*arc) - offset <= kOn) return fail(BreakError::Kind::InvalidBreakPoints);
    // Not normalized here; arc_from normalizes the angles of both pieces.
    const double at = arc->start_angle + offset;
    return {{piece_of(*e, arc_from(*arc, arc->start_angle, at)), piece_of(*e, arc_from(*arc, at, arc->end_angle))},
            std::nullopt};
  }
  if (const auto* polyline = entity_if<Polyline>(*e)) {
    const PolylinePath path(*polyline);
    const auto u = position_on(path, point);
    if (!u) return fail(BreakError::Kind::PointNotOnEntity);
    const double end = static_cast<double>(path.segments());
    Polyline first = path.piece(0, *u), second = path.piece(*u, end);
    if (polyline_path_length(first) <= kOn || polyline_path_length(second) <= kOn)
      return fail(BreakError::Kind::InvalidBreakPoints);
    return {{piece_of(*e, std::move(first)), piece_of(*e, std::move(second))}, std::nullopt};
  }
  // Circles are refused for a single point; break_between handles them with two points.
  if (entity_is<Circle>(*e)) return fail(BreakError::Kind::UnsupportedEntityType, "CIRCLE");
  return fail(BreakError::Kind::UnsupportedEntityType, std::string(entity_kind_name(kind_of(*e))));
}

BreakPieces break_between(const Document& doc, const EntityId& id, Point2D first, Point2D second) {
  const EntityRecord* e = doc.get_entity(id);
  if (!e) return fail(BreakError::Kind::EntityNotFound);
  BreakPieces out;
  if (const auto* line = entity_if<Line>(*e)) {
    const Point2D a = flat_point(line->start), b = flat_point(line->end);
    if (!on_segment(a, b, first) || !on_segment(a, b, second)) return fail(BreakError::Kind::PointNotOnEntity);
    // The points are ordered by their distance from the start, so the caller may pass them either
    // way round.
    const bool first_nearer = distance(first, a) <= distance(second, a);
    const Point2D q1 = first_nearer ? first : second, q2 = first_nearer ? second : first;
    const Line before{{}, line->start, lerp(line->start, line->end, fraction_on(*line, q1))};
    const Line after{{}, lerp(line->start, line->end, fraction_on(*line, q2)), line->end};
    // Each kept end piece must be longer than kOn. With both points at the line's ends nothing is
    // kept and no error is set, so break_entity removes the line and adds nothing in its place.
    if (line_length(before) > kOn) out.pieces.push_back(piece_of(*e, before));
    if (line_length(after) > kOn) out.pieces.push_back(piece_of(*e, after));
    return out;
  }
  if (const auto* circle = entity_if<Circle>(*e)) {
    if (!on_circle(circle->center, circle->radius, first) || !on_circle(circle->center, circle->radius, second))
      return fail(BreakError::Kind::PointNotOnEntity);
    const Point2D c = flat_point(circle->center);
    out.pieces.push_back(
        piece_of(*e, Arc{{}, circle->center, circle->radius, point_angle(c, second), point_angle(c, first)}));
    return out;
  }
  if (const auto* arc = entity_if<Arc>(*e)) {
    if (!on_arc(*arc, first) || !on_arc(*arc, second)) return fail(BreakError::Kind::PointNotOnEntity);
    const Point2D c = flat_point(arc->center);
    double lo = normalize_angle(point_angle(c, first) - arc->start_angle);
    double hi = normalize_angle(point_angle(c, second) - arc->start_angle);
    // Offsets are taken from the arc's start and sorted, so the removed span is [lo, hi] whichever
    // point came first.
    if (lo > hi) std::swap(lo, hi);
    if (lo > kOn) out.pieces.push_back(piece_of(*e, arc_from(*arc, arc->start_angle, arc->start_angle + lo)));
    if (arc_sweep(*arc) - hi > kOn)
      out.pieces.push_back(piece_of(*e, arc_from(*arc, arc->start_angle + hi, arc->end_angle)));
    return out;
  }
  if (const auto* polyline = entity_if<Polyline>(*e)) {
    const PolylinePath path(*polyline);
    auto u1 = position_on(path, first), u2 = position_on(path, second);
    if (!u1 || !u2) return fail(BreakError::Kind::PointNotOnEntity);
    if (*u1 > *u2) std::swap(u1, u2);
    const double end = static_cast<double>(path.segments());
    std::vector<Polyline> kept;
    if (polyline->closed) {
      // The kept piece runs from u2 to u1 plus the segment count. With 4 segments, u1 = 1 and u2 =
      // 2.5, it is piece(2.5, 5).
      kept.push_back(path.piece(*u2, *u1 + end));
    } else {
      kept.push_back(path.piece(0, *u1));
      kept.push_back(path.piece(*u2, end));
    }
    for (Polyline& p : kept)
      if (polyline_path_length(p) > kOn) out.pieces.push_back(piece_of(*e, std::move(p)));
    return out;
  }
  // Every kind break_at accepts is handled above, so this returns its UnsupportedEntityType with
  // the entity's kind name.
  return break_at(doc, id, first);
}

BreakOutcome break_entity(Document& doc, const EntityId& id, Point2D first, std::optional<Point2D> second) {
  if (!doc.get_entity(id)) return {{}, BreakError{BreakError::Kind::EntityNotFound, {}}};
  // Points that are not finite are reported as not on the entity.
  if (!is_finite(first) || (second && !is_finite(*second)))
    return {{}, BreakError{BreakError::Kind::PointNotOnEntity, {}}};
  BreakPieces made = second ? break_between(doc, id, first, *second) : break_at(doc, id, first);
  // Geometry errors come back before the document is touched.
  if (made.error) return {{}, made.error};
  const EntityRecord* source = doc.get_entity(id);
  // The layer lock is checked only after the pieces are computed, so a geometry error takes
  // precedence over it.
  if (detail::on_locked_layer(doc, *source)) return {{}, BreakError{BreakError::Kind::TransactionFailed, {}}};
  BreakOutcome out;
  doc.remove_entity(id);
  for (EntityRecord& piece : made.pieces) {
    // Each piece gets a fresh id in place of the one copied from the source. The returned ids
    // follow the order of the pieces.
    props(piece).id = Uuid::random_v4();
    out.ids.push_back(doc.add_entity(std::move(piece)));
  }
  return out;
}

}  // namespace cad::geom
