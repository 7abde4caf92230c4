// The guard every layer puts before its numbers from the page: a NaN or an
// infinity in a colour, a size or a coordinate draws nothing.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace cad::webgl {

inline bool all_finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace cad::webgl
