/*
 * Writes reals as the shortest text that reads back to the same double, with a positional form for
 * writers that must avoid exponents, and parses reals and 64-bit integers from strict ASCII text.
 * parse_real checks the grammar itself before handing the text to fast_float. The trimming and
 * case helpers work on ASCII only, whatever the locale.
 */
#include "cad/core/number_text.h"

#include <cmath>
#include <limits>

#include <fast_float/fast_float.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include "real_chars.h"

namespace cad {

char* format_real_chars(char* out, double value) {
  // Straight into the buffer: format_to_n's bounded iterator costs more
  // than the formatting itself.
  return fmt::format_to(out, FMT_COMPILE("{}"), value);
}

std::string format_real(double value) {
  char text[kRealCharsMax];
  return std::string(text, format_real_chars(text, value));
}

std::string format_real_fixed(double value) {
  // Infinities and NaN keep their shortest text.
  if (!std::isfinite(value)) return format_real(value);
  std::string shortest = format_real(value);
  if (shortest.find_first_of("eE") == std::string::npos) return shortest;
  // Re-render the same digits positionally: the exponent form's significant
  // digits are already the shortest round trip.
  const auto e = shortest.find_first_of("eE");
  std::string mantissa = shortest.substr(0, e);
  int exponent = std::stoi(shortest.substr(e + 1));
  bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  int point = 0;  // digits before the decimal point in the mantissa
  for (char c : mantissa) {
    if (c == '.') continue;
    digits.push_back(c);
  }
  const auto dot = mantissa.find('.');
  // Trace 1.5e-07: digits "15", one digit before the point, point 1 − 7 = −6, giving "0." plus six
  // zeros plus "15" = "0.00000015"; 1e+20 gives point 21, so "1" and twenty zeros.
  point = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot) + exponent;
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return negative ? "-" + out : out;
}

void append_real(std::string& out, double value) {
  char buffer[kRealCharsMax];
  out.append(buffer, format_real_chars(buffer, value));
}

void append_real_fixed(std::string& out, double value) {
  char buffer[kRealCharsMax];
  // The common case stays in the stack buffer; only exponent text takes the allocating path.
  const std::string_view shortest(buffer, static_cast<std::size_t>(format_real_chars(buffer, value) - buffer));
  if (shortest.find_first_of("eE") == std::string_view::npos) {
    out += shortest;
    return;
  }
  out += format_real_fixed(value);
}

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// optional sign, digits[.digits] or .digits, optional e[sign]digits
bool has_real_syntax(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < t.size() && is_digit(t[i])) ++i, ++int_digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i, ++frac_digits;
  }
  // At least one digit is needed, so "." and "-" fail while "1." and ".5" pass; spaces, inf and
  // nan are never accepted.
  if (int_digits + frac_digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < t.size() && is_digit(t[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == t.size();
}
}  // namespace

std::optional<double> parse_real(std::string_view text) {
  if (!has_real_syntax(text)) return std::nullopt;
  // fast_float takes no leading '+'
  std::string_view body = text[0] == '+' ? text.substr(1) : text;
  double value = 0.0;
  auto result = fast_float::from_chars(body.data(), body.data() + body.size(), value);
  if (result.ec != std::errc() || result.ptr != body.data() + body.size()) return std::nullopt;
  // An overflowing text such as 1e400 is refused whichever way fast_float reports it.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parse_int(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A bare sign or empty text is refused.
  if (i == text.size()) return std::nullopt;
  if (text.size() - i <= 18) {
    // Eighteen digits cannot overflow: the common case, without the checks.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
      if (!is_digit(text[i])) return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
  }
  // Accumulate as a negative number so INT64_MIN fits.
  std::int64_t value = 0;
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    const int d = text[i] - '0';
    // Checked before multiplying so value * 10 - d cannot pass INT64_MIN; with min + d never
    // positive, division toward zero makes the bound exact.
    if (value < (min + d) / 10) return std::nullopt;
    value = value * 10 - d;
  }
  if (!negative) {
    // "-9223372036854775808" ends here at INT64_MIN and is kept, but the same digits without a
    // minus cannot be negated and are refused.
    if (value == min) return std::nullopt;
    value = -value;
  }
  return value;
}

std::string_view trim(std::string_view text) {
  // Blanks are the six ASCII whitespace characters; all other bytes stay.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string to_upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && to_upper_ascii(a) == to_upper_ascii(b);
}

}  // namespace cad
