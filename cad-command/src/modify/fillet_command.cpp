/*
 * Runs FILLET as a small state machine: current_prompt shows the step held in state_, handle_text
 * and handle_value take options and the radius, and take_point records the first line and then
 * fillets it with the second, or rounds a whole polyline. Every step change goes through go_to.
 * For example, typing 2 at the first prompt sets the radius to 2 and asks for the first line. Two
 * picks on different lines then call fillet_lines with radius 2 and both pick points, and the
 * command ends.
 */
#include "modify/fillet_command.h"

#include <cmath>

#include "cad/core/number_text.h"
#include "cad/geom/fillet.h"
#include "cad/geom/pick.h"
#include "missed_pick.h"

namespace cad::modify {

std::optional<CommandPrompt> FilletCommand::current_prompt() const {
  if (is_finished(status_)) return std::nullopt;
  switch (state_) {
    case State::FirstObject:
      return CommandPrompt{"Select first object or [Polyline/Radius/Trim/mUltiple]:",
                           {"Polyline", "Radius", "Trim", "mUltiple"}, true, true, false};
    case State::Radius:
      return CommandPrompt{"Specify fillet radius:", {}, false, false, true};
    case State::FirstLine:
      // Takes P as well, so a radius typed first can round a polyline.
      return CommandPrompt{"Select first line:", {}, true, true, false};
    case State::SecondLine:
      return CommandPrompt{"Select second line:", {}, true, false, false};
    case State::Polyline:
      return CommandPrompt{"Select polyline:", {}, true, false, false};
    case State::Done:
      break;
  }
  return std::nullopt;
}

StepOutcome FilletCommand::go_to(State state) {
  state_ = state;
  // Only Done completes the command; every other state, even a return to FirstObject, marks it
  // Running.
  status_ = state == State::Done ? CommandStatus::Completed : CommandStatus::Running;
  return StepOutcome::proceed();
}

StepOutcome FilletCommand::take_point(Point2D point, Document& doc) {
  const auto hit = geom::pick_fillet_entity(doc, point);
  switch (state_) {
    case State::FirstObject:
    case State::FirstLine:
      if (!hit) return missed_pick(command_name());
      // The pick point is kept with the entity because fillet_lines takes it alongside the second
      // pick point.
      first_ = *hit;
      first_pick_ = point;
      return go_to(State::SecondLine);
    case State::SecondLine:
      if (!hit) return missed_pick(command_name());
      // Picking the first line again is ignored, so the command keeps waiting for a different
      // second line.
      if (*hit == *first_) return StepOutcome::ignored();
      // If fillet_lines reports failure the state stays SecondLine, so another second pick can be
      // tried.
      if (!geom::fillet_lines(doc, *first_, *hit, radius_, first_pick_, point)) return StepOutcome::ignored();
      return go_to(State::Done);
    case State::Polyline:
      if (!hit) return missed_pick(command_name());
      // The command ends whether or not the polyline changed.
      geom::fillet_polyline(doc, *hit, radius_);
      return go_to(State::Done);
    case State::Radius:
    case State::Done:
      break;
  }
  return StepOutcome::ignored();
}

StepOutcome FilletCommand::handle_text(std::string_view text, Document& /*doc*/) {
  if (is_finished(status_)) return StepOutcome::ignored();
  const std::string word = keyword(text);
  const bool polyline = word == "P" || word == "POLYLINE";
  // At the first-line prompt only P or POLYLINE does anything; other words and numbers are ignored
  // there.
  if (state_ == State::FirstLine) return polyline ? go_to(State::Polyline) : StepOutcome::ignored();
  if (state_ != State::FirstObject) return StepOutcome::ignored();
  if (polyline) return go_to(State::Polyline);
  if (word == "R" || word == "RADIUS") return go_to(State::Radius);
  // Trim and mUltiple are accepted and change nothing.
  if (word == "T" || word == "TRIM" || word == "M" || word == "MULTIPLE") return go_to(State::FirstObject);
  // Any other word is read as a radius: "3.5" sets radius_ to 3.5 and skips the Radius step, going
  // straight to FirstLine. Non-numbers, infinities and NaN are ignored.
  const auto number = parse_real(word);
  if (!number || !std::isfinite(*number)) return StepOutcome::ignored();
  radius_ = *number;
  return go_to(State::FirstLine);
}

StepOutcome FilletCommand::handle_value(double value, Document& /*doc*/) {
  // Numeric values are read only at the Radius step; elsewhere a radius can only arrive as text
  // through handle_text.
  if (is_finished(status_) || state_ != State::Radius || !std::isfinite(value)) return StepOutcome::ignored();
  radius_ = value;
  return go_to(State::FirstLine);
}

}  // namespace cad::modify
