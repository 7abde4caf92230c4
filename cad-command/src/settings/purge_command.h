// PURGE: removes the layers, text styles and block definitions that nothing
// uses, and reports what went and what stayed because it is referenced.
#pragma once

#include "settings/prompted_command.h"

namespace cad::settings {

class PurgeCommand final : public PromptedCommand {
 public:
  std::string command_name() const override { return "PURGE"; }
  std::optional<CommandPrompt> current_prompt() const override;

 private:
  StepOutcome take_text(std::string_view text, Document& doc) override;
};

}  // namespace cad::settings
