// CHAMFER: two lines picked one after the other are cut by a straight
// segment at two distances (or a distance and an angle), trimmed or not, or
// a polyline has every corner bevelled. Prompts are English. A pick that
// finds nothing or a chamfer that cannot be made keeps the command at its
// step, silently.
#pragma once

#include <cstdint>
#include <optional>

#include "modify/pick_command.h"

namespace cad::modify {

class ChamferCommand final : public PickCommand {
 public:
  enum class State : std::uint8_t {
    FirstLineWithSettings,
    FirstDistance,
    SecondDistance,
    Angle,
    FirstLine,
    SecondLine,
    Polyline,
    Done,
    Cancelled,
  };
  enum class Method : std::uint8_t { DistanceDistance, DistanceAngle };

  std::string command_name() const override { return "CHAMFER"; }
  CommandStatus command_status() const override;
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override {
    return state_ == State::FirstLineWithSettings || state_ == State::FirstLine || state_ == State::SecondLine || state_ == State::Polyline;
  }
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  void reset_command() override { state_ = State::Cancelled; }

  State state() const { return state_; }
  // The chamfer line of a finished chamfer of two lines.
  std::optional<EntityId> created() const { return created_; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;

 private:
  StepOutcome go_to(State state);
  // The second distance as the method gives it.
  double second_distance() const;

  State state_ = State::FirstLineWithSettings;
  bool took_input_ = false;
  double first_distance_ = 1.0;
  double second_distance_ = 1.0;
  double angle_degrees_ = 45.0;
  Method method_ = Method::DistanceDistance;
  bool no_trim_ = false;
  std::optional<EntityId> first_;
  std::optional<EntityId> created_;
};

}  // namespace cad::modify
