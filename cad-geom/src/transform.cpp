#include "cad/geom/transform.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "cad/geom/angles.h"
#include "cad/geom/vec.h"
#include "entity_positions.h"

namespace cad::geom {
namespace {

constexpr double kShortVector = 1e-12;

// Applies one matrix to the non-positional geometry of a record, noting any
// value that stops being finite so the whole transform can be refused.
class Transformer {
 public:
  explicit Transformer(const Mat4& m) : m_(m), action_(plane_action(m)) {}

  bool finite() const { return finite_; }

  void set(double& field, double value) {
    field = value;
    finite_ = finite_ && std::isfinite(value);
  }

  void scale_length(double& length) { set(length, length * action_.circle_scale); }

  // An angle of a sweep from start to end: turned with the plane, and when
  // the plane is mirrored the sweep runs the other way, so the ends swap.
  void turn_sweep(double& start, double& end) {
    const double a = action_.rotation;
    const double old_start = start, old_end = end;
    if (action_.mirrors) {
      set(start, a - old_end);
      set(end, a - old_start);
    } else {
      set(start, old_start + a);
      set(end, old_end + a);
    }
  }

  // A stored orientation follows the transformed direction it names.
  void turn_direction_angle(double& angle) {
    const Point3D dir = apply_vector(m_, {std::cos(angle), std::sin(angle), 0.0});
    if (std::hypot(dir.x, dir.y) > kShortVector) set(angle, std::atan2(dir.y, dir.x));
  }

  // A text-like height follows the transformed up vector of its rotation.
  void scale_height(double& height, double rotation_before) {
    const Point3D up = apply_vector(m_, {-std::sin(rotation_before), std::cos(rotation_before), 0.0});
    const double factor = std::hypot(up.x, up.y);
    if (factor > kShortVector) set(height, height * factor);
  }

  void vector(Point3D& v) {
    v = apply_vector(m_, v);
    finite_ = finite_ && is_finite(v);
  }

  // A direction keeps its length: only where it points changes.
  void direction(Point3D& v) {
    const double before = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const Point3D turned = apply_vector(m_, v);
    const double after = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
    if (!(after > kShortVector) || !std::isfinite(after)) return;
    const double k = before / after;
    v = {turned.x * k, turned.y * k, turned.z * k};
    finite_ = finite_ && is_finite(v);
  }

  void text(TextEntity& t) {
    const double rotation_before = t.rotation;
    turn_direction_angle(t.rotation);
    scale_height(t.height, rotation_before);
    const double magnitude = std::max(std::fabs(t.width_factor()), 1e-6);
    // Mirroring flips the text over; a text already mirrored flips back.
    const bool was_mirrored = t.width_factor() < 0.0;
    double width_factor = t.width_factor();
    set(width_factor, (was_mirrored != action_.mirrors) ? -magnitude : magnitude);
    t.set_width_factor(width_factor);
  }

  void operator()(Line&) {}
  void operator()(PointEntity&) {}
  void operator()(Spline&) {}
  // Pattern lines run at each family's angle plus the hatch's: turning the
  // hatch angle turns them all; a mirror also reverses each family's own
  // angle, so their sum is reflected. Spacing follows the scale.
  void operator()(Hatch& h) {
    turn_direction_angle(h.pattern_angle);
    if (action_.mirrors)
      for (PatternLineDef& def : h.pattern_defs) set(def.angle, -def.angle);
    scale_length(h.pattern_scale);
  }
  void operator()(MlineEntity&) {}
  void operator()(RegionEntity&) {}
  void operator()(WipeoutEntity&) {}
  void operator()(PolyFaceMesh&) {}
  void operator()(PolyMesh&) {}
  void operator()(SolidEntity&) {}
  void operator()(TableEntity&) {}

  void operator()(Circle& c) { scale_length(c.radius); }

  void operator()(Arc& a) {
    scale_length(a.radius);
    turn_sweep(a.start_angle, a.end_angle);
  }

