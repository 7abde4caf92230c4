// FIELD: a field code chosen by a word, previewed with its present value,
// then placed as a text holding the code and that value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cad/command/interactive_command.h"

namespace cad::annotate {

// What a field code reads as now: the date and time from the clock, the
// file name from the drawing ("Untitled" when it has none).
std::string field_preview(std::string_view code, const std::optional<std::string>& filename, const Clock& clock);

class FieldCommand final : public InteractiveCommand {
 public:
  std::string command_name() const override { return "FIELD"; }
  CommandStatus command_status() const override { return static_cast<CommandStatus>(status_); }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_input(const CommandInput& input, Document& doc) override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  void reset_command() override { status_ = 4; }
  std::optional<EntityId> last_point() const override { return created_; }
  void use_environment(const CommandEnvironment& environment) override { environment_ = environment; }

 private:
  CommandEnvironment environment_;
  bool chosen_ = false;
  std::string code_;
  std::string preview_;
  std::optional<EntityId> created_;
  std::uint8_t status_ = 1;
};

}  // namespace cad::annotate
