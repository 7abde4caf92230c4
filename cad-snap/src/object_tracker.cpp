/*
 * Keeps up to two points taken from recent snaps and aligns the pointer with the lines through
 * them. acquire feeds points_, which find_alignment and lines both read along with the polar
 * settings. find_alignment first tries the crossings of one point's horizontal with another's
 * vertical. Only when there is none does it take the nearest single horizontal, vertical or polar
 * line within the tolerance. lines() lists the same lines for drawing.
 */
#include "cad/snap/object_tracker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cad/geom/vec.h"
#include "cad/geom/angles.h"

namespace cad {
namespace {
using geom::operator+;
using geom::operator-;
using geom::operator*;

using geom::kRadiansPerDegree;

Point2D unit_at_degrees(double degrees) { return {std::cos(degrees * kRadiansPerDegree), std::sin(degrees * kRadiansPerDegree)}; }

// Direction from `from` to `to` in degrees in [0, 360); 0 when they coincide.
double direction_degrees(Point2D from, Point2D to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  // Both offsets below 1e-12 count as coincident and have direction 0.
  if (std::fabs(dx) < 1e-12 && std::fabs(dy) < 1e-12) return 0.0;
  double a = std::atan2(dy, dx) / kRadiansPerDegree;
  if (a < 0.0) a += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360.0 in floating point, so it is mapped
  // to 0 to keep the range [0, 360).
  return a >= 360.0 ? 0.0 : a;
}

struct Alignment {
  Point2D point;
  double deviation;
};

}  // namespace

void ObjectTracker::set_polar_increment(double degrees) {
  // NaN, infinities, zero and negatives keep the previous value, so polar_increment_ is never zero
  // and the divisions by it have a nonzero divisor.
  if (std::isfinite(degrees) && degrees > 0.0) polar_increment_ = degrees;
}

void ObjectTracker::acquire(const SnapCandidate& candidate) {
  if (candidate.kind == SnapKind::Extension) return;
  const Point2D p = candidate.point;
  // A point already tracked within 1e-9 is not appended again, so re-snapping it cannot evict the
  // other tracked point.
  for (const TrackedPoint& t : points_)
    if (std::fabs(t.point.x - p.x) <= 1e-9 && std::fabs(t.point.y - p.y) <= 1e-9) return;
  // Drops the oldest point. Tracking A and B, acquiring C leaves B then C.
  if (points_.size() >= kMaxTrackedPoints) points_.erase(points_.begin());
  points_.push_back({p, candidate.kind});
}

std::optional<Point2D> ObjectTracker::find_alignment(Point2D pointer, double tolerance) const {
  const double tol = tolerance;
  const double x = pointer.x, y = pointer.y;

  // Where the horizontal through one tracked point crosses the vertical
  // through another.
  std::optional<Point2D> crossing;
  double crossing_distance = 0.0;
  auto consider_crossing = [&](Point2D c) {
    const double d = geom::distance(pointer, c);
    if (!crossing || d < crossing_distance) crossing = c, crossing_distance = d;
  };
  for (std::size_t i = 0; i < points_.size(); ++i) {
    for (std::size_t j = i + 1; j < points_.size(); ++j) {
      const Point2D p = points_[i].point, q = points_[j].point;
      // With p=(0,5), q=(10,0), pointer (9,4) and tol 2, |4-5|=1 and |9-10|=1, so the crossing
      // (10,5) is considered. The next line tries the other pairing because j only runs above i.
      if (std::fabs(y - p.y) <= tol && std::fabs(x - q.x) <= tol) consider_crossing({q.x, p.y});
      if (std::fabs(x - p.x) <= tol && std::fabs(y - q.y) <= tol) consider_crossing({p.x, q.y});
    }
  }
  // A crossing wins even when a single line lies closer to the pointer.
  if (crossing) return crossing;

  std::optional<Alignment> best;
  auto consider = [&](Point2D point, double deviation) {
    // The negated test also rejects a NaN deviation.
    if (!(deviation <= tol)) return;
    if (!best || deviation < best->deviation) best = Alignment{point, deviation};
  };
  for (const TrackedPoint& t : points_) {
    const Point2D p = t.point;
    consider({x, p.y}, std::fabs(y - p.y));
    consider({p.x, y}, std::fabs(x - p.x));
    if (polar_tracking_on_) {
      // The pointer's direction is rounded to the nearest multiple of the increment. With 45°, a
      // direction of 100° gives round(2.22)=2, so 90°. A direction of 350° gives 8·45=360, which
      // fmod turns into 0.
      const double snapped = std::fmod(std::round(direction_degrees(p, pointer) / polar_increment_) * polar_increment_, 360.0);
      const Point2D dir = unit_at_degrees(snapped);
      // Projects onto the whole line through p, so the point may lie on the side opposite the
      // snapped direction.
      const Point2D projection = p + dir * geom::dot(pointer - p, dir);
      consider(projection, geom::distance(pointer, projection));
    }
  }
  if (best) return best->point;
  return std::nullopt;
}

std::vector<TrackingLine> ObjectTracker::lines() const {
  std::vector<TrackingLine> out;
  const double h = kLineHalfLength;
  for (const TrackedPoint& t : points_) {
    const Point2D p = t.point;
    out.push_back({{p.x - h, p.y}, {p.x + h, p.y}, "horizontal"});
    out.push_back({{p.x, p.y - h}, {p.x, p.y + h}, "vertical"});
    if (!polar_tracking_on_) continue;
    // Stops at the first multiple at or above 360°: 45° gives 0 through 315, eight lines. The cap
    // limits a tiny increment: 0.05° stops after 3600 lines, at 179.95°.
    for (std::size_t k = 0; k < kMaxPolarLinesPerPoint; ++k) {
      const double a = static_cast<double>(k) * polar_increment_;
      if (!(a < 360.0)) break;
      const Point2D reach = unit_at_degrees(a) * h;
      // The label has one decimal, for example "polar:22.5".
      out.push_back({p - reach, p + reach, fmt::format("polar:{:.1f}", a)});
    }
  }
  return out;
}

}  // namespace cad