  void operator()(Polyline& p) {
    if (action_.mirrors) {
      for (double& b : p.bulges) b = -b;
      for (PolylineVertex& v : p.vertex_widths) v.bulge = -v.bulge;
    }
    if (action_.width_scale > kShortVector) {
      for (PolylineVertex& v : p.vertex_widths) {
        set(v.start_width, v.start_width * action_.width_scale);
        set(v.end_width, v.end_width * action_.width_scale);
      }
    }
  }

  void operator()(TextEntity& t) { text(t); }

  void operator()(BlockEntity& b) {
    turn_direction_angle(b.rotation);
    // A mirrored reference keeps its rotation rule by flipping its y axis.
    if (action_.mirrors) b.scale_y = -b.scale_y;
    scale_length(b.scale_x);
    scale_length(b.scale_y);
    scale_length(b.scale_z);
    for (AttributeRef& a : b.attributes) scale_length(a.height);
  }

  void operator()(Ellipse& e) {
    vector(e.major_axis);
    if (action_.mirrors) {
      // The parameter runs the other way round a mirrored ellipse.
      const double old_start = e.start_param, old_end = e.end_param;
      set(e.start_param, kTwoPi - old_end);
      set(e.end_param, kTwoPi - old_start);
    }
  }

  void operator()(XLine& x) { direction(x.direction); }
  void operator()(Ray& r) { direction(r.direction); }

  void operator()(DimensionEntity& d) {
    std::visit(
        [&](auto& t) {
          using T = std::decay_t<decltype(t)>;
          if constexpr (std::is_same_v<T, dimension::Angular>) {
            turn_sweep(t.start_angle, t.end_angle);
          } else if constexpr (std::is_same_v<T, dimension::ArcLength>) {
            turn_sweep(t.start_angle, t.end_angle);
            scale_length(t.radius);
          } else if constexpr (std::is_same_v<T, dimension::Radial> || std::is_same_v<T, dimension::Diametric> ||
                               std::is_same_v<T, dimension::Jogged>) {
            scale_length(t.radius);
          }
        },
        d.dimension_type);
  }

  void operator()(ToleranceEntity& t) { turn_direction_angle(t.rotation); }

  void operator()(UnderlayEntity& u) {
    turn_direction_angle(u.rotation);
    scale_length(u.scale);
  }

  void operator()(ViewportEntity& v) {
    scale_length(v.width);
    scale_length(v.height);
  }

  void operator()(AttDefEntity& a) {
    const double rotation_before = a.rotation;
    turn_direction_angle(a.rotation);
    scale_height(a.height, rotation_before);
  }

  void operator()(MLeader& l) {
    for (MLeaderLine& leader : l.leaders) {
      Point3D dogleg{leader.dogleg_vector.x, leader.dogleg_vector.y, 0.0};
      vector(dogleg);
      leader.dogleg_vector = {dogleg.x, dogleg.y};
    }
    if (auto* mtext = std::get_if<MLeaderMText>(&l.content); mtext && mtext->text) text(*mtext->text);
    if (auto* block = std::get_if<MLeaderBlockContent>(&l.content); block && block->block) {
      turn_direction_angle(block->block->rotation);
      scale_length(block->block->scale);
    }
  }

 private:
  const Mat4& m_;
  PlaneAction action_;
  bool finite_ = true;
};

}  // namespace

GeomStatus transform_entity(EntityRecord& entity, const Mat4& matrix) {
  if (!is_finite(matrix)) return GeomStatus::failure("Transform matrix is not finite");
  if (collapses_plane(matrix)) return GeomStatus::failure("Transform matrix collapses the drawing plane");
  EntityRecord moved = entity;
  Transformer transformer(matrix);
  bool finite = true;
  detail::for_each_position(moved, [&](Point3D& p) {
    p = apply_point(matrix, p);
    finite = finite && is_finite(p);
  });
  visit_entity(transformer, moved);
  if (!finite || !transformer.finite())
    return GeomStatus::failure("Transform would give a coordinate that is not finite");
  entity = std::move(moved);
  return GeomStatus::success();
}

}  // namespace cad::geom
