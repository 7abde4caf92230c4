// The non-finite reals by name, for the guards that refuse them and the
// tests that feed them to every input.
#pragma once

#include <limits>

namespace cad {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace cad
