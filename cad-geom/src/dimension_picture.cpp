// The construction follows the page's renderers: a linear or aligned
// dimension projects its two points onto the line through its definition
// point; radii run from the centre toward the text; angles and arc lengths
// are drawn as arcs of chords.
#include "cad/geom/dimension_picture.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "cad/geom/angles.h"

namespace cad::geom {
namespace {

// Angle in radians between each barb and the reversed shaft.
constexpr double kArrowHalfAngle = 0.26;
// Every arc gets this many chords, whatever its sweep.
constexpr int kArcChords = 24;

Point2D flat(const Point3D& p) { return {p.x, p.y}; }
Point2D along(Point2D from, double angle, double length) {
  return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

// Folds an angle into (-π/2, π/2] so text never reads upside down: 3π/4 becomes -π/4.
double upright(double angle) {
  while (angle > kPi / 2) angle -= kPi;
  while (angle <= -kPi / 2) angle += kPi;
  return angle;
}

// Appends lines and arrowheads to the picture it refers to, so it must not outlive that picture.
class Painter {
 public:
  Painter(DimensionPicture& picture, double arrow_size) : picture_(picture), arrow_(arrow_size) {}

  void line(Point2D a, Point2D b) { picture_.lines.emplace_back(a, b); }
  // An arrowhead at `tip` pointing away from `from`.
  void arrow(Point2D tip, Point2D from) {
    // The negated test also rejects a NaN size.
    if (tip == from || !(arrow_ > 0)) return;
    const double angle = std::atan2(tip.y - from.y, tip.x - from.x);
    // The two barbs run back from the tip along the reversed direction, opened by the half angle
    // and as long as the arrow size.
    picture_.arrows.push_back(
        {tip, along(tip, angle + kPi - kArrowHalfAngle, arrow_), along(tip, angle + kPi + kArrowHalfAngle, arrow_)});
  }
  // Chords of the arc from `start` counter-clockwise by `sweep`, with an
  // arrowhead at each end pointing along the arc.
  void arc(Point2D center, double radius, double start, double sweep, bool arrows) {
    Point2D previous = along(center, start, radius);
    for (int i = 1; i <= kArcChords; ++i) {
      const Point2D next = along(center, start + sweep * i / kArcChords, radius);
      line(previous, next);
      previous = next;
    }
    // With no arrows or a non-positive radius only the chords are drawn.
    if (!arrows || radius <= 0) return;
    const Point2D first = along(center, start, radius);
    const Point2D last = along(center, start + sweep, radius);
    // The reference points lie a quarter turn ahead at the start and behind at the end, so for a
    // positive sweep both arrowheads point away from the arc along its tangent.
    arrow(first, along(first, start + kPi / 2, 1.0));
    arrow(last, along(last, start + sweep - kPi / 2, 1.0));
  }

 private:
  DimensionPicture& picture_;
  double arrow_;
};

}  // namespace

DimensionPicture dimension_picture(const DimensionEntity& dim, double arrow_size) {
  DimensionPicture picture;
  Painter paint(picture, arrow_size);
  const Point2D text = flat(dim.text_position);
  picture.text_at = text;
  std::visit(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        namespace k = dimension;
        // A linear dimension runs at the stored rotation; an aligned one follows start→end, or
        // angle 0 when the two coincide.
        if constexpr (std::is_same_v<T, k::Linear> || std::is_same_v<T, k::Aligned>) {
          const Point2D p1 = flat(d.start), p2 = flat(d.end);
          double angle = dim.rotation;
          if constexpr (std::is_same_v<T, k::Aligned>)
            angle = p1 == p2 ? 0.0 : std::atan2(p2.y - p1.y, p2.x - p1.x);
          const Point2D u{std::cos(angle), std::sin(angle)};
          const Point2D through = flat(dim.definition_point);
          // Projects onto the line through the definition point in direction u: angle 0, through
          // (0,5), point (3,0) gives (3,5).
          const auto project = [&](Point2D p) {
            const double t = (p.x - through.x) * u.x + (p.y - through.y) * u.y;
            return Point2D{through.x + u.x * t, through.y + u.y * t};
          };
          const Point2D q1 = project(p1), q2 = project(p2);
          // Two extension lines, the dimension line between the projections, and an arrowhead at
          // each end pointing outward.
          paint.line(p1, q1);
          paint.line(p2, q2);
          paint.line(q1, q2);
          paint.arrow(q1, q2);
          paint.arrow(q2, q1);
          picture.text_angle = upright(angle);
        } else if constexpr (std::is_same_v<T, k::Radial> || std::is_same_v<T, k::Diametric> ||
                             std::is_same_v<T, k::Jogged>) {
          const Point2D c = flat(d.center);
          // The leader aims at the text, or along angle 0 when the text sits on the centre; a
          // diametric line spans both sides of the centre.
          const double angle = text == c ? 0.0 : std::atan2(text.y - c.y, text.x - c.x);
          const Point2D end = along(c, angle, d.radius);
          const Point2D start = std::is_same_v<T, k::Diametric> ? along(c, angle + kPi, d.radius) : c;
          paint.line(start, end);
          paint.arrow(end, start);
          if constexpr (std::is_same_v<T, k::Diametric>) paint.arrow(start, end);
        } else if constexpr (std::is_same_v<T, k::Angular>) {
          const Point2D c = flat(d.center);
          const Point2D on = flat(dim.definition_point);
          const double radius = std::hypot(on.x - c.x, on.y - c.y);
          // The smaller of the two sweeps, which is the angle the value gives.
          double start = d.start_angle;
          double sweep = normalize_angle(d.end_angle - d.start_angle);
          // Drawing from the end angle by 2π minus the sweep gives the smaller sweep: a 300° sweep
          // becomes 60°.
          if (sweep > kPi) {
            start = d.end_angle;
            sweep = kTwoPi - sweep;
          }
          paint.line(c, along(c, start, radius));
          paint.line(c, along(c, start + sweep, radius));
          paint.arc(c, radius, start, sweep, true);
        } else if constexpr (std::is_same_v<T, k::ArcLength>) {
          // The raw angle difference is passed, so a negative difference draws clockwise.
          paint.arc(flat(d.center), d.radius, d.start_angle, d.end_angle - d.start_angle, true);
        } else {
          // Any other kind is a single leader from the feature to the leader end.
          paint.line(flat(d.feature), flat(d.leader_end));
        }
      },
      dim.dimension_type);
  // Only linear and aligned kinds set text_angle; the others leave it as the picture's default.
  return picture;
}

}  // namespace cad::geom
