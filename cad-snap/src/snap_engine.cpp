#include "cad/snap/snap_engine.h"

#include "cad/snap/snap_scene.h"
#include "sysvar_read.h"

namespace cad {

using snap_detail::sysvar_integer;
using snap_detail::sysvar_number;

void SnapEngine::refresh(const Document& doc, Point2D at, double reach) {
  scene_ = collect_snap_scene(doc, at, scene_half_size(reach));
  const SysvarTable& vars = doc.sysvars();
  if (auto osmode = sysvar_integer(vars, "OSMODE")) osmode_kinds_ = SnapKindSet::from_osmode(*osmode);
  if (auto polarang = sysvar_number(vars, "POLARANG")) tracker_.set_polar_increment(*polarang);
  if (auto autosnap = sysvar_integer(vars, "AUTOSNAP")) tracker_.set_tracking_on((*autosnap & 16) != 0);
  if (auto otrack = sysvar_number(vars, "OTRACKMODE")) {
    tracker_.set_tracking_on(*otrack != 0.0);
    if (*otrack == 0.0) tracker_.forget();
  }
  if (auto polarmode = sysvar_integer(vars, "POLARMODE")) tracker_.set_polar_tracking_on((*polarmode & 1) != 0);
}

std::optional<SnapCandidate> SnapEngine::query_snap(const Document& doc, Point2D at, double reach) {
  refresh(doc, at, reach);
  std::vector<SnapCandidate> found = snap_candidates(scene_, at, osmode_kinds_, reach);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::vector<SnapCandidate> SnapEngine::query_snap_candidates(const Document& doc, Point2D at, double reach) {
  refresh(doc, at, reach);
  return snap_candidates(scene_, at, osmode_kinds_, reach);
}

PointResolution SnapEngine::resolve_point(const Document& doc, Point2D at, double reach) {
  refresh(doc, at, reach);
  PointResolution out{at, std::nullopt};
  if (std::vector<SnapCandidate> found = snap_candidates(scene_, at, osmode_kinds_, reach); !found.empty())
    out.snap = found.front();

  if (out.snap) {
    // The snapped point wins. Weighing it against the alignment lines would
    // let the lines through the snap itself (just acquired) take over, and
    // they are never farther from the pointer than the snap is: a click
    // beside an endpoint would land beside it.
    out.point = out.snap->point;
    // Acquired whether or not tracking is on, so tracking that is turned on
    // later starts from the snaps already visited.
    tracker_.acquire(*out.snap);
  } else if (tracker_.tracking_on() && !tracker_.points().empty()) {
    // The alignment lines hold the pointer as the snaps do, scaled alike: at
    // the reach of a query without a view, 2 units.
    const double tolerance = reach * (ObjectTracker::kAlignmentTolerance / kSnapReach);
    if (auto aligned = tracker_.find_alignment(at, tolerance)) out.point = *aligned;
  }
  return out;
}

}  // namespace cad
