// PLAN: chooses the coordinate system of a plan view (the current one, the
// world system or one by name) and keeps it as its result. The drawing, the
// view and the camera stay as they are.
#pragma once

#include "cad/core/tables.h"
#include "settings/prompted_command.h"

namespace cad::view {

class PlanCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "PLAN"; }
  std::optional<CommandPrompt> current_prompt() const override;
  void on_start(const Document& doc) override { current_name_ = doc.tables().ucs.current; }
  const std::optional<Ucs>& result() const { return result_; }

 private:
  StepOutcome take_text(std::string_view text, Document& doc) override;

  std::string current_name_ = "World";  // shown in the prompt
  std::optional<Ucs> result_;
};

}  // namespace cad::view
