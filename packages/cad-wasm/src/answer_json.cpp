/*
 * Turns the engine's command, pointer, snap and tracking results into the JSON answers the page
 * reads. A command answer is a variant: command_answer_json picks a shape per alternative, and a
 * CommandResult goes on to result_json, whose keys depend on the step outcome's kind. The helpers
 * in the unnamed namespace make an absent prompt or preview show up as null or an empty list, so
 * the key is still present. The *_text functions pass the built Json through json_text, and
 * command_arguments goes the other way, reading numbers out of a JSON array.
 */
#include "cad/engine/answer_json.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "cad/engine/point_json.h"
#include "cad/snap/snap_kind.h"

namespace cad {
namespace {

// Without a prompt the answer carries null here, not a missing key.
Json prompt_message(const std::optional<CommandPrompt>& prompt) {
  return prompt ? Json(prompt->message) : Json(nullptr);
}

// Without a prompt this is an empty array rather than null.
Json options_json(const std::optional<CommandPrompt>& prompt) {
  Json options = Json::array();
  if (prompt)
    for (const std::string& option : prompt->options) options.push_back(option);
  return options;
}

Json optional_preview_json(const std::optional<PreviewRecord>& preview) {
  return preview ? preview_json(*preview) : Json(nullptr);
}

// Each enumerator returns inside the switch; the trailing return covers a value outside the
// enumeration.
std::string_view status_name(StatusAnswer::Status status) {
  switch (status) {
    case StatusAnswer::Status::Idle:
      return "idle";
    case StatusAnswer::Status::Ignored:
      return "ignored";
    case StatusAnswer::Status::Cancelled:
      return "cancelled";
    case StatusAnswer::Status::Error:
      return "error";
  }
  return "error";
}

// The outcome kind decides which keys are written. Only the Ignored branch looks at whether a
// command is active and finished; the other kinds write a fixed set of keys.
Json result_json(const CommandResult& result) {
  const std::optional<CommandPrompt>& prompt = result.prompt;
  const bool active = result.command.has_value();
  const bool expects_value = prompt && prompt->expects_value;
  Json body = Json::object();
  switch (result.outcome.kind) {
    case StepOutcome::Kind::Ignored:
      body["action"] = "none";
      // For example, an ignored step of a command whose status is Completed answers
      // {"action":"none","status":"completed"}, with no prompt keys. A still-running command gets
      // the full prompt block instead.
      if (active && is_finished(result.status)) {
        body["status"] = result.status == CommandStatus::Completed ? "completed" : "cancelled";
      } else if (active) {
        body["status"] = "ok";
        body["prompt"] = prompt_message(prompt);
        body["expectsValue"] = expects_value;
        body["requiresInput"] = prompt && prompt->requires_input;
        body["requiresPoint"] = prompt && prompt->requires_point;
        body["options"] = options_json(prompt);
        body["command"] = *result.command;
      } else {
        body["status"] = "ok";
      }
      break;
    case StepOutcome::Kind::Continue:
      body["status"] = "ok";
      body["action"] = "redraw";
      body["rubberBand"] = optional_preview_json(result.rubber_band);
      body["prompt"] = prompt_message(prompt);
      body["expectsValue"] = expects_value;
      break;
    case StepOutcome::Kind::Created:
      body["status"] = "ok";
      body["action"] = "completed";
      // A Created outcome with no entity still carries "entityId", set to null.
      body["entityId"] = result.outcome.entity ? Json(result.outcome.entity->to_string()) : Json(nullptr);
      body["prompt"] = prompt_message(prompt);
      body["expectsValue"] = expects_value;
      break;
    case StepOutcome::Kind::Cancelled:
      body["status"] = "cancelled";
      body["action"] = "cancelled";
      break;
    case StepOutcome::Kind::Failed:
      body["status"] = "error";
      body["message"] = result.outcome.message;
      break;
    case StepOutcome::Kind::Notice:
      body["status"] = "ok";
      body["action"] = "status";
      body["message"] = result.outcome.message;
      break;
  }
  // "snap" is written only when the result reports snapping. When it does, a missing candidate
  // gives null.
  if (result.reports_snap) body["snap"] = result.snap ? snap_json(*result.snap) : Json(nullptr);
  // "continued" appears only when true; otherwise the key is absent.
  if (result.continued) body["continued"] = true;
  return body;
}

}  // namespace

Json preview_json(const PreviewRecord& preview) {
  Json points = Json::array();
  for (const Point2D& p : preview.points) points.push_back(Json::array({p.x, p.y}));
  return Json{{"points", std::move(points)},
              {"closed", preview.closed},
              {"previewType", std::string(preview_type_name(preview.type))}};
}

Json snap_json(const SnapCandidate& candidate) {
  return Json{{"entityId", candidate.entity.to_string()},
              {"type", std::string(snap_kind_name(candidate.kind))},
              {"x", candidate.point.x},
              {"y", candidate.point.y}};
}

Json tracking_lines_json(const std::vector<TrackingLine>& lines) {
  Json out = Json::array();
  for (const TrackingLine& line : lines)
    out.push_back(Json{{"alignment", line.alignment},
                       {"fromX", line.from.x},
                       {"fromY", line.from.y},
                       {"toX", line.to.x},
                       {"toY", line.to.y}});
  return out;
}

// Each alternative of the variant gets its own branch. The last branch asserts that only
// PickRequested remains, so an alternative added without a branch stops the build.
Json command_answer_json(const CommandAnswer& answer) {
  return std::visit(
      [](const auto& a) -> Json {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, CommandResult>) {
          return result_json(a);
        } else if constexpr (std::is_same_v<T, CommandStarted>) {
          const auto& prompt = a.state.prompt;
          return Json{{"status", "ok"},
                      {"state", std::string(command_status_name(a.state.status))},
                      {"prompt", prompt_message(prompt)},
                      {"requiresPoint", prompt && prompt->requires_point},
                      {"expectsValue", prompt && prompt->expects_value}};
        } else if constexpr (std::is_same_v<T, ActiveCommand>) {
          const auto& prompt = a.state.prompt;
          return Json{{"status", "active"},
                      {"state", std::string(command_status_name(a.state.status))},
                      {"command", a.state.command},
                      {"prompt", prompt_message(prompt)},
                      {"requiresPoint", prompt && prompt->requires_point},
                      {"expectsValue", prompt && prompt->expects_value},
                      {"requiresInput", prompt && prompt->requires_input},
                      {"options", options_json(prompt)}};
        } else if constexpr (std::is_same_v<T, UiOnlyCommand>) {
          return Json{{"status", "ui_only"},
                      {"message", "Command " + a.command + " requires UI interface (no command-line factory)"},
                      {"command", a.command}};
        } else if constexpr (std::is_same_v<T, StatusAnswer>) {
          Json body{{"status", std::string(status_name(a.status))}};
          if (a.message) body["message"] = *a.message;
          return body;
        } else if constexpr (std::is_same_v<T, SelectionCleared>) {
          return Json{{"status", "ok"}, {"selection", Json::array()}};
        } else if constexpr (std::is_same_v<T, DrawnAtOnce>) {
          return Json{{"status", "ok"}, {"entity_id", a.entity.to_string()}, {"command", a.command}};
        } else {
          static_assert(std::is_same_v<T, PickRequested>);
          return Json{{"status", "idle"}};
        }
      },
      answer);
}

