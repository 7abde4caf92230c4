// VPORT: picks a paper-space viewport (by a click inside it, or by its number
// or id) and sets its scale from an XP text, locks or unlocks it, or reports
// on it and on the viewports of its layout.
#pragma once

#include "settings/prompted_command.h"

namespace cad::view {

class VportCommand final : public settings::PromptedCommand {
 public:
  std::string command_name() const override { return "VPORT"; }
  std::optional<CommandPrompt> current_prompt() const override;

 private:
  enum class Stage { Viewport, Option, Scale, Lock };
  StepOutcome take_point(Point2D point, Document& doc) override;
  StepOutcome take_text(std::string_view text, Document& doc) override;
  StepOutcome take_option(std::string_view text, Document& doc);
  StepOutcome take_lock(std::string_view text, Document& doc);
  StepOutcome take_scale(std::string_view text, Document& doc);

  Stage stage_ = Stage::Viewport;
  EntityId viewport_;
};

// "{}={}XP": whole numbers as integers, others with four decimals.
std::string xp_text(double paper_units, double drawing_units);

}  // namespace cad::view
