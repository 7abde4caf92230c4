#include "cad/geom/drawn_hit_test.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "cad/geom/block_placement.h"
#include "cad/geom/distance.h"
#include "cad/geom/entity_pick.h"
#include "cad/geom/transform.h"
#include "cad/geom/vec.h"

namespace cad::geom {
// Named rather than anonymous: the library builds as one unit, and these
// plain names are taken elsewhere in it.
namespace drawn_hit_detail {


// Distance to one member placed by a reference, measured as the member
// itself would be picked.
double shape_distance(const Document& doc, const EntityRecord& shape, Point2D p) {
  const auto hit = pick_hit(doc, shape, p);
  return hit ? hit->distance : std::numeric_limits<double>::infinity();
}

// Every drawn shape of the reference in drawing coordinates, to `visit`
// until it answers true; answers whether it did.
class ShapeWalk {
 public:
  ShapeWalk(const Document& doc, const std::function<bool(const EntityRecord&)>& visit) : doc_(doc), visit_(visit) {}

  bool walk(const BlockEntity& ref, int depth, const Mat4& parent) {
    if (depth > kMaxBlockDepth) return false;
    const BlockDefinition* block = doc_.blocks().definitions.find(ref.name);
    if (block) {
      for (const Mat4& m : block_placements(parent, ref, block->base_point))
        for (const EntityId& member : block->members) {
          const EntityRecord* original = doc_.get_entity(member);
          if (!original || !props(*original).visible || budget_ == 0) continue;
          --budget_;
          if (const auto* nested = entity_if<BlockEntity>(*original)) {
            if (walk(*nested, depth + 1, m)) return true;
            continue;
          }
          EntityRecord copy = *original;
          // A placement that squashes the plane leaves nothing drawn.
          if (!transform_entity(copy, m)) continue;
          if (visit_(copy)) return true;
        }
    }
    for (const AttributeRef& attribute : ref.attributes) {
      if ((attribute.flags & 1) != 0) continue;
      TextEntity text;
      text.position = apply_point(parent, attribute.position);
      text.text = attribute.value;
      text.height = attribute.height;
      if (visit_(EntityRecord{std::move(text)})) return true;
    }
    return false;
  }

