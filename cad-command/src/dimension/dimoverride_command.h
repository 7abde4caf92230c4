// DIMOVERRIDE: a dimension picked, then VAR=value pairs stored among its
// overrides, or "C" to clear them all.
#pragma once

#include "dimension/dimension_edit_command.h"

namespace cad::dimensions {

class DimOverrideCommand final : public DimensionEditCommand {
 public:
  std::string command_name() const override { return "DIMOVERRIDE"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;

 private:
  StepOutcome take_point(Point2D point, Document& doc) override;
};

}  // namespace cad::dimensions
