#include "cad/command/command_result.h"

namespace cad {
namespace {

Json prompt_message(const std::optional<CommandPrompt>& prompt) {
  return prompt ? Json(prompt->message) : Json(nullptr);
}

Json options_json(const std::optional<CommandPrompt>& prompt) {
  Json options = Json::array();
  if (prompt)
    for (const std::string& option : prompt->options) options.push_back(option);
  return options;
}

}  // namespace

Json preview_json(const PreviewRecord& preview) {
  Json points = Json::array();
  for (const Point2D& p : preview.points) points.push_back(Json::array({p.x, p.y}));
  return Json{{"points", std::move(points)},
              {"closed", preview.closed},
              {"previewType", std::string(preview_type_name(preview.type))}};
}

Json rubber_band_json(const InteractiveCommand& command) {
  const auto preview = command.preview_geometry();
  return preview ? preview_json(*preview) : Json(nullptr);
}

CommandResult CommandResult::of(const StepOutcome& outcome, const InteractiveCommand* active) {
  const std::optional<CommandPrompt> prompt = active ? active->current_prompt() : std::nullopt;
  const bool expects_value = prompt && prompt->expects_value;
  CommandResult result;
  Json& body = result.body;
  switch (outcome.kind) {
    case StepOutcome::Kind::Ignored:
      body["action"] = "none";
      if (active && is_finished(active->command_status())) {
        body["status"] = active->command_status() == CommandStatus::Completed ? "completed" : "cancelled";
      } else if (active) {
        body["status"] = "ok";
        body["prompt"] = prompt_message(prompt);
        body["expectsValue"] = expects_value;
        body["requiresInput"] = prompt && prompt->requires_input;
        body["requiresPoint"] = prompt && prompt->requires_point;
        body["options"] = options_json(prompt);
        body["command"] = active->command_name();
      } else {
        body["status"] = "ok";
      }
      break;
    case StepOutcome::Kind::Continue:
      body["status"] = "ok";
      body["action"] = "redraw";
      body["rubberBand"] = active ? rubber_band_json(*active) : Json(nullptr);
      body["prompt"] = prompt_message(prompt);
      body["expectsValue"] = expects_value;
      break;
    case StepOutcome::Kind::Created:
      body["status"] = "ok";
      body["action"] = "completed";
      body["entityId"] = outcome.entity ? Json(outcome.entity->to_string()) : Json(nullptr);
      body["prompt"] = prompt_message(prompt);
      body["expectsValue"] = expects_value;
      break;
    case StepOutcome::Kind::Cancelled:
      body["status"] = "cancelled";
      body["action"] = "cancelled";
      break;
    case StepOutcome::Kind::Failed:
      body["status"] = "error";
      body["message"] = outcome.message;
      break;
    case StepOutcome::Kind::Notice:
      body["status"] = "ok";
      body["action"] = "status";
      body["message"] = outcome.message;
      break;
  }
  return result;
}

Json start_answer(const InteractiveCommand& command) {
  const auto prompt = command.current_prompt();
  return Json{{"status", "ok"},
              {"state", std::string(command_status_name(command.command_status()))},
              {"prompt", prompt_message(prompt)},
              {"requiresPoint", prompt && prompt->requires_point},
              {"expectsValue", prompt && prompt->expects_value}};
}

Json active_state_answer(const InteractiveCommand& command) {
  const auto prompt = command.current_prompt();
  return Json{{"status", "active"},
              {"state", std::string(command_status_name(command.command_status()))},
              {"command", command.command_name()},
              {"prompt", prompt_message(prompt)},
              {"requiresPoint", prompt && prompt->requires_point},
              {"expectsValue", prompt && prompt->expects_value},
              {"requiresInput", prompt && prompt->requires_input},
              {"options", options_json(prompt)}};
}

}  // namespace cad