 private:
  const Document& doc_;
  const std::function<bool(const EntityRecord&)>& visit_;
  std::size_t budget_ = kBlockExpansionBudget;
};

bool any_shape(const Document& doc, const BlockEntity& ref, const std::function<bool(const EntityRecord&)>& visit) {
  return ShapeWalk(doc, visit).walk(ref, 0, Mat4{});
}

bool draws_anything(const Document& doc, const BlockEntity& ref) {
  return any_shape(doc, ref, [](const EntityRecord&) { return true; });
}

bool inside(const Box2& r, Point2D p) { return r.min_x <= p.x && p.x <= r.max_x && r.min_y <= p.y && p.y <= r.max_y; }

// Liang–Barsky: the segment meets the rectangle.
bool segment_meets(const Box2& r, Point2D a, Point2D b) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.min_x, r.max_x - a.x, a.y - r.min_y, r.max_y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool points_meet(const Box2& r, const std::vector<Point2D>& points, bool closed) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    if (segment_meets(r, points[i], points[i + 1])) return true;
  if (closed && points.size() > 2) return segment_meets(r, points.back(), points.front());
  return points.size() == 1 && inside(r, points[0]);
}

// An arc as the chords of its sweep, fine enough for a selection window.
std::vector<Point2D> arc_points(Point2D c, double radius, double start, double end) {
  double sweep = std::fmod(end - start, 2 * std::numbers::pi);
  if (sweep <= 0) sweep += 2 * std::numbers::pi;
  constexpr int kChords = 64;
  std::vector<Point2D> out;
  for (int k = 0; k <= kChords; ++k) {
    const double a = start + sweep * k / kChords;
    out.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  return out;
}

bool shape_crosses(const EntityRecord& shape, const Box2& r) {
  const Box3 box = entity_bounds(shape);
  if (box.max.x < r.min_x || box.min.x > r.max_x || box.max.y < r.min_y || box.min.y > r.max_y) return false;
  if (box.min.x >= r.min_x && box.max.x <= r.max_x && box.min.y >= r.min_y && box.max.y <= r.max_y) return true;
  if (const auto* e = entity_if<Line>(shape)) return segment_meets(r, to_2d(e->start), to_2d(e->end));
  if (const auto* e = entity_if<Polyline>(shape)) {
    std::vector<Point2D> points;
    for (const Point3D& v : e->vertices) points.push_back(to_2d(v));
    return points_meet(r, points, e->closed);
  }
  if (const auto* e = entity_if<Circle>(shape)) return points_meet(r, arc_points(to_2d(e->center), e->radius, 0, 0), false);
  if (const auto* e = entity_if<Arc>(shape))
    return points_meet(r, arc_points(to_2d(e->center), e->radius, e->start_angle, e->end_angle), false);
  return true;  // the boxes overlap: what fills a box is taken as meeting it
}

// False outside the reference's clip outline, where nothing shows (an
// outline of two points is the diagonal of a rectangle). An inverted clip is
// not applied here, as it is not to the reference's box either: a reference
// it hides completely has to stay pickable so the clip can be turned off.
bool clip_shows(const Document& doc, const BlockEntity& ref, Point2D p) {
  const std::vector<Point3D>& b = ref.clip_boundary;
  if (b.size() < 2) return true;
  const auto clip = doc.blocks().clips.find(ref.props.id);
  if (clip != doc.blocks().clips.end() && clip->second.inverted) return true;
  if (b.size() == 2)
    return std::min(b[0].x, b[1].x) <= p.x && p.x <= std::max(b[0].x, b[1].x) && std::min(b[0].y, b[1].y) <= p.y &&
           p.y <= std::max(b[0].y, b[1].y);
  bool in = false;
  for (std::size_t i = 0, j = b.size() - 1; i < b.size(); j = i++)
    if ((b[i].y > p.y) != (b[j].y > p.y) && p.x < b[i].x + (p.y - b[i].y) * (b[j].x - b[i].x) / (b[j].y - b[i].y))
      in = !in;
  return in;
}

}  // namespace drawn_hit_detail


bool reference_drawn_near(const Document& doc, const BlockEntity& ref, Point2D point, double reach) {
  if (!drawn_hit_detail::clip_shows(doc, ref, point)) return false;
  if (drawn_hit_detail::any_shape(doc, ref, [&](const EntityRecord& shape) { return drawn_hit_detail::shape_distance(doc, shape, point) <= reach; }))
    return true;
  return !drawn_hit_detail::draws_anything(doc, ref) && distance(point, to_2d(ref.insert_point)) <= reach;
}

bool reference_crosses(const Document& doc, const BlockEntity& ref, const Box2& rect) {
  if (drawn_hit_detail::any_shape(doc, ref, [&](const EntityRecord& shape) { return drawn_hit_detail::shape_crosses(shape, rect); })) return true;
  return !drawn_hit_detail::draws_anything(doc, ref) && drawn_hit_detail::inside(rect, to_2d(ref.insert_point));
}

std::optional<double> drawn_distance(const Document& doc, const EntityRecord& entity, Point2D point) {
  const auto* ref = entity_if<BlockEntity>(entity);
  if (!ref) {
    const auto hit = pick_hit(doc, entity, point);
    return hit ? std::optional<double>(hit->distance) : std::nullopt;
  }
  if (!drawn_hit_detail::clip_shows(doc, *ref, point)) return std::nullopt;
  double nearest = std::numeric_limits<double>::infinity();
  drawn_hit_detail::any_shape(doc, *ref, [&](const EntityRecord& shape) {
    nearest = std::min(nearest, drawn_hit_detail::shape_distance(doc, shape, point));
    return nearest == 0.0;
  });
  if (std::isinf(nearest) && !drawn_hit_detail::draws_anything(doc, *ref)) return distance(point, to_2d(ref->insert_point));
  return nearest;
}

}  // namespace cad::geom
