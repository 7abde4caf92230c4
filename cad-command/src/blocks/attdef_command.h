// ATTDEF: a tag, a prompt and a default value, typed in turn, make an
// attribute definition in model space.
#pragma once

#include "settings/prompted_command.h"

namespace cad::blocks {

class AttdefCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "ATTDEF"; }
  std::optional<CommandPrompt> current_prompt() const override;

 private:
  enum class Stage { Tag, Prompt, Default };
  StepOutcome take_text(std::string_view text, Document& doc) override;

  Stage stage_ = Stage::Tag;
  std::string tag_, prompt_;
};

}  // namespace cad::blocks
