/*
 * Measures how far a point lies from each kind of entity's drawn geometry and picks the entity
 * that best matches a click. pick_hit dispatches on the entity kind and returns a PickHit. Filled
 * kinds, and kinds measured only by their box, are flagged fill_only and report zero when the
 * point is inside. better_pick ranks hits: outlines beat fills, then the nearer hit wins, then the
 * later draw sequence. pick_at gathers candidates from the spatial index around the point, while
 * pick_among_ids scans a given list. Both feed each candidate to Best, which keeps the winner
 * within reach.
 */
#include "cad/geom/entity_pick.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>
#include <vector>

#include "cad/core/drawn_curves.h"
#include "cad/geom/bulge_arc.h"
#include "cad/geom/distance.h"
#include "cad/geom/drawn_hit_test.h"
#include "even_odd.h"
#include "cad/geom/vec.h"

namespace cad::geom {
// Named rather than anonymous: the library builds as one unit.
namespace entity_pick_detail {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// An ellipse is measured against 128 chords, that is 129 sampled points.
constexpr int kEllipseChords = 128;

double path_distance(Point2D p, const std::vector<Point2D>& points, bool closed) {
  // An empty path is infinitely far away, so only an infinite reach accepts it.
  if (points.empty()) return kInfinity;
  if (points.size() == 1) return distance(p, points.front());
  double best = kInfinity;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) best = std::min(best, point_segment_distance(p, points[i], points[i + 1]));
  // The closing edge is added only for three or more points; with two it would retrace the only
  // segment.
  if (closed && points.size() > 2) best = std::min(best, point_segment_distance(p, points.back(), points.front()));
  return best;
}

// The z coordinate is dropped, so picking works in plan.
std::vector<Point2D> flat(const std::vector<Point3D>& points) {
  std::vector<Point2D> out;
  out.reserve(points.size());
  for (const Point3D& v : points) out.push_back(to_2d(v));
  return out;
}

// A bulged segment is measured along its arc.
double segment_distance(Point2D p, Point2D a, Point2D b, double bulge) {
  // When bulge_arc gives no arc, the segment is measured as a straight chord.
  if (const auto arc = bulge_arc(a, b, bulge)) {
    const double from = std::atan2(a.y - arc->center.y, a.x - arc->center.x);
    const double to = std::atan2(b.y - arc->center.y, b.x - arc->center.x);
    // A negative sweep swaps the end angles, so the arc distance always receives them in the order
    // of a positive sweep.
    return arc->sweep > 0 ? point_arc_distance(p, arc->center, arc->radius, from, to)
                          : point_arc_distance(p, arc->center, arc->radius, to, from);
  }
  return point_segment_distance(p, a, b);
}

double polyline_distance(Point2D p, const Polyline& e) {
  const std::size_t n = e.vertices.size();
  if (n == 0) return kInfinity;
  if (n == 1) return distance(p, to_2d(e.vertices.front()));
  // Missing bulges count as straight segments.
  const auto bulge = [&](std::size_t i) { return i < e.bulges.size() ? e.bulges[i] : 0.0; };
  double best = kInfinity;
  for (std::size_t i = 0; i + 1 < n; ++i)
    best = std::min(best, segment_distance(p, to_2d(e.vertices[i]), to_2d(e.vertices[i + 1]), bulge(i)));
  // With two vertices, a closed polyline gets its closing segment only when that segment is
  // bulged; a straight one would retrace the first segment.
  if (e.closed && (n > 2 || std::fabs(bulge(n - 1)) >= kStraightBulge))
    best = std::min(best, segment_distance(p, to_2d(e.vertices.back()), to_2d(e.vertices.front()), bulge(n - 1)));
  return best;
}

double ellipse_distance(Point2D p, const Ellipse& e) {
  const Point2D a{e.major_axis.x, e.major_axis.y};
  // The minor axis is the major axis turned a quarter turn counterclockwise and scaled by the
  // ratio: major (2,0) with ratio 0.5 gives (0,1).
  const Point2D b{-a.y * e.radius_ratio, a.x * e.radius_ratio};
  double sweep = std::fmod(e.end_param - e.start_param, 2 * std::numbers::pi);
  if (sweep < 0) sweep += 2 * std::numbers::pi;
  // Equal parameters, or ones a whole turn apart such as 0 and 2*pi, leave a sweep of zero, and
  // that is read as a full ellipse.
  if (sweep < 1e-12) sweep = 2 * std::numbers::pi;
  std::vector<Point2D> points;
  points.reserve(kEllipseChords + 1);
  for (int k = 0; k <= kEllipseChords; ++k) {
    const double t = e.start_param + sweep * k / kEllipseChords;
    points.push_back({e.center.x + a.x * std::cos(t) + b.x * std::sin(t), e.center.y + a.y * std::cos(t) + b.y * std::sin(t)});
  }
  return path_distance(p, points, false);
}

// To the line through the origin along the direction; a ray only ahead of it.
double line_distance(Point2D p, Point3D origin, Point3D direction, bool ray) {
  const Point2D o = to_2d(origin), d = to_2d(direction);
  const double len2 = d.x * d.x + d.y * d.y;
  // A zero-length direction, or a NaN length that fails the comparison, falls back to the distance
  // from the origin point.
  if (!(len2 > 1e-24)) return distance(p, o);
  double t = ((p.x - o.x) * d.x + (p.y - o.y) * d.y) / len2;
  // A ray clamps the projection at its origin, so points behind it measure to the origin.
  if (ray && t < 0) t = 0;
  return distance(p, {o.x + t * d.x, o.y + t * d.y});
}

// A text is met on its glyph box, turned with it.
double text_distance(Point2D p, const TextEntity& e) {
  const Box3 box = upright_text_box(e);
  const double angle = drawn_text_rotation(e);
  const double c = std::cos(-angle), s = std::sin(-angle);
  const double dx = p.x - e.position.x, dy = p.y - e.position.y;
  // Turning the point by minus the text's angle about its position brings it into the frame of the
  // upright box.
  const Point2D local{e.position.x + dx * c - dy * s, e.position.y + dx * s + dy * c};
  Box3 ordered = box;
  // The box's x bounds may arrive reversed, so they are put in order before measuring.
  ordered.min.x = std::min(box.min.x, box.max.x);
  ordered.max.x = std::max(box.min.x, box.max.x);
  return point_box_distance(local, ordered);
}

// Inside the loops by the even-odd rule: nothing; else the way to the nearest edge.
PickHit fill_hit(Point2D p, const std::vector<std::vector<Point2D>>& loops) {
  bool inside = false;
  double edge = kInfinity;
  for (const std::vector<Point2D>& loop : loops) {
    // Loops with fewer than three points take no part in either the inside test or the edge
    // distance.
    if (loop.size() < 3) continue;
    // Each loop that contains the point flips the state, so a point inside both an outer loop and
    // a hole inside it ends up outside.
    if (even_odd::contains(loop, p, 0.0)) inside = !inside;
    edge = std::min(edge, path_distance(p, loop, true));
  }
  return {inside ? 0.0 : edge, true};
}

// Kinds with no dedicated measure fall back to their bounds and count as fills, so a real outline
// at the same spot wins over them.
PickHit box_hit(const EntityRecord& entity, Point2D p) { return {point_box_distance(p, entity_bounds(entity)), true}; }

}  // namespace entity_pick_detail

