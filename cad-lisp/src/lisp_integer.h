// Integer arithmetic that stays defined at the 64-bit limits: a result that
// does not fit is held to the nearest limit instead of wrapping (or being
// undefined), and a float turns into an integer the same way, NaN giving 0.
// Integer-only arithmetic never passes through doubles, so integers above
// 2^53 keep every digit.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace cad::lisp {

inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();

inline std::int64_t held_add(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? kIntMax : kIntMin;
}

inline std::int64_t held_sub(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? kIntMax : kIntMin;
}

inline std::int64_t held_mul(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) != (b < 0) ? kIntMin : kIntMax;
}

inline std::int64_t held_neg(std::int64_t a) { return a == kIntMin ? kIntMax : -a; }
inline std::int64_t held_abs(std::int64_t a) { return a < 0 ? held_neg(a) : a; }

// Truncating quotient; b is not 0.
inline std::int64_t held_div(std::int64_t a, std::int64_t b) { return a == kIntMin && b == -1 ? kIntMax : a / b; }
// Remainder with the sign of a; b is not 0.
inline std::int64_t int_rem(std::int64_t a, std::int64_t b) { return b == -1 ? 0 : a % b; }

// base to a non-negative power, by squaring.
inline std::int64_t held_pow(std::int64_t base, std::int64_t exponent) {
  const bool negative = base < 0 && (exponent & 1) != 0;
  const std::int64_t limit = negative ? kIntMin : kIntMax;
  std::int64_t result = 1;
  std::int64_t square = base;
  for (;;) {
    if ((exponent & 1) != 0 && __builtin_mul_overflow(result, square, &result)) return limit;
    exponent >>= 1;
    if (exponent == 0) return result;
    if (__builtin_mul_overflow(square, square, &square)) return limit;
  }
}

// Truncation toward zero, held to the range; NaN gives 0.
inline std::int64_t held_trunc(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return kIntMax;
  if (value < -kLimit) return kIntMin;
  return static_cast<std::int64_t>(value);
}

}  // namespace cad::lisp
