// The value a dimension shows: its stored measurement, or, where that is 0,
// the value worked out from its geometry, with the sign of its kind ("R",
// "⌀", "⌒", "°"). Every renderer, plot, LIST and the DXF geometry block take the
// text from here, so a dimension reads the same wherever it is shown.
#pragma once

#include <string>

#include "cad/core/entities.h"
#include "cad/core/sysvars.h"

namespace cad::geom {

struct DimensionValue {
  double value = 0.0;  // in drawing units; degrees for an angle
  std::string prefix;  // "R" for radii, "⌀" for diameters, "⌒" for arc lengths
  std::string suffix;  // "°" for angles
};

// Decimals when DIMDEC is missing or negative; the most a dimension shows.
inline constexpr int kDefaultDimensionDecimals = 2;
inline constexpr int kMostDimensionDecimals = 8;

DimensionValue dimension_value(const DimensionEntity& dim);

// DIMDEC, or 2 when it is missing or negative, held to 0-8.
int dimension_decimals(const SysvarTable& sysvars);

// The text a dimension shows: its text override unless that is empty or
// "<>", else the value with `decimals` decimals between its sign's prefix
// and suffix.
std::string dimension_text(const DimensionEntity& dim, int decimals);

}  // namespace cad::geom
