// DIMORDINATE: a feature point and a leader end; the axis is typed ("X" or
// "Y") at the second prompt or follows the leader's larger offset.
#pragma once

#include "dimension/pick_dimension_command.h"

namespace cad::dimensions {

class DimOrdinateCommand final : public PickDimensionCommand {
 public:
  DimOrdinateCommand();
  std::optional<CommandPrompt> current_prompt() const override;
  StepOutcome handle_text(std::string_view text, Document& doc) override;

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;

  std::optional<dimension::Ordinate::Axis> typed_axis_;
};

}  // namespace cad::dimensions
