// The JSON the page receives from the command interface and the object-snap
// queries, written from the plain values the session and the snap engine
// answer. This is the one place those answers become text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command_result.h"
#include "cad/engine/json_text.h"
#include "cad/snap/object_tracker.h"
#include "cad/snap/snap_candidate.h"

namespace cad {

// {"points": [[x, y], ...], "closed": b, "previewType": name}
Json preview_json(const PreviewRecord& preview);
// {"entityId","type","x","y"}
Json snap_json(const SnapCandidate& candidate);
// [{"alignment","fromX","fromY","toX","toY"}, ...]
Json tracking_lines_json(const std::vector<TrackingLine>& lines);

// Every answer of begin_command, click, enter_text, right_click,
// cancel_command, command_state, repeat_last_command and the script calls.
// A pick request is answered by the selection, not here: without one it
// reads {"status":"idle"}.
Json command_answer_json(const CommandAnswer& answer);
std::string command_answer_text(const CommandAnswer& answer);

// select_window's answer when the running command took the window.
std::string command_window_text();

// {"effective","orthoApplied","polarApplied","rubberBand","snap","tracking",
// "trackingLines"}; "snap" carries "found".
std::string pointer_move_text(const PointerMoveAnswer& answer);

// query_snap: the description or null.
std::string snap_query_text(const std::optional<SnapCandidate>& candidate);
// query_snap_candidates: {"candidates":[...],"count":n}.
std::string snap_candidates_text(const std::vector<SnapCandidate>& candidates);
// tracking_json: {"trackingLines":[...]}.
std::string tracking_text(const std::vector<TrackingLine>& lines);

// The arguments of execute_command: a JSON array of finite numbers, else none.
std::vector<double> command_arguments(std::string_view json);

}  // namespace cad