std::optional<PickHit> pick_hit(const Document& doc, const EntityRecord& entity, Point2D p) {
  using namespace entity_pick_detail;
  return visit_entity(
      [&](const auto& e) -> std::optional<PickHit> {
        using T = std::decay_t<decltype(e)>;
        const auto drawn = [](double d) { return std::optional<PickHit>(PickHit{d, false}); };
        if constexpr (std::is_same_v<T, Line>) {
          return drawn(point_segment_distance(p, to_2d(e.start), to_2d(e.end), 1e-5));
        } else if constexpr (std::is_same_v<T, Circle>) {
          return drawn(point_circle_distance(p, to_2d(e.center), e.radius));
        } else if constexpr (std::is_same_v<T, Arc>) {
          return drawn(point_arc_distance(p, to_2d(e.center), e.radius, e.start_angle, e.end_angle));
        } else if constexpr (std::is_same_v<T, Polyline>) {
          return drawn(polyline_distance(p, e));
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          return drawn(distance(p, to_2d(e.location)));
        } else if constexpr (std::is_same_v<T, TextEntity>) {
          return drawn(text_distance(p, e));
        } else if constexpr (std::is_same_v<T, AttDefEntity>) {
          return drawn(point_box_distance(p, entity_bounds(entity)));
        } else if constexpr (std::is_same_v<T, Ellipse>) {
          return drawn(ellipse_distance(p, e));
        } else if constexpr (std::is_same_v<T, Spline>) {
          return drawn(path_distance(p, drawn_spline_points(e), false));
        } else if constexpr (std::is_same_v<T, XLine>) {
          return drawn(line_distance(p, e.origin, e.direction, false));
        } else if constexpr (std::is_same_v<T, Ray>) {
          return drawn(line_distance(p, e.origin, e.direction, true));
        } else if constexpr (std::is_same_v<T, MlineEntity>) {
          return drawn(path_distance(p, flat(e.vertices), false));
        } else if constexpr (std::is_same_v<T, RegionEntity>) {
          double d = path_distance(p, flat(e.outer_loop), true);
          for (const auto& loop : e.inner_loops) d = std::min(d, path_distance(p, flat(loop), true));
          return drawn(d);
        } else if constexpr (std::is_same_v<T, BlockEntity>) {
          const auto d = drawn_distance(doc, entity, p);
          // A block with no measurable drawn geometry produces no hit and can never be picked.
          return d ? drawn(*d) : std::nullopt;
        } else if constexpr (std::is_same_v<T, Hatch>) {
          std::vector<std::vector<Point2D>> loops;
          for (const auto& loop : e.boundaries) loops.push_back(flat(loop));
          return fill_hit(p, loops);
        } else if constexpr (std::is_same_v<T, SolidEntity>) {
          if (e.is_3dface) {
            double nearest = INFINITY;
            for (const auto& [a, b] : drawn_face_edges(e)) nearest = std::min(nearest, path_distance(p, {a, b}, false));
            return drawn(nearest);
          }
          // Drawn in the order 1, 2, 4, 3.
          std::vector<Point2D> outline{to_2d(e.pt1), to_2d(e.pt2)};
          // Without a fourth point, pt3 is repeated and the outline closes as a triangle.
          outline.push_back(to_2d(e.pt4 ? *e.pt4 : e.pt3));
          outline.push_back(to_2d(e.pt3));
          return fill_hit(p, {outline});
        } else if constexpr (std::is_same_v<T, WipeoutEntity>) {
          return fill_hit(p, {flat(e.boundary)});
        } else {
          return box_hit(entity, p);
        }
      },
      entity);
}

