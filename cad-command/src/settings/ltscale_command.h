// LTSCALE: sets the drawing's linetype scale to a positive number.
#pragma once

#include "settings/prompted_command.h"

namespace cad::settings {

class LtscaleCommand final : public PromptedCommand {
 public:
  std::string command_name() const override { return "LTSCALE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  void on_start(const Document& doc) override;

 private:
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_value(double value, Document& doc) override;

  double current_ = 1.0;
};

}  // namespace cad::settings
