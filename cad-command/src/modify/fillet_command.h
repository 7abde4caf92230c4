// FILLET: two lines picked one after the other are joined by an arc of the
// current radius (or meet at a sharp corner at radius 0), or a polyline has
// every corner rounded. Prompts are English. A pick that finds nothing or a
// fillet that cannot be made keeps the command at its step, silently.
#pragma once

#include <cstdint>
#include <optional>

#include "modify/pick_command.h"

namespace cad::modify {

class FilletCommand final : public PickCommand {
 public:
  enum class State : std::uint8_t { FirstObject, Radius, FirstLine, SecondLine, Polyline, Done };

  std::string command_name() const override { return "FILLET"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return state_ != State::Radius; }
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

  State state() const { return state_; }
  double radius() const { return radius_; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;

 private:
  StepOutcome go_to(State state);

  CommandStatus status_ = CommandStatus::Active;
  State state_ = State::FirstObject;
  double radius_ = 0.5;
  std::optional<EntityId> first_;
  Point2D first_pick_;
};

}  // namespace cad::modify
