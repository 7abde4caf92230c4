// ARRAY: one source entity, the array type, then the parameters typed as one
// comma-separated line. The preselection's first id is the source; POLAR
// typed after the name chooses the polar type ahead.
#pragma once

#include <cstdint>
#include <optional>

#include "cad/command/interactive_command.h"

namespace cad::modify {

class ArrayCommand final : public InteractiveCommand {
 public:
  enum class State : std::uint8_t { SelectSource = 0, Type = 1, Parameters = 2, Done = 3, Refused = 4 };
  enum class Type : std::uint8_t { Rectangular = 0, Polar = 1 };

  std::string command_name() const override { return "ARRAY"; }
  CommandStatus command_status() const override { return status_; }
  std::optional<CommandPrompt> current_prompt() const override;
  bool picks_objects() const override { return state_ == State::SelectSource; }
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  bool use_preselection(std::string_view text) override;
  void reset_command() override { status_ = CommandStatus::Cancelled; }

  State state() const { return state_; }

 private:
  StepOutcome take_parameters(std::string_view text, Document& doc);
  void after_source();

  std::optional<EntityId> source_;
  std::optional<Type> type_;
  State state_ = State::SelectSource;
  CommandStatus status_ = CommandStatus::Active;
};

}  // namespace cad::modify
