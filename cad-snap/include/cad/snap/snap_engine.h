// The engine's object-snap state and its queries: the scene around the last
// queried point, the OSMODE kinds, and the tracker. Clicks, pointer moves and
// every query search the OSMODE kinds, so the snaps a user turns off in the
// snap settings stop at once; a drawing without OSMODE searches the running
// kinds. Every query first
// refreshes the scene and reloads the settings from the system variables
// (OSMODE, POLARANG, AUTOSNAP, OTRACKMODE, POLARMODE); a variable that is not
// set leaves the previous value.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/document.h"
#include "cad/snap/object_tracker.h"
#include "cad/snap/snap_candidate.h"
#include "cad/snap/snap_candidates.h"
#include "cad/snap/snap_kind.h"

namespace cad {

// Where a click or pointer move lands after object snap and tracking.
struct PointResolution {
  Point2D point;                      // the effective point
  std::optional<SnapCandidate> snap;  // the object snap found, if any
};

// Each query searches within `reach` drawing units of the point: the engine
// passes APERTURE pixels at the zoom the pointer is seen at, so snaps reach
// as far on screen at every zoom; without a view they reach 12 units.
class SnapEngine {
 public:
  // The best candidate of the OSMODE kinds at `at`, or nothing.
  std::optional<SnapCandidate> query_snap(const Document& doc, Point2D at, double reach = kSnapReach);
  // Every candidate of the OSMODE kinds at `at`, best first.
  std::vector<SnapCandidate> query_snap_candidates(const Document& doc, Point2D at, double reach = kSnapReach);
  // The point a click or pointer move at `at` (already constrained) gives:
  // the best snap of the OSMODE kinds, else the point the pointer aligns
  // with on a tracking line within the reach (tracking on), else `at`. The
  // snap found is acquired for tracking.
  PointResolution resolve_point(const Document& doc, Point2D at, double reach = kSnapReach);

  const SnapKindSet& osmode_kinds() const { return osmode_kinds_; }
  const ObjectTracker& tracker() const { return tracker_; }
  ObjectTracker& tracker() { return tracker_; }
  double extension_reach() const { return kExtensionReach; }
  // The entities of the last query's scene, in draw order.
  const std::vector<EntityRecord>& scene() const { return scene_; }

 private:
  void refresh(const Document& doc, Point2D at, double reach);

  std::vector<EntityRecord> scene_;
  SnapKindSet osmode_kinds_ = SnapKindSet::running();
  ObjectTracker tracker_;
};

}  // namespace cad
