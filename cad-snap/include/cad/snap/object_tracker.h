// Object-snap tracking: points acquired from recent snaps, the alignment of
// the pointer with the horizontal, vertical and polar lines through them, and
// those lines as the page draws them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/snap/snap_candidate.h"

namespace cad {

struct TrackedPoint {
  Point2D point;
  SnapKind kind = SnapKind::Endpoint;  // of the snap that acquired it
  bool operator==(const TrackedPoint&) const = default;
};

struct TrackingLine {
  Point2D from, to;
  std::string alignment;  // "horizontal", "vertical" or "polar:" and the angle in degrees, one decimal
  bool operator==(const TrackingLine&) const = default;
};

class ObjectTracker {
 public:
  static constexpr std::size_t kMaxTrackedPoints = 2;
  static constexpr double kAlignmentTolerance = 2.0;
  // Tracking lines reach this far on either side of their point.
  static constexpr double kLineHalfLength = 10000.0;
  static constexpr std::size_t kMaxPolarLinesPerPoint = 3600;

  double polar_increment() const { return polar_increment_; }  // degrees
  // Ignored unless finite and greater than 0.
  void set_polar_increment(double degrees);
  bool tracking_on() const { return tracking_on_; }
  void set_tracking_on(bool on) { tracking_on_ = on; }
  bool polar_tracking_on() const { return polar_tracking_on_; }
  void set_polar_tracking_on(bool on) { polar_tracking_on_ = on; }

  const std::vector<TrackedPoint>& points() const { return points_; }
  // Appends the candidate's point, dropping the oldest when two are tracked.
  // Extension candidates and points already tracked (within 1e-9 in x and y)
  // are ignored.
  void acquire(const SnapCandidate& candidate);
  void forget() { points_.clear(); }

  // The point the pointer aligns with, within the tolerance (drawing units;
  // the engine passes APERTURE pixels at the zoom): first the
  // crossing of the horizontal line of one tracked point with the vertical
  // line of the other, else the nearest single horizontal, vertical or (with
  // polar tracking) polar line. Nothing when no line is near.
  std::optional<Point2D> find_alignment(Point2D pointer, double tolerance = kAlignmentTolerance) const;

  // Per tracked point, in order: horizontal, vertical, then with polar
  // tracking one line per multiple of the increment below 360°.
  std::vector<TrackingLine> lines() const;

 private:
  double polar_increment_ = 45.0;
  bool tracking_on_ = true;
  bool polar_tracking_on_ = false;
  std::vector<TrackedPoint> points_;
};

}  // namespace cad
