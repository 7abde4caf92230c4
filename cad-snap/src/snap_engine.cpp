#include "cad/snap/snap_engine.h"

#include "cad/snap/snap_scene.h"
#include "sysvar_read.h"

namespace cad {

using snap_detail::sysvar_integer;
using snap_detail::sysvar_number;

void SnapEngine::refresh(const Document& doc, Point2D at) {
  scene_ = collect_snap_scene(doc, at);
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

std::optional<SnapCandidate> SnapEngine::query_snap(const Document& doc, Point2D at) {
  refresh(doc, at);
  std::vector<SnapCandidate> found = snap_candidates(scene_, at, osmode_kinds_);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::vector<SnapCandidate> SnapEngine::query_snap_candidates(const Document& doc, Point2D at) {
  refresh(doc, at);
  return snap_candidates(scene_, at, osmode_kinds_);
}

PointResolution SnapEngine::resolve_point(const Document& doc, Point2D at) {
  refresh(doc, at);
  PointResolution out{at, std::nullopt};
  if (std::vector<SnapCandidate> found = snap_candidates(scene_, at, osmode_kinds_); !found.empty())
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
    if (auto aligned = tracker_.find_alignment(at)) out.point = *aligned;
  }
  return out;
}

}  // namespace cad
