// The dimensions about a centre: DIMANGULAR (the angle between two
// directions) and DIMARC (the length of an arc).
#pragma once

#include "dimension/pick_dimension_command.h"

namespace cad::dimensions {

class DimAngularCommand final : public PickDimensionCommand {
 public:
  DimAngularCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

class DimArcCommand final : public PickDimensionCommand {
 public:
  DimArcCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

}  // namespace cad::dimensions
