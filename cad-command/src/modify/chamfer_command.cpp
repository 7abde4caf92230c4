/*
 * Runs CHAMFER as a state machine that starts at FirstLineWithSettings, where typed keywords
 * change the method or trim flag, or lead into distance entry or polyline mode. Typed values pass
 * through FirstDistance, then SecondDistance or Angle, and end at FirstLine. Two line picks then
 * make the chamfer, while Polyline takes a single pick. go_to is how steps advance; it also marks
 * input as taken, which makes command_status report Running instead of Active. The second distance
 * is worked out from the method when the chamfer is made.
 */
#include "modify/chamfer_command.h"

#include <fmt/format.h>

#include <cmath>

#include "cad/core/number_text.h"
#include "cad/geom/chamfer.h"
#include "cad/geom/pick.h"
#include "cad/geom/angles.h"
#include "missed_pick.h"

namespace cad::modify {
namespace {

using geom::kRadiansPerDegree;

CommandPrompt point_or_keyword(std::string message) { return {std::move(message), {}, true, true, false}; }
CommandPrompt number_only(std::string message) { return {std::move(message), {}, false, false, true}; }

}  // namespace

CommandStatus ChamferCommand::command_status() const {
  switch (state_) {
    case State::Done: return CommandStatus::Completed;
    case State::Cancelled: return CommandStatus::Cancelled;
    default: return took_input_ ? CommandStatus::Running : CommandStatus::Active;
  }
}

std::optional<CommandPrompt> ChamferCommand::current_prompt() const {
  switch (state_) {
    case State::FirstLineWithSettings: {
      // Both layouts use three decimals, so the defaults show as D1=1.000 D2=1.000.
      const std::string settings = method_ == Method::DistanceAngle
                                       ? fmt::format("D1={:.3f} Angle={:.3f}", first_distance_, angle_degrees_)
                                       : fmt::format("D1={:.3f} D2={:.3f}", first_distance_, second_distance_);
      return point_or_keyword("Select first line or [Polyline/Distance/Angle/Trim/mMethod] <" + settings + ">: ");
    }
    case State::FirstDistance: return number_only("Specify first chamfer distance:");
    case State::SecondDistance: return number_only("Specify second chamfer distance:");
    case State::Angle: return number_only("Specify chamfer angle (degrees):");
    // Takes P as well, so distances typed first can bevel a polyline.
    case State::FirstLine: return point_or_keyword("Select first line:");
    case State::SecondLine: return CommandPrompt::point_only("Select second line:");
    case State::Polyline: return CommandPrompt::point_only("Select polyline:");
    case State::Done: return CommandPrompt{"Chamfer complete.", {}, false, false, false};
    case State::Cancelled: break;
  }
  return std::nullopt;
}

StepOutcome ChamferCommand::go_to(State state) {
  state_ = state;
  took_input_ = true;
  return StepOutcome::proceed();
}

// In DistanceAngle the second distance is first_distance_ times the tangent of the angle. The
// defaults 1.0 and 45 degrees give about 1.0, and 2.0 with 30 degrees gives about 1.155.
double ChamferCommand::second_distance() const {
  return method_ == Method::DistanceAngle ? first_distance_ * std::tan(angle_degrees_ * kRadiansPerDegree)
                                          : second_distance_;
}

StepOutcome ChamferCommand::take_point(Point2D point, Document& doc) {
  // The pick is made before the state is checked, so it also runs in states that then ignore it.
  const auto hit = geom::pick_chamfer_entity(doc, point);
  switch (state_) {
    case State::FirstLineWithSettings:
    case State::FirstLine:
      if (!hit) return missed_pick(command_name());
      // Both first-line states lead straight to SecondLine.
      first_ = *hit;
      return go_to(State::SecondLine);
    case State::SecondLine: {
      if (!hit) return missed_pick(command_name());
      // Picking the first line again is ignored, and the command stays at SecondLine.
      if (*hit == *first_) return StepOutcome::ignored();
      const geom::ChamferOutcome outcome =
          geom::chamfer_lines(doc, *first_, *hit, first_distance_, second_distance(), no_trim_);
      // A chamfer that cannot be made waits for another second line.
      if (outcome.error) return StepOutcome::proceed();
      // created_ keeps the first id the chamfer returned; created() reports it.
      created_ = outcome.ids.front();
      // go_to's proceed result is dropped, and the step reports the created entity instead.
      go_to(State::Done);
      return StepOutcome::created(*created_);
    }
    case State::Polyline: {
      const EntityRecord* picked = hit ? doc.get_entity(*hit) : nullptr;
      // A miss or a pick that is not a polyline is ignored, and the command stays at Polyline.
      if (!picked || !entity_is<Polyline>(*picked)) return StepOutcome::ignored();
      // The distances apply whatever the method.
      geom::chamfer_polyline(doc, *hit, first_distance_, second_distance_);
      return go_to(State::Done);
    }
    default:
      break;
  }
  return StepOutcome::ignored();
}

StepOutcome ChamferCommand::handle_text(std::string_view text, Document& /*doc*/) {
  // Once the command is Done or Cancelled, typed text changes no setting.
  if (is_finished(command_status())) return StepOutcome::ignored();
  const std::string word = keyword(text);
  const bool polyline = word == "P" || word == "POLYLINE";
  // At FirstLine only P or POLYLINE is taken, so distances typed earlier stay set.
  if (state_ == State::FirstLine) return polyline ? go_to(State::Polyline) : StepOutcome::ignored();
  if (state_ != State::FirstLineWithSettings) return StepOutcome::ignored();
  if (polyline) return go_to(State::Polyline);
  // D and A both set the method and go to FirstDistance. The method then decides whether
  // SecondDistance or Angle comes next.
  if (word == "D" || word == "DISTANCE") {
    method_ = Method::DistanceDistance;
    return go_to(State::FirstDistance);
  }
  if (word == "A" || word == "ANGLE") {
    method_ = Method::DistanceAngle;
    return go_to(State::FirstDistance);
  }
  // T toggles no_trim_ and M toggles the method. Both end at FirstLineWithSettings, marking input
  // as taken.
  if (word == "T" || word == "TRIM") no_trim_ = !no_trim_;
  if (word == "M" || word == "METHOD")
    method_ = method_ == Method::DistanceAngle ? Method::DistanceDistance : Method::DistanceAngle;
  // Any other text is accepted and changes nothing.
  return go_to(State::FirstLineWithSettings);
}

StepOutcome ChamferCommand::handle_value(double value, Document& /*doc*/) {
  // NaN and infinities are refused; any finite value, zero and negative included, is stored as
  // typed.
  if (!std::isfinite(value)) return StepOutcome::ignored();
  switch (state_) {
    case State::FirstDistance:
      first_distance_ = value;
      return go_to(method_ == Method::DistanceAngle ? State::Angle : State::SecondDistance);
    case State::SecondDistance:
      second_distance_ = value;
      return go_to(State::FirstLine);
    case State::Angle:
      angle_degrees_ = value;
      return go_to(State::FirstLine);
    default:
      return StepOutcome::ignored();
  }
}

}  // namespace cad::modify
