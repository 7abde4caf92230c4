// The dimensions of a circle's size: DIMRADIUS, DIMDIAMETER and the jogged
// radius DIMJOGGED, each from a centre and a point on the circle.
#pragma once

#include "dimension/pick_dimension_command.h"

namespace cad::dimensions {

class DimRadiusCommand final : public PickDimensionCommand {
 public:
  DimRadiusCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

class DimDiameterCommand final : public PickDimensionCommand {
 public:
  DimDiameterCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

class DimJoggedCommand final : public PickDimensionCommand {
 public:
  DimJoggedCommand();

 private:
  DimensionEntity build(std::span<const Point2D> picks, const Document& doc) const override;
};

}  // namespace cad::dimensions
