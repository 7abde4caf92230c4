// The dimensions measured between two points: DIMLINEAR (prompting in
// English), DIMALIGNED, DIMBASELINE and DIMCONTINUE.
#pragma once

#include "dimension/pick_dimension_command.h"

namespace cad::dimensions {

// Three picks: two extension line origins and the line location, styled from DIMSTYLE.
class DimLinearCommand final : public PickDimensionCommand {
 public:
  DimLinearCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

// Three picks, made as an aligned dimension tagged with an Aligned association.
class DimAlignedCommand final : public PickDimensionCommand {
 public:
  DimAlignedCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

// Two picks, base and second point; the dimension line sits a fixed distance below the second.
class DimBaselineCommand final : public PickDimensionCommand {
 public:
  DimBaselineCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

// Two picks, made as an aligned dimension with its text at the second.
class DimContinueCommand final : public PickDimensionCommand {
 public:
  DimContinueCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

}  // namespace cad::dimensions
