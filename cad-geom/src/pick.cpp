#include "cad/geom/pick.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "cad/geom/distance.h"
#include "cad/geom/drawn_hit_test.h"
#include "cad/geom/vec.h"

namespace cad::geom {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kTrimDegenerateSegment = 1e-20;

double box_distance_of(const Document& doc, const EntityId& id, Point2D point) {
  const auto box = doc.store().box_of(id);
  return box ? point_box_distance(point, *box) : kInfinity;
}

double edit_distance(const Document& doc, const EntityRecord& entity, Point2D point) {
  return visit_entity(
      [&](const auto& e) -> double {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Line>) {
          return point_segment_distance(point, to_2d(e.start), to_2d(e.end));
        } else if constexpr (std::is_same_v<T, Circle>) {
          return point_circle_distance(point, to_2d(e.center), e.radius);
        } else if constexpr (std::is_same_v<T, Arc>) {
          return point_arc_distance(point, to_2d(e.center), e.radius, e.start_angle, e.end_angle);
        } else if constexpr (std::is_same_v<T, Polyline>) {
          return point_polyline_distance(point, e.vertices, e.closed);
        } else if constexpr (std::is_same_v<T, PointEntity>) {
          return distance(point, to_2d(e.location));
        } else if constexpr (std::is_same_v<T, BlockEntity>) {
          // Its box holds much it does not draw.
          return drawn_distance(doc, entity, point).value_or(kInfinity);
        } else {
          return box_distance_of(doc, e.props.id, point);
        }
      },
      entity);
}

double trim_distance(const Document& doc, const EntityRecord& entity, Point2D point, TrimPick mode) {
  return visit_entity(
      [&](const auto& e) -> double {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Line>) {
          return point_segment_distance(point, to_2d(e.start), to_2d(e.end), kTrimDegenerateSegment);
        } else if constexpr (std::is_same_v<T, Circle> || std::is_same_v<T, Arc>) {
          return point_circle_distance(point, to_2d(e.center), e.radius);
        } else {
          if constexpr (std::is_same_v<T, Polyline>) {
            if (mode == TrimPick::Extend)
              return point_polyline_distance(point, e.vertices, false, kTrimDegenerateSegment);
          }
          const auto box = doc.store().box_of(e.props.id);
          if (!box) return kInfinity;
          const Point2D centre{(box->min.x + box->max.x) / 2.0, (box->min.y + box->max.y) / 2.0};
          return distance(point, centre);
        }
      },
      entity);
}

// A Line's or Polyline's distance from the point; nothing for other kinds.
std::optional<double> corner_distance(const EntityRecord& entity, Point2D point) {
  if (const auto* line = entity_if<Line>(entity)) return point_segment_distance(point, to_2d(line->start), to_2d(line->end));
  if (const auto* polyline = entity_if<Polyline>(entity))
    return point_polyline_distance(point, polyline->vertices, polyline->closed);
  return std::nullopt;
}

struct CornerCandidate {
  EntityId id;
  double distance;
  DrawSeq seq;
};

// The Lines and Polylines whose boxes meet the square of the corner pick
// around the point, found through the spatial index.
std::vector<CornerCandidate> corner_candidates(const Document& doc, Point2D point) {
  std::vector<CornerCandidate> found;
  if (!is_finite(point)) return found;
  const Box2 window{point.x - kCornerPickRadius, point.y - kCornerPickRadius, point.x + kCornerPickRadius,
                    point.y + kCornerPickRadius};
  for (const EntityId& id : doc.store().query_intersecting(window)) {
    if (doc.is_block_member(id)) continue;
    const auto view = doc.store().view(id);
    if (!view) continue;
    if (const auto d = corner_distance(*view->entity, point)) found.push_back({id, *d, view->seq});
  }
  return found;
}

}  // namespace

std::optional<EntityId> pick_fillet_entity(const Document& doc, Point2D point) {
  const CornerCandidate* first = nullptr;
  const std::vector<CornerCandidate> found = corner_candidates(doc, point);
  for (const CornerCandidate& c : found)
    if (c.distance < kCornerPickRadius && (!first || c.seq < first->seq)) first = &c;
  return first ? std::optional<EntityId>(first->id) : std::nullopt;
}

std::optional<EntityId> pick_chamfer_entity(const Document& doc, Point2D point) {
  const CornerCandidate* nearest = nullptr;
  const std::vector<CornerCandidate> found = corner_candidates(doc, point);
  for (const CornerCandidate& c : found) {
    if (!(c.distance <= kCornerPickRadius)) continue;
    if (!nearest || c.distance < nearest->distance || (c.distance == nearest->distance && c.seq < nearest->seq))
      nearest = &c;
  }
  return nearest ? std::optional<EntityId>(nearest->id) : std::nullopt;
}

std::optional<EntityId> pick_edit_entity(const Document& doc, Point2D point) {
  if (!is_finite(point)) return std::nullopt;
  const Box2 window{point.x - kEditPickRadius, point.y - kEditPickRadius, point.x + kEditPickRadius,
                    point.y + kEditPickRadius};
  std::optional<EntityId> best;
  double best_distance = kInfinity;
  for (const EntityId& id : doc.store().query_intersecting(window)) {
    if (doc.is_block_member(id)) continue;
    const EntityRecord* entity = doc.get_entity(id);
    if (!entity || is_entity_hidden(doc.layers(), *entity)) continue;
    const double d = edit_distance(doc, *entity, point);
    if (d <= kEditPickRadius && d < best_distance) {
      best = id;
      best_distance = d;
    }
  }
  return best;
}

std::optional<EntityId> pick_trim_entity(const Document& doc, Point2D point, const std::unordered_set<EntityId>& skip,
                                         TrimPick mode) {
  if (!is_finite(point)) return std::nullopt;
  // Only entities whose boxes come within reach of the pick can be picked, so
  // the spatial index hands over the candidates; ties go to the one drawn first.
  const Box2 window{point.x - kTrimPickRadius, point.y - kTrimPickRadius, point.x + kTrimPickRadius,
                    point.y + kTrimPickRadius};
  std::optional<EntityId> best;
  double best_distance = kInfinity;
  DrawSeq best_seq = 0;
  for (const EntityId& id : doc.store().query_intersecting(window)) {
    if (skip.count(id) != 0 || doc.is_block_member(id)) continue;
    const auto view = doc.store().view(id);
    if (!view) continue;
    const double d = trim_distance(doc, *view->entity, point, mode);
    if (d > kTrimPickRadius) continue;
    if (d < best_distance || (d == best_distance && view->seq < best_seq)) {
      best = id;
      best_distance = d;
      best_seq = view->seq;
    }
  }
  return best;
}

}  // namespace cad::geom
