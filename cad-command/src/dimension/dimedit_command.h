// DIMEDIT: an option (home, new text, rotate text, oblique, move text; home
// until another is typed), a dimension picked or preselected, then what the
// option asks for. Each edit is one rewrite of the dimension.
#pragma once

#include <vector>

#include "dimension/dimension_edit_command.h"

namespace cad::dimensions {

class DimEditCommand final : public DimensionEditCommand {
 public:
  std::string command_name() const override { return "DIMEDIT"; }
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;
  StepOutcome handle_value(double value, Document& doc) override;
  bool use_preselection(std::string_view text) override;

 private:
  enum class Option : std::uint8_t { Home, New, Rotate, Oblique, Move };
  enum class Step : std::uint8_t { Option, Select, Value };

  StepOutcome take_point(Point2D point, Document& doc) override;
  // After an option or a pick: home applies at once, the others ask on.
  StepOutcome dimension_chosen(Document& doc);
  StepOutcome apply_angle(double degrees, Document& doc);

  Option option_ = Option::Home;
  Step step_ = Step::Option;
  std::vector<EntityId> preselected_;
};

}  // namespace cad::dimensions
