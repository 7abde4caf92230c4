// The shortest round-trip text of a real written into a caller's buffer, for
// the core's writers that must not build a string per number. format_real
// and every other real writer of the core spell reals through this.
#pragma once

#include <cstddef>

namespace cad {

// The longest such text: a sign, 17 digits, a point and an exponent of
// "e-308"'s length.
inline constexpr std::size_t kRealCharsMax = 24;

// Writes the text of `value` at `out`, which has room for kRealCharsMax
// characters, and answers the end of what was written.
char* format_real_chars(char* out, double value);

}  // namespace cad
