// The one way reals are written and numbers are read anywhere in the engine:
// shortest round-trip formatting (fmt) and strict parsing (fast_float behind a
// syntax check, so "inf", "nan", hexadecimal and overflow are refused).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cad {

// Shortest text that reads back as the same double ("0.1", "1e+20", "2").
std::string format_real(double value);
// Like format_real, but never in exponent form ("100000000000000000000").
std::string format_real_fixed(double value);
// format_real's and format_real_fixed's texts appended to `out`, for
// writers that stream a large document into one buffer.
void append_real(std::string& out, double value);
void append_real_fixed(std::string& out, double value);

// A decimal real: optional sign, digits with an optional fraction, optional
// exponent. No surrounding blanks, no inf/nan/hex; overflow is refused.
std::optional<double> parse_real(std::string_view text);
// An optional '+' or '-' and one or more decimal digits that fit in 64 bits.
std::optional<std::int64_t> parse_int(std::string_view text);

std::string_view trim(std::string_view text);
std::string to_upper_ascii(std::string_view text);
std::string to_lower_ascii(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace cad
