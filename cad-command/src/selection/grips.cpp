/*
 * Computes the grips an entity shows and applies grip edits to it. grips_of lists grips in a fixed
 * order per kind and numbers each by its position. stretch_grip relies on that same order, using
 * the index and kind to decide which coordinate or number the dragged point replaces. mode_edit
 * instead maps every editable point about the grip by a move, rotation, scale or mirror derived
 * from the drag, then adjusts the kind's angles, radii, heights and axes.
 */
#include "cad/command/selection/grips.h"
#include "cad/geom/vec.h"

#include <cmath>
#include <functional>

namespace cad {

const char* grip_kind_name(GripKind kind) {
  // Indexed by the enum's value, so the names must stay in the enum's order.
  static constexpr const char* names[] = {"Endpoint", "Midpoint", "Center", "Start", "End"};
  return names[static_cast<int>(kind)];
}

const char* grip_mode_name(GripMode mode) {
  static constexpr const char* names[] = {"Stretch", "Move", "Rotate", "Scale", "Mirror"};
  return names[static_cast<int>(mode)];
}

namespace {

void add(std::vector<Grip>& grips, double x, double y, GripKind kind) {
  // The index is the grip's position in the list, which stretch_grip later receives as i; the last
  // field is always 0 here.
  grips.push_back({x, y, static_cast<std::uint32_t>(grips.size()), kind, 0});
}
void add(std::vector<Grip>& grips, const Point3D& p, GripKind kind) { add(grips, p.x, p.y, kind); }

// The measured points of a dimension's type: both points for linear,
// aligned and ordinate types, the centre for the others.
std::vector<Point3D*> type_points(DimensionType& type) {
  return std::visit(
      [](auto& t) -> std::vector<Point3D*> {
        using T = std::decay_t<decltype(t)>;
        // The pointers refer into the variant passed in, so they stay valid only while that
        // variant lives and holds the same type.
        if constexpr (std::is_same_v<T, dimension::Linear> || std::is_same_v<T, dimension::Aligned>)
          return {&t.start, &t.end};
        else if constexpr (std::is_same_v<T, dimension::Ordinate>)
          return {&t.feature, &t.leader_end};
        else
          return {&t.center};
      },
      type);
}

bool has_two_type_points(const DimensionType& type) {
  return std::holds_alternative<dimension::Linear>(type) || std::holds_alternative<dimension::Aligned>(type) ||
         std::holds_alternative<dimension::Ordinate>(type);
}

// The points a mode edit moves, by kind; empty for kinds without grip edits.
std::vector<Point3D*> edited_points(EntityRecord& entity) {
  // Circles and arcs list only their center; mode_edit handles radius and angles separately.
  std::vector<Point3D*> pts;
  if (auto* e = entity_if<Line>(entity)) pts = {&e->start, &e->end};
  else if (auto* e = entity_if<Circle>(entity)) pts = {&e->center};
  else if (auto* e = entity_if<Arc>(entity)) pts = {&e->center};
  else if (auto* e = entity_if<Polyline>(entity)) for (auto& v : e->vertices) pts.push_back(&v);
  else if (auto* e = entity_if<PointEntity>(entity)) pts = {&e->location};
  else if (auto* e = entity_if<TextEntity>(entity)) pts = {&e->position};
  else if (auto* e = entity_if<BlockEntity>(entity)) pts = {&e->insert_point};
  else if (auto* e = entity_if<Ellipse>(entity)) pts = {&e->center};
  else if (auto* e = entity_if<Spline>(entity)) for (auto& v : e->control_points) pts.push_back(&v);
  else if (auto* e = entity_if<DimensionEntity>(entity)) {
    pts = {&e->text_position, &e->definition_point};
    for (Point3D* p : type_points(e->dimension_type)) pts.push_back(p);
  }
  return pts;
}

}  // namespace

std::vector<Grip> grips_of(const EntityRecord& entity) {
  std::vector<Grip> g;
  if (const auto* e = entity_if<Line>(entity)) {
    add(g, e->start, GripKind::Endpoint);
    add(g, e->end, GripKind::Endpoint);
    // For a line: index 0 start, 1 end, 2 midpoint.
    add(g, (e->start.x + e->end.x) / 2, (e->start.y + e->end.y) / 2, GripKind::Midpoint);
  } else if (const auto* e = entity_if<Circle>(entity)) {
    const auto& c = e->center;
    add(g, c, GripKind::Center);
    // Four quadrant grips at right, left, top and bottom, indices 1 to 4.
    add(g, c.x + e->radius, c.y, GripKind::Endpoint);
    add(g, c.x - e->radius, c.y, GripKind::Endpoint);
    add(g, c.x, c.y + e->radius, GripKind::Endpoint);
    add(g, c.x, c.y - e->radius, GripKind::Endpoint);
  } else if (const auto* e = entity_if<Arc>(entity)) {
    const auto& c = e->center;
    add(g, c, GripKind::Center);
    add(g, c.x + e->radius * std::cos(e->start_angle), c.y + e->radius * std::sin(e->start_angle), GripKind::Start);
    add(g, c.x + e->radius * std::cos(e->end_angle), c.y + e->radius * std::sin(e->end_angle), GripKind::End);
  } else if (const auto* e = entity_if<Polyline>(entity)) {
    for (const auto& v : e->vertices) add(g, v, GripKind::Endpoint);
  } else if (const auto* e = entity_if<PointEntity>(entity)) {
    add(g, e->location, GripKind::Center);
  } else if (const auto* e = entity_if<TextEntity>(entity)) {
    add(g, e->position, GripKind::Endpoint);
  } else if (const auto* e = entity_if<BlockEntity>(entity)) {
    add(g, e->insert_point, GripKind::Center);
  } else if (const auto* e = entity_if<Ellipse>(entity)) {
    add(g, e->center, GripKind::Center);
    add(g, e->center.x + e->major_axis.x, e->center.y + e->major_axis.y, GripKind::Endpoint);
  } else if (const auto* e = entity_if<Spline>(entity)) {
    for (const auto& v : e->control_points) add(g, v, GripKind::Endpoint);
  } else if (const auto* e = entity_if<DimensionEntity>(entity)) {
    add(g, e->text_position, GripKind::Midpoint);
    add(g, e->definition_point, GripKind::Endpoint);
    // A copy, because type_points needs a mutable variant; the grips only read through its
    // pointers.
    auto type = e->dimension_type;
    const auto pts = type_points(type);
    // Linear, aligned and ordinate dimensions add indices 2 and 3; the others add only index 2.
    if (has_two_type_points(type)) {
      add(g, *pts[0], GripKind::Start);
      add(g, *pts[1], GripKind::End);
    } else {
      add(g, *pts[0], GripKind::Center);
    }
  }
  return g;
}

bool stretch_grip(EntityRecord& entity, std::uint32_t i, GripKind kind, Point2D p) {
  const Point3D to = geom::to_3d(p);
  if (auto* e = entity_if<Line>(entity)) {
    // The midpoint grip translates the whole line: with start (0,0), end (4,0) and the grip
    // dragged to (3,1), dx=1, dy=1 and the line becomes (1,1)-(5,1).
    if (kind == GripKind::Midpoint) {
      const double dx = p.x - (e->start.x + e->end.x) / 2, dy = p.y - (e->start.y + e->end.y) / 2;
      e->start.x += dx, e->start.y += dy, e->end.x += dx, e->end.y += dy;
      return true;
    }
    if (i == 0) return e->start = to, true;
    if (i == 1) return e->end = to, true;
    return false;
  }
  if (auto* e = entity_if<Circle>(entity)) {
    if (kind == GripKind::Center) return e->center = to, true;
    // Any quadrant grip sets the radius to the drag point's distance from the center, whichever of
    // the four was dragged.
    e->radius = std::hypot(p.x - e->center.x, p.y - e->center.y);
    return true;
  }
  if (auto* e = entity_if<Arc>(entity)) {
    // Start and end grips set only the angle of the point, not the radius, so the arc stays on its
    // circle.
    const double angle = std::atan2(p.y - e->center.y, p.x - e->center.x);
    if (kind == GripKind::Center) return e->center = to, true;
    if (kind == GripKind::Start) return e->start_angle = angle, true;
    if (kind == GripKind::End) return e->end_angle = angle, true;
    return false;
  }
  if (auto* e = entity_if<Polyline>(entity)) {
    if (i >= e->vertices.size()) return false;
    return e->vertices[i] = to, true;
  }
  if (auto* e = entity_if<Spline>(entity)) {
    if (i >= e->control_points.size()) return false;
    return e->control_points[i] = to, true;
  }
  if (auto* e = entity_if<PointEntity>(entity)) return e->location = to, true;
  if (auto* e = entity_if<TextEntity>(entity)) return i == 0 ? (e->position = to, true) : false;
  if (auto* e = entity_if<BlockEntity>(entity)) return i == 0 ? (e->insert_point = to, true) : false;
  if (auto* e = entity_if<Ellipse>(entity)) {
    // Index 1 replaces the major axis with the vector from the center to the drag point, changing
    // both its length and its direction.
    if (i == 0) return e->center = to, true;
    if (i == 1) {
      e->major_axis.x = p.x - e->center.x;
      e->major_axis.y = p.y - e->center.y;
      return true;
    }
    return false;
  }
  if (auto* e = entity_if<DimensionEntity>(entity)) {
    if (i == 0) return e->text_position = to, true;
    if (i == 1) return e->definition_point = to, true;
    // Indices 2 and 3 map to the type's measured points in type_points order.
    const auto pts = type_points(e->dimension_type);
    if (i == 2) return *pts[0] = to, true;
    if (i == 3 && has_two_type_points(e->dimension_type)) return *pts[1] = to, true;
    return false;
  }
  return false;
}

bool mode_edit(EntityRecord& entity, GripMode mode, Point2D g, Point2D p) {
  const auto points = edited_points(entity);
  const bool editable = !points.empty() || entity_is<Polyline>(entity) ||
                        entity_is<Spline>(entity);
  // Stretch grips go through stretch_grip, so this function reports false for them.
  if (!editable || mode == GripMode::Stretch) return false;

  // The drag from grip g to p sets every mode's parameters: its angle theta drives rotation and
  // the mirror axis, and its length divided by 10 is the scale factor, so a 20-unit drag doubles
  // the size.
  const double dx = p.x - g.x, dy = p.y - g.y;
  const double theta = std::atan2(dy, dx);
  const double factor = std::hypot(dx, dy) / 10.0;
  const double c = std::cos(theta), s = std::sin(theta);
  const double c2 = std::cos(2 * theta), s2 = std::sin(2 * theta);

  std::function<Point2D(Point2D)> map_point;     // about the grip point
  std::function<Point2D(Point2D)> map_vector;    // directions and axes
  switch (mode) {
    case GripMode::Move:
      map_point = [&](Point2D q) { return Point2D{q.x + dx, q.y + dy}; };
      map_vector = [](Point2D v) { return v; };
      break;
    case GripMode::Rotate:
      // Rotation by theta about the origin; map_point applies it about the grip.
      map_vector = [=](Point2D v) { return Point2D{v.x * c - v.y * s, v.x * s + v.y * c}; };
      map_point = [=](Point2D q) {
        const Point2D v = map_vector({q.x - g.x, q.y - g.y});
        return Point2D{g.x + v.x, g.y + v.y};
      };
      break;
    case GripMode::Scale:
      map_vector = [=](Point2D v) { return Point2D{v.x * factor, v.y * factor}; };
      map_point = [=](Point2D q) { return Point2D{g.x + (q.x - g.x) * factor, g.y + (q.y - g.y) * factor}; };
      break;
    case GripMode::Mirror:
      // Reflection across a line through the origin at angle theta, built from the double angle;
      // dragging along the x axis (theta=0) maps (x,y) to (x,−y).
      map_vector = [=](Point2D v) { return Point2D{v.x * c2 + v.y * s2, v.x * s2 - v.y * c2}; };
      map_point = [=](Point2D q) {
        const Point2D v = map_vector({q.x - g.x, q.y - g.y});
        return Point2D{g.x + v.x, g.y + v.y};
      };
      break;
    case GripMode::Stretch:
      return false;
  }
  // Only the x and y of each point go through the map.
  for (Point3D* q : points) *q = geom::to_3d(map_point({q->x, q->y}));

  // Kind-specific numbers that follow the mode.
  if (auto* e = entity_if<Circle>(entity); e && mode == GripMode::Scale) e->radius *= factor;
  if (auto* e = entity_if<Arc>(entity)) {
    // Rotating an arc's center alone would leave its ends in the wrong place, so both angles turn
    // by theta too.
    if (mode == GripMode::Rotate) e->start_angle += theta, e->end_angle += theta;
    if (mode == GripMode::Scale) e->radius *= factor;
    if (mode == GripMode::Mirror) {
      // Mirroring reverses the arc's direction, so the reflected end angle becomes the new start:
      // with theta=0, an arc from 0 to π/2 becomes one from −π/2 to 0.
      const double start = 2 * theta - e->end_angle, end = 2 * theta - e->start_angle;
      e->start_angle = start, e->end_angle = end;
    }
  }
  if (auto* e = entity_if<TextEntity>(entity)) {
    if (mode == GripMode::Rotate) e->rotation += theta;
    if (mode == GripMode::Scale) e->height *= factor;
  }
  if (auto* e = entity_if<BlockEntity>(entity)) {
    if (mode == GripMode::Rotate) e->rotation += theta;
    if (mode == GripMode::Scale) e->scale_x *= factor, e->scale_y *= factor;
  }
  if (auto* e = entity_if<DimensionEntity>(entity); e && mode == GripMode::Rotate) e->rotation += theta;
  if (auto* e = entity_if<Ellipse>(entity)) {
    // The ellipse's major axis is a direction, so it goes through map_vector and is rotated,
    // scaled or reflected without the grip offset.
    const Point2D axis = map_vector({e->major_axis.x, e->major_axis.y});
    e->major_axis.x = axis.x;
    e->major_axis.y = axis.y;
  }
  return true;
}

}  // namespace cad
