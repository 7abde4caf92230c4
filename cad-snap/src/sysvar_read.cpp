/*
 * Reads integer and real system variables leniently. A stored Int is preferred, and a finite Real
 * is converted; anything else yields no value.
 */
#include "sysvar_read.h"

#include <cmath>

namespace cad::snap_detail {

std::optional<std::int64_t> sysvar_integer(const SysvarTable& vars, std::string_view name) {
  if (auto i = vars.get_int(name)) return i;
  if (auto r = vars.get_real(name)) {
    // 2^63 itself does not fit; every smaller finite magnitude truncates safely.
    if (std::isfinite(*r) && std::fabs(*r) < 9.2233720368547758e18) return static_cast<std::int64_t>(*r);
  }
  return std::nullopt;
}

std::optional<double> sysvar_number(const SysvarTable& vars, std::string_view name) {
  if (auto i = vars.get_int(name)) return static_cast<double>(*i);
  if (auto r = vars.get_real(name)) {
    if (std::isfinite(*r)) return r;
  }
  return std::nullopt;
}

// Negative values are read through their unsigned bits, so -1 has every bit set. An unset or
// unreadable variable gives false.
bool sysvar_bit(const SysvarTable& vars, std::string_view name, unsigned bit) {
  const auto value = sysvar_integer(vars, name);
  return value && ((static_cast<std::uint64_t>(*value) >> bit) & 1u) != 0;
}

}  // namespace cad::snap_detail
