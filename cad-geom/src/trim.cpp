/*
 * Trims and extends entities against boundary entities. Trimming finds where a line, arc, circle
 * or polyline target crosses cutting edges built from the other edge entities. It takes the
 * nearest crossings either side of the pick, deletes the target and adds the surviving pieces as
 * new entities with its properties. Extending reduces boundaries to segments, circles and arcs. It
 * then pushes a line's or spline's end along its end direction to the nearest hit ahead, or swings
 * an arc's end angle to the nearest crossing, and replaces the entity only on success.
 */
#include "cad/geom/trim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geom/angles.h"
#include "cad/geom/intersect.h"
#include "cad/geom/bulge_arc.h"
#include "cutting_edges.h"
#include "entity_edits.h"
#include "polyline_path.h"
#include "cad/geom/vec.h"

namespace cad::geom {
namespace {

using detail::CuttingEdges;
using detail::PolylinePath;

// Lengths, ray offsets and angle deltas below this count as zero.
constexpr double kNear = 1e-6;
// How far xline and ray boundaries reach, and the farthest hit an extension accepts.
constexpr double kReach = 1e6;

using detail::on_locked_layer;

// A new entity in place of `source`, with its properties and a new id.
template <class E>
EntityId add_piece(Document& doc, const EntityRecord& source, E piece) {
  return detail::add_in_place_of(doc, source, std::move(piece));
}

// Where along a sweep the crossings lie, and the two nearest either side of
// the pick: the piece between them is the one removed.
struct Bounds {
  // below is the largest position at or before the pick and above the smallest after it; either
  // stays empty when no crossing lies on that side.
  std::optional<double> below, above;
};
// Positions {0.2, 0.5, 0.8} with pick 0.6 give below 0.5 and above 0.8; a crossing exactly at the
// pick counts as below.
Bounds bounds_around(const std::vector<double>& positions, double pick) {
  Bounds b;
  for (double s : positions) {
    if (s <= pick && (!b.below || s > *b.below)) b.below = s;
    if (s > pick && (!b.above || s < *b.above)) b.above = s;
  }
  return b;
}

// Crossings are fractions along start→end, and those within 1% of either end are ignored, so an
// edge touching an endpoint does not cut. Crossings at 0.3 and 0.7 with the pick between them keep
// 0..0.3 and 0.7..1.
std::vector<EntityId> trim_line(Document& doc, const EntityRecord& record, const Line& line, const CuttingEdges& edges,
                                Point2D pick) {
  const Point2D a = to_2d(line.start), b = to_2d(line.end);
  std::vector<double> hits;
  for (const auto& [e0, e1] : edges.segments)
    if (const auto hit = segment_intersection(a, b, e0, e1); hit && hit->s > 0.01 && hit->s < 0.99)
      hits.push_back(hit->s);
  for (const CircleHit& hit : detail::arc_edge_hits(edges.arcs, a, b))
    if (hit.t > 0.01 && hit.t < 0.99) hits.push_back(hit.t);
  // No crossing leaves the line untouched and reports no pieces.
  if (hits.empty()) return {};
  const double dx = b.x - a.x, dy = b.y - a.y, len_sq = dx * dx + dy * dy;
  // The pick is projected onto the line's direction, unclamped; a zero-length line takes its
  // middle.
  const double p = len_sq < 1e-20 ? 0.5 : ((pick.x - a.x) * dx + (pick.y - a.y) * dy) / len_sq;
  const Bounds cut = bounds_around(hits, p);
  // z is interpolated between the ends, so the cut points of a 3D line stay on it.
  const auto at = [&](double t) { return Point3D{a.x + t * dx, a.y + t * dy, line.start.z + t * (line.end.z - line.start.z)}; };
  // The original goes before its pieces are added. A pick beyond every crossing leaves only one
  // side, so only one piece is made.
  doc.remove_entity(id_of(record));
  std::vector<EntityId> made;
  if (cut.below) made.push_back(add_piece(doc, record, Line{{}, line.start, at(*cut.below)}));
  if (cut.above) made.push_back(add_piece(doc, record, Line{{}, at(*cut.above), line.end}));
  return made;
}

std::vector<Point2D> circle_crossings(Point2D center, double radius, const CuttingEdges& edges) {
  std::vector<Point2D> points = detail::arc_edge_points(edges.arcs, center, radius);
  for (const auto& [e0, e1] : edges.segments)
    for (const CircleHit& hit : segment_circle_intersections(e0, e1, center, radius)) points.push_back(hit.point);
  return points;
}

// A circle (or an arc swept whole) keeps the arc from the crossing after the
// pick round to the one before it.
std::vector<EntityId> trim_circle(Document& doc, const EntityRecord& record, Point2D center, double radius,
                                  const std::vector<Point2D>& points, Point2D pick) {
  // Each crossing becomes a counterclockwise angle offset from the pick, in [0, 2π). Offsets
  // within 1e-12 are merged, so one point reported twice counts once.
  std::vector<double> offsets;
  const double p = point_angle(center, pick);
  for (Point2D q : points) {
    const double s = normalize_angle(point_angle(center, q) - p);
    if (std::none_of(offsets.begin(), offsets.end(), [&](double o) { return std::fabs(o - s) < 1e-12; }))
      offsets.push_back(s);
  }
  // A closed curve needs two distinct crossings to cut a piece out, so fewer change nothing.
  if (offsets.size() < 2) return {};
  // lo is the first crossing counterclockwise after the pick and hi the last. With the pick at 0°
  // and crossings at 90° and 270°, the kept arc runs 90°..270°, and the half holding the pick
  // goes.
  const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
  const Point3D c{center.x, center.y, 0};
  doc.remove_entity(id_of(record));
  return {add_piece(doc, record, Arc{{}, c, radius, normalize_angle(p + *lo), normalize_angle(p + *hi)})};
}

std::vector<EntityId> trim_arc(Document& doc, const EntityRecord& record, const Arc& arc, const CuttingEdges& edges,
                               Point2D pick) {
  const Point2D center = to_2d(arc.center);
  const std::vector<Point2D> points = circle_crossings(center, arc.radius, edges);
  // An arc that sweeps a whole turn has no ends to keep, so it is trimmed as a circle.
  if (is_full_circle_sweep(arc.start_angle, arc.end_angle))
    return trim_circle(doc, record, center, arc.radius, points, pick);
  const double start = normalize_angle(arc.start_angle), end = normalize_angle(arc.end_angle);
  const double sweep = normalize_angle(end - start);
  std::vector<double> offsets;
  for (Point2D q : points) {
    const double a = point_angle(center, q);
    const double s = normalize_angle(a - start);
    // Only crossings strictly inside the sweep count, each as an offset from the start angle.
    if (angle_in_arc(a, start, end) && s > 0 && s < sweep) offsets.push_back(s);
  }
  if (offsets.empty()) return {};
  const double picked = normalize_angle(point_angle(center, pick) - start);
  // A pick off the sweep belongs to the nearer end's piece.
  const double p = picked <= sweep ? picked : (picked - sweep < kTwoPi - picked ? sweep : 0.0);
  const Bounds cut = bounds_around(offsets, p);
  doc.remove_entity(id_of(record));
  std::vector<EntityId> made;
  const auto arc_between = [&](double from, double to) {
    return Arc{{}, arc.center, arc.radius, normalize_angle(from), normalize_angle(to)};
  };
  if (cut.below) made.push_back(add_piece(doc, record, arc_between(start, start + *cut.below)));
  if (cut.above) made.push_back(add_piece(doc, record, arc_between(start + *cut.above, end)));
  return made;
}

std::vector<EntityId> trim_polyline(Document& doc, const EntityRecord& record, const Polyline& polyline,
                                    const CuttingEdges& edges, Point2D pick) {
  // Path positions run from 0 at the first vertex up to the segment count at the end.
  const PolylinePath path(polyline);
  if (path.segments() == 0) return {};
  std::vector<double> hits = path.crossings(edges.segments);
  const std::vector<double> on_arcs = detail::arc_edge_positions(path, edges.arcs);
  hits.insert(hits.end(), on_arcs.begin(), on_arcs.end());
  hits = path.tidy(std::move(hits));
  const double end = static_cast<double>(path.segments());
  const double p = path.nearest(pick);
  std::vector<Polyline> kept;
  // On a closed path the removed piece may wrap past the start. With 4 segments, hits {1, 3} and
  // pick 0.5, below falls back to 3, and the kept piece is 1..3. With pick 2 it is 3..5, which
  // wraps through the start.
  if (polyline.closed) {
    if (hits.size() < 2) return {};
    const Bounds cut = bounds_around(hits, p);
    const double below = cut.below ? *cut.below : hits.back();
    const double above = cut.above ? *cut.above : hits.front();
    kept.push_back(path.piece(above, below > above ? below : below + end));
  } else {
    if (hits.empty()) return {};
    const Bounds cut = bounds_around(hits, p);
    if (cut.below) kept.push_back(path.piece(0, *cut.below));
    if (cut.above) kept.push_back(path.piece(*cut.above, end));
  }
  doc.remove_entity(id_of(record));
  std::vector<EntityId> made;
  for (Polyline& piece : kept) {
    // Pieces keep the source's 3D flag.
    piece.is_3d = polyline.is_3d;
    made.push_back(add_piece(doc, record, std::move(piece)));
  }
  return made;
}

}  // namespace

// Targets that are missing or on a locked layer are skipped, and kinds other than line, arc,
// polyline and circle are left as they are. Returns the ids of every piece made, in target order.
std::vector<EntityId> trim_entities(Document& doc, const std::vector<EntityId>& edges,
                                    const std::vector<EntityId>& targets, Point2D pick, bool /*edge_mode*/) {
  CuttingEdges segments;
  std::vector<EntityId> made;
  for (const EntityId& target : targets) {
    const EntityRecord* stored = doc.get_entity(target);
    if (!stored || on_locked_layer(doc, *stored)) continue;
    // Every edge but the target itself cuts it.
    segments = {};
    for (const EntityId& id : edges) {
      if (id == target) continue;
      if (const EntityRecord* e = doc.get_entity(id)) detail::add_cutting_edges(segments, *e);
    }
    // A copy, because each trim removes the stored record before building its pieces from these
    // values.
    const EntityRecord record = *stored;
    std::vector<EntityId> pieces;
    if (const auto* line = entity_if<Line>(record)) {
      pieces = trim_line(doc, record, *line, segments, pick);
    } else if (const auto* arc = entity_if<Arc>(record)) {
      pieces = trim_arc(doc, record, *arc, segments, pick);
    } else if (const auto* polyline = entity_if<Polyline>(record)) {
      pieces = trim_polyline(doc, record, *polyline, segments, pick);
    } else if (const auto* circle = entity_if<Circle>(record)) {
      const Point2D center = to_2d(circle->center);
      pieces = trim_circle(doc, record, center, circle->radius, circle_crossings(center, circle->radius, segments), pick);
    }
    made.insert(made.end(), pieces.begin(), pieces.end());
  }
  return made;
}

// --- extend -----------------------------------------------------------------

namespace {

// Consecutive points become chords that do not extend past their ends.
void add_chords(std::vector<BoundaryPiece>& pieces, const std::vector<Point2D>& points, bool extends) {
  for (std::size_t i = 1; i < points.size(); ++i) pieces.push_back(BoundarySegment{points[i - 1], points[i], extends});
}

// A line, xline or ray as a segment reaching 10^6 along its unit direction.
void add_reach(std::vector<BoundaryPiece>& pieces, Point2D origin, const Point3D& direction, bool both_ways) {
  // A zero or non-finite direction adds nothing. An xline reaches both ways from its origin; a ray
  // starts at its origin.
  const double len = std::hypot(direction.x, direction.y);
  if (!(len >= 1e-12)) return;
  const Point2D u{direction.x / len, direction.y / len};
  const Point2D far{origin.x + kReach * u.x, origin.y + kReach * u.y};
  const Point2D back = both_ways ? Point2D{origin.x - kReach * u.x, origin.y - kReach * u.y} : origin;
  pieces.push_back(BoundarySegment{back, far, true});
}

// Evaluates every control point as one Bézier curve by repeated linear interpolation (de
// Casteljau); control must be non-empty.
Point2D bezier_point(const std::vector<Point3D>& control, double t) {
  std::vector<Point2D> p;
  for (const Point3D& c : control) p.push_back(to_2d(c));
  for (std::size_t n = p.size(); n > 1; --n)
    for (std::size_t i = 0; i + 1 < n; ++i) p[i] = {p[i].x + t * (p[i + 1].x - p[i].x), p[i].y + t * (p[i + 1].y - p[i].y)};
  return p[0];
}

struct Ray2 {
  // u is a unit direction.
  Point2D origin, u;
};

// Points where the ray's line meets the circle, ahead or behind.
std::vector<Point2D> line_circle(Point2D o, Point2D u, Point2D c, double r) {
  // For unit u, |o + t·u − c| = r becomes t² + 2bt + cc = 0, so t = −b ± √(b² − cc). A
  // near-tangent second root is dropped as a duplicate.
  const double fx = o.x - c.x, fy = o.y - c.y;
  const double b = fx * u.x + fy * u.y, cc = fx * fx + fy * fy - r * r;
  const double disc = b * b - cc;
  if (disc < 0) return {};
  const double root = std::sqrt(disc);
  std::vector<Point2D> out{{o.x + (-b - root) * u.x, o.y + (-b - root) * u.y}};
  if (root > kNear / 2) out.push_back({o.x + (-b + root) * u.x, o.y + (-b + root) * u.y});
  return out;
}

// Edge mode treats the arc as its whole circle; otherwise its sweep is widened by kNear at each
// end.
bool within_sweep(const BoundaryArc& arc, Point2D p, bool edge_mode) {
  if (edge_mode) return true;
  const double a = point_angle(arc.center, p);
  const double start = normalize_angle(arc.start - kNear), end = normalize_angle(arc.end + kNear);
  return angle_in_arc(a, start, end);
}

// Finds the nearest hit lying more than kNear ahead of the origin and within kReach. Parallel
// segments are skipped. A segment that extends counts along its whole line; one that does not
// counts only between its ends.
std::optional<Point2D> cast_ray(const Ray2& ray, const std::vector<BoundaryPiece>& pieces, bool edge_mode) {
  std::optional<Point2D> best;
  double best_distance = 0;
  const auto consider = [&](Point2D p) {
    const double dx = p.x - ray.origin.x, dy = p.y - ray.origin.y;
    if (dx * ray.u.x + dy * ray.u.y <= kNear) return;
    const double d = std::hypot(dx, dy);
    if (d > kReach) return;
    if (!best || d < best_distance) best = p, best_distance = d;
  };
  for (const BoundaryPiece& piece : pieces) {
    if (const auto* s = std::get_if<BoundarySegment>(&piece)) {
      const double ex = s->b.x - s->a.x, ey = s->b.y - s->a.y;
      const double cross = ray.u.x * ey - ray.u.y * ex;
      if (std::fabs(cross) < kNear) continue;
      const double wx = s->a.x - ray.origin.x, wy = s->a.y - ray.origin.y;
      const double v = (wx * ray.u.y - wy * ray.u.x) / cross;  // along the piece, 0 at a, 1 at b
      if (!s->extends && (v < 0 || v > 1)) continue;
      consider({s->a.x + v * ex, s->a.y + v * ey});
    } else if (const auto* c = std::get_if<BoundaryCircle>(&piece)) {
      for (Point2D p : line_circle(ray.origin, ray.u, c->center, c->radius)) consider(p);
    } else if (const auto* a = std::get_if<BoundaryArc>(&piece)) {
      for (Point2D p : line_circle(ray.origin, ray.u, a->center, a->radius))
        if (within_sweep(*a, p, edge_mode)) consider(p);
    }
  }
  return best;
}

// Collects where the arc's circle meets each piece, then takes the nearest crossing beyond the
// growing end, going counterclockwise past the end or clockwise past the start.
std::optional<ExtendError> extend_arc(Arc& arc, const std::vector<BoundaryPiece>& pieces, bool extend_start,
                                      bool edge_mode) {
  const Point2D c = to_2d(arc.center);
  std::vector<Point2D> candidates;
  for (const BoundaryPiece& piece : pieces) {
    if (const auto* s = std::get_if<BoundarySegment>(&piece)) {
      const double len = std::hypot(s->b.x - s->a.x, s->b.y - s->a.y);
      if (len < kNear) continue;
      // A point lies on the segment when its distances to both ends add up to the segment length.
      for (Point2D p : line_circle(s->a, {(s->b.x - s->a.x) / len, (s->b.y - s->a.y) / len}, c, arc.radius))
        if (std::hypot(p.x - s->a.x, p.y - s->a.y) + std::hypot(p.x - s->b.x, p.y - s->b.y) - len < kNear)
          candidates.push_back(p);
    } else if (const auto* circle = std::get_if<BoundaryCircle>(&piece)) {
      for (Point2D p : detail::circle_circle(c, arc.radius, circle->center, circle->radius)) candidates.push_back(p);
    } else if (const auto* other = std::get_if<BoundaryArc>(&piece)) {
      for (Point2D p : detail::circle_circle(c, arc.radius, other->center, other->radius))
        if (within_sweep(*other, p, edge_mode)) candidates.push_back(p);
    }
  }
  std::optional<double> best_angle;
  double best_delta = 0;
  for (Point2D p : candidates) {
    const double a = point_angle(c, p);
    // End at 90° with crossings at 120° and 30°: the deltas are 30° and 300°, so the end moves to
    // 120°. A delta of about 0 or a whole turn is the current end and is skipped.
    const double delta = normalize_angle(extend_start ? arc.start_angle - a : a - arc.end_angle);
    if (delta <= kNear || delta >= kTwoPi - kNear) continue;
    if (!best_angle || delta < best_delta) best_angle = a, best_delta = delta;
  }
  if (!best_angle) return ExtendError{ExtendError::Kind::NoIntersection, {}};
  (extend_start ? arc.start_angle : arc.end_angle) = *best_angle;
  return std::nullopt;
}

// The ray starts at end and points away from from. Only x and y move; z stays as it was.
std::optional<ExtendError> extend_along(Point3D& end, const Point3D& from, const std::vector<BoundaryPiece>& pieces,
                                        bool edge_mode) {
  const double dx = end.x - from.x, dy = end.y - from.y, len = std::hypot(dx, dy);
  if (!(len >= kNear)) return ExtendError{ExtendError::Kind::NoIntersection, {}};
  const auto hit = cast_ray({to_2d(end), {dx / len, dy / len}}, pieces, edge_mode);
  if (!hit) return ExtendError{ExtendError::Kind::NoIntersection, {}};
  end.x = hit->x;
  end.y = hit->y;
  return std::nullopt;
}

}  // namespace

// skip keeps the extended entity from bounding itself. Lines extend as infinite lines. Ellipses
// become 64 chords of the whole curve, and splines 32 chords of their control points taken as one
// Bézier curve; neither extends. Circles and arcs stay exact, and other kinds add nothing.
std::vector<BoundaryPiece> boundary_pieces(const Document& doc, const std::vector<EntityId>& ids,
                                           const std::optional<EntityId>& skip) {
  std::vector<BoundaryPiece> pieces;
  for (const EntityId& id : ids) {
    if (skip && id == *skip) continue;
    const EntityRecord* e = doc.get_entity(id);
    if (!e) continue;
    if (const auto* line = entity_if<Line>(*e)) {
      pieces.push_back(BoundarySegment{to_2d(line->start), to_2d(line->end), true});
    } else if (entity_if<Polyline>(*e)) {
      detail::CuttingEdges edges;
      detail::add_cutting_edges(edges, *e);
      for (const auto& [a, b] : edges.segments) pieces.push_back(BoundarySegment{a, b, true});
      for (const detail::EdgeArc& arc : edges.arcs)
        pieces.push_back(BoundaryArc{arc.center, arc.radius, arc.start, arc.end});
    } else if (const auto* el = entity_if<Ellipse>(*e)) {
      const Point2D major{el->major_axis.x, el->major_axis.y};
      const Point2D minor{-major.y * el->radius_ratio, major.x * el->radius_ratio};
      std::vector<Point2D> points;
      // The whole ellipse is sampled; its start and end parameters are not read.
      for (int k = 0; k <= 64; ++k) {
        const double t = kTwoPi * k / 64;
        points.push_back({el->center.x + std::cos(t) * major.x + std::sin(t) * minor.x,
                          el->center.y + std::cos(t) * major.y + std::sin(t) * minor.y});
      }
      add_chords(pieces, points, false);
    } else if (const auto* spline = entity_if<Spline>(*e)) {
      if (spline->control_points.size() < 2) continue;
      std::vector<Point2D> points;
      for (int k = 0; k <= 32; ++k) points.push_back(bezier_point(spline->control_points, k / 32.0));
      add_chords(pieces, points, false);
    } else if (const auto* x = entity_if<XLine>(*e)) {
      add_reach(pieces, to_2d(x->origin), x->direction, true);
    } else if (const auto* r = entity_if<Ray>(*e)) {
      add_reach(pieces, to_2d(r->origin), r->direction, false);
    } else if (const auto* c = entity_if<Circle>(*e)) {
      pieces.push_back(BoundaryCircle{to_2d(c->center), c->radius});
    } else if (const auto* a = entity_if<Arc>(*e)) {
      pieces.push_back(BoundaryArc{to_2d(a->center), a->radius, a->start_angle, a->end_angle});
    }
  }
  return pieces;
}

// Gives the kind's name; an unsupported type also names the entity kind in quotes.
std::string ExtendError::message() const {
  switch (kind) {
    case Kind::EntityNotFound: return "EntityNotFound";
    case Kind::BoundaryNotFound: return "BoundaryNotFound";
    case Kind::UnsupportedEntityType: return "UnsupportedEntityType(\"" + entity_kind + "\")";
    case Kind::NoIntersection: return "NoIntersection";
    case Kind::TransactionFailed: return "TransactionFailed";
  }
  // Reached only for a kind value outside those listed.
  return {};
}

// Checks run in order: missing entity, locked layer, then no boundary. Edits are made on a copy
// and stored only when the extension found a hit.
std::optional<ExtendError> extend_entity(Document& doc, const EntityId& target, const std::vector<BoundaryPiece>& pieces,
                                         bool extend_start, bool edge_mode) {
  const EntityRecord* stored = doc.get_entity(target);
  if (!stored) return ExtendError{ExtendError::Kind::EntityNotFound, {}};
  if (on_locked_layer(doc, *stored)) return ExtendError{ExtendError::Kind::TransactionFailed, {}};
  if (pieces.empty()) return ExtendError{ExtendError::Kind::BoundaryNotFound, {}};
  EntityRecord edited = *stored;
  std::optional<ExtendError> error;
  if (auto* line = entity_if<Line>(edited)) {
    error = extend_start ? extend_along(line->start, line->end, pieces, edge_mode)
                         : extend_along(line->end, line->start, pieces, edge_mode);
  } else if (auto* arc = entity_if<Arc>(edited)) {
    error = extend_arc(*arc, pieces, extend_start, edge_mode);
  } else if (auto* spline = entity_if<Spline>(edited)) {
    auto& cp = spline->control_points;
    if (cp.size() < 2) return ExtendError{ExtendError::Kind::NoIntersection, {}};
    // The ray never uses edge mode here.
    Point3D end = extend_start ? cp.front() : cp.back();
    // The extension runs along the direction from the neighbouring control point to the end one.
    error = extend_along(end, extend_start ? cp[1] : cp[cp.size() - 2], pieces, false);
    end.z = 0;
    // The hit becomes a new control point at that end; the existing end point stays.
    if (!error) extend_start ? (void)cp.insert(cp.begin(), end) : cp.push_back(end);
  } else {
    return ExtendError{ExtendError::Kind::UnsupportedEntityType, std::string(entity_kind_name(kind_of(edited)))};
  }
  if (error) return error;
  doc.replace_entity(target, std::move(edited));
  return std::nullopt;
}

// Builds the boundary pieces, leaving the target out, and extends with them.
std::optional<ExtendError> extend_entity(Document& doc, const EntityId& target, const std::vector<EntityId>& boundaries,
                                         bool extend_start, bool edge_mode) {
  return extend_entity(doc, target, boundary_pieces(doc, boundaries, target), extend_start, edge_mode);
}

}  // namespace cad::geom