std::string command_answer_text(const CommandAnswer& answer) { return json_text(command_answer_json(answer)); }

std::string command_window_text() { return json_text(Json{{"commandWindow", true}}); }

std::string pointer_move_text(const PointerMoveAnswer& answer) {
  // Built key by key, the tracking lines copied once: this runs for every
  // pointer movement.
  Json body = Json::object();
  body["effective"] = point_json(answer.effective);
  body["orthoApplied"] = answer.constrained.ortho_applied;
  body["polarApplied"] = answer.constrained.polar_applied;
  body["rubberBand"] = optional_preview_json(answer.rubber_band);
  // Indexing creates a null "snap" entry. With no candidate, setting "found" turns it into
  // {"found":false}. With a candidate, "found":true is added beside its entityId, type, x and y.
  Json& snap = body["snap"];
  if (answer.snap) snap = snap_json(*answer.snap);
  snap["found"] = answer.snap.has_value();
  // The same lines are written twice: the first assignment copies them under
  // tracking.trackingLines, and the second moves them to the top level.
  Json lines = tracking_lines_json(answer.tracking_lines);
  body["tracking"]["trackingLines"] = lines;
  body["trackingLines"] = std::move(lines);
  return json_text(body);
}

std::string snap_query_text(const std::optional<SnapCandidate>& candidate) {
  return json_text(candidate ? snap_json(*candidate) : Json(nullptr));
}

std::string snap_candidates_text(const std::vector<SnapCandidate>& candidates) {
  Json list = Json::array();
  for (const SnapCandidate& c : candidates) list.push_back(snap_json(c));
  // The count is read before the list is moved into the answer.
  const std::size_t count = list.size();
  return json_text(Json{{"candidates", std::move(list)}, {"count", count}});
}

std::string tracking_text(const std::vector<TrackingLine>& lines) {
  return json_text(Json{{"trackingLines", tracking_lines_json(lines)}});
}

// Text that does not parse, or is not an array, gives an empty vector. A single item that is not a
// finite number empties the whole result: [1, 2] gives {1, 2}, but [1, "2", 3] gives {}.
std::vector<double> command_arguments(std::string_view json) {
  const Json parsed = Json::parse(json, nullptr, false);
  std::vector<double> numbers;
  if (!parsed.is_array()) return numbers;
  for (const Json& item : parsed) {
    if (!item.is_number() || !std::isfinite(item.get<double>())) return {};
    numbers.push_back(item.get<double>());
  }
  return numbers;
}

}  // namespace cad
