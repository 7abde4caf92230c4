/*
 * Packs what the session reports after a step or a state query: the outcome, plus the active
 * command's name, status and prompt when one is given.
 */
#include "cad/command/command_result.h"

namespace cad {

CommandResult CommandResult::of(const StepOutcome& outcome, const InteractiveCommand* active) {
  CommandResult result;
  result.outcome = outcome;
  if (!active) return result;
  result.command = active->command_name();
  result.status = active->command_status();
  result.prompt = active->current_prompt();
  // The rubber band is taken only while the command keeps going.
  if (outcome.kind == StepOutcome::Kind::Continue) result.rubber_band = active->preview_geometry();
  return result;
}

CommandState CommandState::of(const InteractiveCommand& command) {
  return {command.command_name(), command.command_status(), command.current_prompt()};
}

}  // namespace cad
