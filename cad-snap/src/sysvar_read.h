// Reading the pointer settings from the system variables. A setting may have
// been written as an integer or a real (the page writes text, which the table
// stores by its form); text values and non-finite numbers count as not set,
// so no later arithmetic meets a NaN from a stored value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cad/core/sysvars.h"

namespace cad::snap_detail {

// An Int as it is, or a finite Real within range, truncated.
std::optional<std::int64_t> sysvar_integer(const SysvarTable& vars, std::string_view name);

// An Int or a finite Real, as a real.
std::optional<double> sysvar_number(const SysvarTable& vars, std::string_view name);

// Bit `bit` of the integer value; false when not set.
bool sysvar_bit(const SysvarTable& vars, std::string_view name, unsigned bit);

}  // namespace cad::snap_detail
