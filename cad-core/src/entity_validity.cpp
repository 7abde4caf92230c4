/*
 * Decides whether an entity record can be written, answering either nothing or one fault message.
 * entity_fault checks the shared linetype scale, then dispatches to the fault_of overload for the
 * record's kind. Each overload feeds every number it reads into a fresh FiniteCheck, which folds
 * them into one flag. Some kinds then test a shape rule, such as a positive radius or two
 * dimension points lying apart. In those kinds a non-finite number outranks the shape fault, so a
 * circle whose radius is NaN reports out of range, not a non-positive radius.
 */
#include "cad/core/entity_validity.h"

#include <cmath>
#include <span>

namespace cad {
namespace {

// Points closer than this are one point to a dimension: the writer's block
// of such a dimension has no direction to draw in.
constexpr double kCoincident = 1e-10;

// Collects whether every number it is shown is finite.
class FiniteCheck {
 public:
  // Once one value is not finite, the flag stays false for every later value; NaN and both
  // infinities count as not finite.
  void operator()(double v) { ok_ = ok_ && std::isfinite(v); }
  // The comma operator checks both coordinates in turn, so a point is finite only if each
  // coordinate is.
  void operator()(const Point2D& p) { (*this)(p.x), (*this)(p.y); }
  void operator()(const Point3D& p) { (*this)(p.x), (*this)(p.y), (*this)(p.z); }
  template <class T>
  void operator()(const std::vector<T>& items) {
    // An empty vector adds nothing, so it counts as finite.
    for (const T& item : items) (*this)(item);
  }
  template <class T>
  void operator()(const std::optional<T>& item) {
    // An absent optional is skipped and counts as finite; only a present value is checked.
    if (item) (*this)(*item);
  }
  // all folds the call over every argument in order, so one call can mix doubles, points, vectors
  // and optionals.
  template <class... T>
  void all(const T&... items) {
    ((*this)(items), ...);
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = true;
};

// Zero, negatives and NaN all fail, since any comparison with NaN is false.
bool positive(double v) { return v > 0.0; }

// Euclidean distance in three dimensions: (0,0,0) and (0,0,1e-11) are 1e-11 apart, which is under
// kCoincident, so they coincide.
bool coincide(const Point3D& a, const Point3D& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < kCoincident;
}

using Fault = std::optional<std::string_view>;

// Shared tail of the overloads that test only finiteness: empty when every value was finite,
// otherwise the out-of-range message.
Fault finite_or_refused(const FiniteCheck& check) {
  return check.ok() ? Fault{} : Fault{kValueOutOfRange};
}

Fault fault_of(const Line& e) {
  FiniteCheck c;
  c.all(e.start, e.end);
  return finite_or_refused(c);
}
Fault fault_of(const Circle& e) {
  FiniteCheck c;
  c.all(e.center, e.radius);
  // Finiteness is tested first, so a NaN radius answers out of range; only a finite radius of 0 or
  // below reaches the radius fault.
  if (!c.ok()) return kValueOutOfRange;
  return positive(e.radius) ? Fault{} : Fault{kRadiusNotPositive};
}
Fault fault_of(const Arc& e) {
  FiniteCheck c;
  // The angles need only be finite; any value or order of start and end passes.
  c.all(e.center, e.radius, e.start_angle, e.end_angle);
  if (!c.ok()) return kValueOutOfRange;
  return positive(e.radius) ? Fault{} : Fault{kRadiusNotPositive};
}
Fault fault_of(const Polyline& e) {
  FiniteCheck c;
  c.all(e.vertices, e.bulges);
  // Vertices, bulges and the per-vertex width records are separate lists, each checked in full;
  // their counts are not matched against each other.
  for (const PolylineVertex& v : e.vertex_widths) c.all(v.point, v.bulge, v.start_width, v.end_width);
  return finite_or_refused(c);
}
Fault fault_of(const PointEntity& e) {
  FiniteCheck c;
  c(e.location);
  return finite_or_refused(c);
}
Fault fault_of(const TextEntity& e) {
  FiniteCheck c;
  // oblique_angle and width_factor are calls rather than fields, yet their results are checked
  // like the stored numbers.
  c.all(e.position, e.height, e.rotation, e.reference_width, e.oblique_angle(), e.width_factor());
  return finite_or_refused(c);
}
Fault fault_of(const BlockEntity& e) {
  FiniteCheck c;
  c.all(e.insert_point, e.scale_x, e.scale_y, e.scale_z, e.rotation, e.clip_boundary);
  for (const AttributeRef& a : e.attributes) c.all(a.position, a.height);
  return finite_or_refused(c);
}
Fault fault_of(const Ellipse& e) {
  FiniteCheck c;
  c.all(e.center, e.major_axis, e.radius_ratio, e.start_param, e.end_param);
  if (!c.ok()) return kValueOutOfRange;
  // The axis vector's length is the major radius: an axis of (3,4,0) gives 5. A ratio of 0 or a
  // zero-length axis answers the size fault.
  const double major = std::hypot(e.major_axis.x, e.major_axis.y, e.major_axis.z);
  return positive(major) && positive(e.radius_ratio) ? Fault{} : Fault{kSizeNotPositive};
}
Fault fault_of(const Spline& e) {
  FiniteCheck c;
  c.all(e.control_points, e.fit_points, e.knots, e.weights);
  return finite_or_refused(c);
}
Fault fault_of(const XLine& e) {
  FiniteCheck c;
  c.all(e.origin, e.direction);
  return finite_or_refused(c);
}
Fault fault_of(const Ray& e) {
  FiniteCheck c;
  c.all(e.origin, e.direction);
  return finite_or_refused(c);
}
Fault fault_of(const Hatch& e) {
  FiniteCheck c;
  // Each boundary loop goes through the vector overload, so an empty loop, or no loops at all,
  // passes.
  for (const auto& loop : e.boundaries) c(loop);
  for (const PatternLineDef& d : e.pattern_defs)
    c.all(d.angle, d.base_x, d.base_y, d.offset_x, d.offset_y, d.spacing, d.dash_offsets);
  c.all(e.pattern_angle, e.pattern_scale);
  return finite_or_refused(c);
}
Fault fault_of(const DimensionEntity& e) {
  FiniteCheck c;
  c.all(e.definition_point, e.text_position, e.actual_measurement, e.rotation, e.tolerance_upper, e.tolerance_lower,
        e.text_height, e.arrow_size, e.scale);
  // The shape fault is held aside and only answered after every number, the shape's own included,
  // has proved finite.
  Fault shape;
  std::visit(
      [&](const auto& d) {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, dimension::Linear> || std::is_same_v<D, dimension::Aligned>) {
          c.all(d.start, d.end);
          // Start and end nearer than kCoincident leave the dimension no direction to draw in.
          if (coincide(d.start, d.end)) shape = kDimensionPointsCoincide;
        } else if constexpr (std::is_same_v<D, dimension::Ordinate>) {
          c.all(d.feature, d.leader_end);
          if (coincide(d.feature, d.leader_end)) shape = kDimensionPointsCoincide;
        } else if constexpr (std::is_same_v<D, dimension::Angular>) {
          // No distance or radius rule applies here; the three values need only be finite.
          c.all(d.center, d.start_angle, d.end_angle);
        } else if constexpr (std::is_same_v<D, dimension::ArcLength>) {
          // Drawn from its measured value, whatever its radius.
          c.all(d.center, d.start_angle, d.end_angle, d.radius);
        } else if constexpr (std::is_same_v<D, dimension::Jogged>) {
          // The jog's radius is only required to be finite, unlike the kinds handled below.
          c.all(d.center, d.radius, d.jog_angle, d.jog_distance);
        } else {
          // Every kind not named above is checked as a centre and a radius that must be above
          // zero.
          c.all(d.center, d.radius);
          if (!positive(d.radius)) shape = kRadiusNotPositive;
        }
      },
      e.dimension_type);
  if (!c.ok()) return kValueOutOfRange;
  // Empty when the values are finite and no shape rule failed.
  return shape;
}
Fault fault_of(const MlineEntity& e) {
  FiniteCheck c;
  c.all(e.vertices, e.scale);
  return finite_or_refused(c);
}
Fault fault_of(const RegionEntity& e) {
  FiniteCheck c;
  c(e.outer_loop);
  for (const auto& loop : e.inner_loops) c(loop);
  return finite_or_refused(c);
}
Fault fault_of(const WipeoutEntity& e) {
  FiniteCheck c;
  c(e.boundary);
  return finite_or_refused(c);
}
Fault fault_of(const ToleranceEntity& e) {
  FiniteCheck c;
  c.all(e.insertion, e.rotation);
  return finite_or_refused(c);
}
Fault fault_of(const UnderlayEntity& e) {
  FiniteCheck c;
  c.all(e.insertion, e.scale, e.rotation, e.clip_boundary);
  return finite_or_refused(c);
}
Fault fault_of(const ViewportEntity& e) {
  FiniteCheck c;
  c.all(e.center, e.width, e.height, e.view_center, e.view_target, e.view_height, e.twist_angle, e.scale_factor);
  return finite_or_refused(c);
}
Fault fault_of(const AttDefEntity& e) {
  FiniteCheck c;
  c.all(e.position, e.height, e.rotation);
  return finite_or_refused(c);
}
Fault fault_of(const PolyFaceMesh& e) {
  FiniteCheck c;
  c(e.vertices);
  return finite_or_refused(c);
}
Fault fault_of(const PolyMesh& e) {
  FiniteCheck c;
  c(e.vertices);
  return finite_or_refused(c);
}
Fault fault_of(const SolidEntity& e) {
  FiniteCheck c;
  c.all(e.pt1, e.pt2, e.pt3, e.pt4, e.thickness);
  return finite_or_refused(c);
}
Fault fault_of(const MLeader& e) {
  FiniteCheck c;
  c.all(e.style.text_height, e.style.arrow_size, e.style.landing_gap, e.style.dogleg_length);
  for (const MLeaderLine& l : e.leaders) c.all(l.arrow_head_position, l.vertices, l.dogleg_vector);
  // The text of a text-content leader is judged by its own overload, and its fault is answered at
  // once, before the leader's numbers are looked at.
  if (const auto* text = std::get_if<MLeaderMText>(&e.content); text && text->text) {
    if (const Fault f = fault_of(*text->text)) return f;
  }
  // Block content adds its placement only when the block is present; an empty content adds
  // nothing.
  if (const auto* block = std::get_if<MLeaderBlockContent>(&e.content); block && block->block)
    c.all(block->block->insertion_point, block->block->scale, block->block->rotation);
  return finite_or_refused(c);
}
Fault fault_of(const TableEntity& e) {
  FiniteCheck c;
  c.all(e.position, e.style.header_row_height, e.style.data_row_height, e.style.column_widths,
        e.style.border_lineweight);
  // Only each cell's text height is checked; no other cell value is read.
  for (const TableCell& cell : e.cells) c(cell.text_height);
  return finite_or_refused(c);
}

}  // namespace

std::optional<std::string_view> entity_fault(const EntityRecord& entity) {
  const EntityProperties& p = props(entity);
  // The linetype scale is shared by every kind and is checked before the kind's own rule, so a bad
  // scale wins over any other fault.
  if (!std::isfinite(p.linetype_scale)) return kValueOutOfRange;
  return visit_entity([](const auto& e) { return fault_of(e); }, entity);
}

}  // namespace cad
