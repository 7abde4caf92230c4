// The JSON answers of the command interface: the result the page receives
// after every step (CommandResult), the start answer, the prompt state and
// the rubber band. Keys come out in ascending byte order (cad::json_text).
#pragma once

#include <optional>

#include "cad/command/interactive_command.h"
#include "cad/core/json_text.h"

namespace cad {

// The answer to one step. Built from the outcome and the command as it stands
// after the step (null when none is active); the session adds "snap" to a
// click's result and "continued" when LINE chains.
struct CommandResult {
  Json body = Json::object();

  static CommandResult of(const StepOutcome& outcome, const InteractiveCommand* active);
  std::string text() const { return json_text(body); }
};

// {"points": [[x, y], ...], "closed": b, "previewType": name}
Json preview_json(const PreviewRecord& preview);
// The command's preview as JSON, or null.
Json rubber_band_json(const InteractiveCommand& command);

// begin_command's answer when a command starts and waits for input.
Json start_answer(const InteractiveCommand& command);
// command_state's answer while a command is active.
Json active_state_answer(const InteractiveCommand& command);

}  // namespace cad
