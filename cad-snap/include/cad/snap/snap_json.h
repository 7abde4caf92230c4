// The JSON answers of the snap operations and the snap part of a pointer
// move, built from the snap engine's plain results.
#pragma once

#include <optional>
#include <string>

#include "cad/core/json_text.h"
#include "cad/snap/object_tracker.h"
#include "cad/snap/pointer_constraint.h"
#include "cad/snap/snap_engine.h"

namespace cad {

// {"entityId","type","x","y"}
Json snap_description(const SnapCandidate& candidate);
// The description, or null.
Json snap_description(const std::optional<SnapCandidate>& candidate);

// {"trackingLines":[{"alignment","fromX","fromY","toX","toY"},...]}
Json tracking_description(const ObjectTracker& tracker);

// The answers of the engine operations of the same names.
std::string query_snap_json(SnapEngine& snaps, const Document& doc, double x, double y);
std::string query_snap_candidates_json(SnapEngine& snaps, const Document& doc, double x, double y);
std::string tracking_json(const SnapEngine& snaps);

// A pointer move with no active command: the constrained point, no snap, no
// tracking, no rubber band.
Json idle_pointer_move_answer(const ConstrainedPoint& constrained);
// A pointer move during a command: the snap (with "found"), the tracking
// lines, the effective point and the command's rubber band (or null).
Json pointer_move_answer(const ConstrainedPoint& constrained, const PointResolution& resolved,
                         const ObjectTracker& tracker, Json rubber_band);

}  // namespace cad
