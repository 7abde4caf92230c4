/*
 * Runs BREAK as a state machine. A pick in Select records the entity; BreakPoint then either
 * breaks at one point or, after the F keyword, collects points in FirstPoint and SecondPoint.
 * Every break goes through break_entity, which wraps the geometry edit in a document transaction
 * and moves to Done only when the edit succeeds. A right click or reset moves to Cancelled; from
 * Done or Cancelled, take_point ignores points and current_prompt offers none.
 */
#include "modify/break_command.h"

#include "cad/geom/break.h"
#include "cad/geom/pick.h"
#include "missed_pick.h"

namespace cad::modify {

// Before an entity is picked the command reports Active, and after that Running until it ends.
CommandStatus BreakCommand::command_status() const {
  switch (state_) {
    case State::Done: return CommandStatus::Completed;
    case State::Cancelled: return CommandStatus::Cancelled;
    default: return took_input_ ? CommandStatus::Running : CommandStatus::Active;
  }
}

std::optional<CommandPrompt> BreakCommand::current_prompt() const {
  switch (state_) {
    case State::Select: return CommandPrompt{"选择对象: ", {}, true, false, false};
    case State::BreakPoint: return CommandPrompt{"指定打断点 或 [第一点(F)]: ", {"第一点"}, true, true, false};
    case State::FirstPoint: return CommandPrompt{"指定第一点: ", {}, true, false, false};
    case State::SecondPoint: return CommandPrompt{"指定第二点 或 [@第一点]: ", {"@第一点"}, true, true, false};
    case State::Done:
    case State::Cancelled: break;
  }
  return std::nullopt;
}

// On a geometry error the transaction is rolled back and the step ignored, so state_ is unchanged
// and the same prompt is asked again. Callers pass no second point for a break at one point.
StepOutcome BreakCommand::break_entity(Point2D first, std::optional<Point2D> second, Document& doc) {
  // The entity and its pieces change together or not at all.
  doc.begin_transaction();
  if (geom::break_entity(doc, *entity_, first, second).error) {
    doc.rollback_transaction();
    return StepOutcome::ignored();
  }
  doc.commit_transaction();
  state_ = State::Done;
  return StepOutcome::proceed();
}

// A right click cancels whatever the state.
StepOutcome BreakCommand::take_right_click(Document& /*doc*/) {
  reset_command();
  return StepOutcome::cancelled();
}

StepOutcome BreakCommand::take_point(Point2D point, Document& doc) {
  switch (state_) {
    case State::Select: {
      const auto hit = geom::pick_trim_entity(doc, point, {}, geom::TrimPick::Extend);
      // A miss leaves state_ at Select and took_input_ false.
      if (!hit) return missed_pick(command_name());
      took_input_ = true;
      entity_ = *hit;
      first_ = point;
      state_ = State::BreakPoint;
      return StepOutcome::proceed();
    }
    case State::BreakPoint: return break_entity(point, std::nullopt, doc);
    case State::FirstPoint:
      first_ = point;
      state_ = State::SecondPoint;
      return StepOutcome::proceed();
    case State::SecondPoint:
      second_ = point;
      // SecondPoint is entered only from FirstPoint, so first_ holds the point given there.
      return break_entity(*first_, point, doc);
    case State::Done:
    case State::Cancelled: break;
  }
  return StepOutcome::ignored();
}

StepOutcome BreakCommand::handle_text(std::string_view text, Document& doc) {
  const std::string word = option_keyword(text);
  // F, or the keyword listed in the BreakPoint prompt, is taken only at BreakPoint; in any other
  // state the same text is ignored.
  if (state_ == State::BreakPoint && (word == "F" || word == "第一点")) {
    state_ = State::FirstPoint;
    return StepOutcome::proceed();
  }
  // At SecondPoint, @ skips the second click and breaks at the first point alone.
  if (state_ == State::SecondPoint && (word == "@" || word == "@第一点")) return break_entity(*first_, std::nullopt, doc);
  return StepOutcome::ignored();
}

}  // namespace cad::modify