bool better_pick(const PickHit& a, DrawSeq a_seq, const PickHit& b, DrawSeq b_seq) {
  if (a.fill_only != b.fill_only) return !a.fill_only;
  if (a.distance != b.distance) return a.distance < b.distance;
  // When the kind of hit and the distance tie, the entity with the larger draw sequence wins.
  return a_seq > b_seq;
}

namespace entity_pick_detail {

// Collects the best hit offered so far; id stays empty until an entity falls within reach.
struct Best {
  std::optional<EntityId> id;
  PickHit hit;
  DrawSeq seq = 0;

  void offer(const Document& doc, const EntityId& id_offered, const EntityRecord& entity, DrawSeq seq_offered,
             Point2D p, double reach) {
    const auto h = pick_hit(doc, entity, p);
    // Written as a negated comparison so that a NaN distance is rejected along with distances
    // beyond reach.
    if (!h || !(h->distance <= reach)) return;
    // The first hit within reach is always taken; later ones replace it only if better_pick ranks
    // them higher.
    if (!id || better_pick(*h, seq_offered, hit, seq)) {
      id = id_offered;
      hit = *h;
      seq = seq_offered;
    }
  }
};

}  // namespace entity_pick_detail

std::optional<EntityId> pick_at(const Document& doc, Point2D point, double reach, const PickFilter& accept) {
  // A negative or NaN reach, or a non-finite point, picks nothing.
  if (!is_finite(point) || !(reach >= 0)) return std::nullopt;
  // Every kind's drawn geometry lies in its box, so the boxes that come
  // within reach hold every candidate.
  const Box2 window{point.x - reach, point.y - reach, point.x + reach, point.y + reach};
  entity_pick_detail::Best best;
  const Space shown = displayed_space(doc);
  for (const EntityStore::View& view : doc.store().views_intersecting(window)) {
    const EntityId& id = id_of(*view.entity);
    // Entities in another space, members of blocks and entities on hidden layers are skipped.
    if (props(*view.entity).space != shown || doc.is_block_member(id) || is_entity_hidden(doc.layers(), *view.entity))
      continue;
    // An empty filter accepts every candidate.
    if (accept && !accept(id, *view.entity)) continue;
    best.offer(doc, id, *view.entity, view.seq, point, reach);
  }
  return best.id;
}

std::optional<EntityId> pick_among_ids(const Document& doc, std::span<const EntityId> ids, Point2D point, double reach,
                                       const PickFilter& accept) {
  if (!is_finite(point) || !(reach >= 0)) return std::nullopt;
  entity_pick_detail::Best best;
  for (const EntityId& id : ids) {
    const auto view = doc.store().view(id);
    // Only ids that exist and are marked visible are tested. Unlike pick_at, this loop applies no
    // space, block-member or layer checks and no window. A repeated id is harmless, because an
    // equal hit with an equal draw sequence never replaces the current best.
    if (!view || !props(*view->entity).visible) continue;
    if (accept && !accept(id, *view->entity)) continue;
    best.offer(doc, id, *view->entity, view->seq, point, reach);
  }
  return best.id;
}

}  // namespace cad::geom
