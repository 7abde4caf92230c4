// BREAK: an entity picked (the click is its first point), then either one
// break point, or "F" and two points whose part between goes; "@" breaks at
// the first point alone. A break that cannot be made is ignored and the
// command waits; a right click or a cancel cancels.
#pragma once

#include <cstdint>
#include <optional>

#include "modify/pick_command.h"

namespace cad::modify {

class BreakCommand final : public PickCommand {
 public:
  enum class State : std::uint8_t { Select = 0, BreakPoint = 1, FirstPoint = 2, SecondPoint = 3, Done = 4, Cancelled = 5 };

  std::string command_name() const override { return "BREAK"; }
  CommandStatus command_status() const override;
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return state_ == State::Select; }
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { state_ = State::Cancelled; }

  State state() const { return state_; }

 protected:
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_right_click(Document& doc) override;

 private:
  StepOutcome break_entity(Point2D first, std::optional<Point2D> second, Document& doc);

  State state_ = State::Select;
  bool took_input_ = false;
  std::optional<EntityId> entity_;
  std::optional<Point2D> first_, second_;
};

}  // namespace cad::modify
