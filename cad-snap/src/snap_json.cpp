/*
 * Turns snap results and the object tracker's alignment lines into JSON answers and JSON text. A
 * snap candidate becomes an object with its entity id, kind name and coordinates. The pointer-move
 * answers merge the constrained point, the snap (with a "found" flag), the tracking lines and a
 * rubber band into one object. The query helpers run the engine's queries on a plain x, y pair and
 * return the serialized text.
 */
#include "cad/snap/snap_json.h"

#include <utility>

namespace cad {
namespace {

Json point_json(Point2D p) { return Json{{"x", p.x}, {"y", p.y}}; }

// Builds the common pointer answer, which carries the tracking lines twice: nested under
// "tracking" and again at the top level.
Json pointer_answer(const ConstrainedPoint& constrained, Json snap, Json tracking, Point2D effective,
                    Json rubber_band) {
  // The copy is taken before tracking is moved into the result below; tracking without a
  // "trackingLines" key gives an empty top-level array.
  Json lines = tracking.contains("trackingLines") ? tracking["trackingLines"] : Json::array();
  return Json{{"effective", point_json(effective)},
              {"orthoApplied", constrained.ortho_applied},
              {"polarApplied", constrained.polar_applied},
              {"rubberBand", std::move(rubber_band)},
              {"snap", std::move(snap)},
              {"tracking", std::move(tracking)},
              {"trackingLines", std::move(lines)}};
}

}  // namespace

Json snap_description(const SnapCandidate& candidate) {
  return Json{{"entityId", candidate.entity.to_string()},
              {"type", std::string(snap_kind_name(candidate.kind))},
              {"x", candidate.point.x},
              {"y", candidate.point.y}};
}

// An empty optional serializes as JSON null, not as an object with "found": false.
Json snap_description(const std::optional<SnapCandidate>& candidate) {
  return candidate ? snap_description(*candidate) : Json(nullptr);
}

// One object per tracker line, in the tracker's order, with the ends flattened into fromX, fromY,
// toX and toY.
Json tracking_description(const ObjectTracker& tracker) {
  Json lines = Json::array();
  for (const TrackingLine& line : tracker.lines())
    lines.push_back(Json{{"alignment", line.alignment},
                         {"fromX", line.from.x},
                         {"fromY", line.from.y},
                         {"toX", line.to.x},
                         {"toY", line.to.y}});
  return Json{{"trackingLines", std::move(lines)}};
}

std::string query_snap_json(SnapEngine& snaps, const Document& doc, double x, double y) {
  return json_text(snap_description(snaps.query_snap(doc, {x, y})));
}

std::string query_snap_candidates_json(SnapEngine& snaps, const Document& doc, double x, double y) {
  Json list = Json::array();
  for (const SnapCandidate& c : snaps.query_snap_candidates(doc, {x, y})) list.push_back(snap_description(c));
  // The count is read before the list is moved into the answer.
  const std::size_t count = list.size();
  return json_text(Json{{"candidates", std::move(list)}, {"count", count}});
}

std::string tracking_json(const SnapEngine& snaps) { return json_text(tracking_description(snaps.tracker())); }

// With nothing resolved, the answer reports no snap, no tracking lines and a null rubber band, and
// the effective point is the constrained point itself.
Json idle_pointer_move_answer(const ConstrainedPoint& constrained) {
  return pointer_answer(constrained, Json{{"found", false}}, Json{{"trackingLines", Json::array()}},
                        constrained.point, nullptr);
}

// The effective point is the resolved point, which can differ from constrained.point; "found" is
// added to the snap description only when a snap was resolved.
Json pointer_move_answer(const ConstrainedPoint& constrained, const PointResolution& resolved,
                         const ObjectTracker& tracker, Json rubber_band) {
  Json snap = Json{{"found", false}};
  if (resolved.snap) {
    snap = snap_description(*resolved.snap);
    snap["found"] = true;
  }
  return pointer_answer(constrained, std::move(snap), tracking_description(tracker), resolved.point,
                        std::move(rubber_band));
}

}  // namespace cad
