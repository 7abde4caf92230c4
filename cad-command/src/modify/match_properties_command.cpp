/*
 * Runs MATCHPROP on raw input: the first point pick sets source_, and each later pick passes that
 * one entity to match_properties at once. A right click completes the command.
 */
#include "modify/match_properties_command.h"

#include "cad/command/edit_operations.h"
#include "cad/geom/pick.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> MatchPropertiesCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  return CommandPrompt{"选择源对象，然后选择目标对象: ", {}, true, false, false};
}

StepOutcome MatchPropertiesCommand::handle_input(const CommandInput& input, Document& doc) {
  if (is_finished(status_)) return StepOutcome::ignored();
  switch (input.kind) {
    case CommandInput::Kind::Cancel:
      reset_command();
      return StepOutcome::cancelled();
    case CommandInput::Kind::RightClick:
      status_ = CommandStatus::Completed;
      return StepOutcome::proceed();
    // Cursor moves change nothing, so the command stays at its current step.
    case CommandInput::Kind::Move: return StepOutcome::ignored();
    case CommandInput::Kind::Point: break;
  }
  status_ = CommandStatus::Running;
  const auto hit = geom::pick_edit_entity(doc, input.point);
  if (!hit) return missed_pick(command_name());
  // A pick that misses returns earlier, so source_ stays unset and the next hit still becomes the
  // source.
  if (!source_) source_ = *hit;
  else match_properties(doc, *source_, {*hit});
  return StepOutcome::proceed();
}

}  // namespace cad::modify
