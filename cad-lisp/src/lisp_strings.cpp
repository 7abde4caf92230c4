// The text and conversion primitives. Lengths and offsets count bytes of the
// UTF-8 form; a cut that would split a character gives the empty text
// rather than broken UTF-8.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "cad/core/number_text.h"
#include "lisp_integer.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// An ANGTOS precision above this is refused (the text would be huge).
constexpr std::int64_t kMaxPrecision = 65535;

// Fixed-point text with exactly `precision` decimals. The C library's
// printf is exact at any precision (fmt 9 drops digits past about 770, and
// the WebAssembly C++ library has no floating-point to_chars).
std::string fixed(double value, int precision) {
  std::string out(static_cast<std::size_t>(precision) + 330, '\0');  // 309 integer digits, sign, point, nul
  const int n = std::snprintf(out.data(), out.size(), "%.*f", precision, value);
  out.resize(n > 0 ? std::min(static_cast<std::size_t>(n), out.size() - 1) : 0);
  return out;
}

LispValue string_length(LispInterpreter&, LispArgs args) {
  expect_count(args, 1);
  return LispValue::integer(static_cast<std::int64_t>(expect_string(args[0]).size()));
}

LispValue substring(LispInterpreter& in, LispArgs args) {
  expect_between(args, 2, 3);
  const std::string_view text = expect_string(args[0]);
  const std::int64_t start = expect_integer(args[1]);
  const std::int64_t length = args.size() == 3 ? expect_integer(args[2]) : kIntMax;
  const auto size = static_cast<std::int64_t>(text.size());
  if (start < 0 || length < 0 || start >= size) return in.heap().string("");
  const std::int64_t end = length < size - start ? start + length : size;
  const auto from = static_cast<std::size_t>(start), to = static_cast<std::size_t>(end);
  if (!at_char_boundary(text, from) || !at_char_boundary(text, to)) return in.heap().string("");
  return in.heap().string(text.substr(from, to - from));
}

LispValue concatenate(LispInterpreter& in, LispArgs args) {
  // Sized first: a doubling text must fail before it is built.
  std::size_t size = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Checked as it grows, so the sum cannot wrap on a 32-bit target.
    size += expect_string(args[i]).size();
    in.heap().arena().require_room(size);
  }
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < args.size(); ++i) out += args[i].as_str();
  return in.heap().string(out);
}

LispValue change_case(LispInterpreter& in, LispArgs args) {
  expect_between(args, 1, 2);
  const std::string_view text = expect_string(args[0]);
  const bool lower = args.size() == 2 && args[1].kind() == LispKind::Int && args[1].as_int() == 0;
  return in.heap().string(lower ? to_lower_ascii(text) : to_upper_ascii(text));
}

LispValue string_find(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  const std::string_view needle = expect_string(args[0]), haystack = expect_string(args[1]);
  return find_text(in, haystack, needle) != std::string_view::npos ? LispValue::integer(1) : LispValue();
}

LispValue to_integer(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  return LispValue::integer(parse_int(expect_read_string(in, args[0])).value_or(0));
}

LispValue to_real(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  return LispValue::real(parse_real(expect_read_string(in, args[0])).value_or(0.0));
}

LispValue integer_text(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  if (args[0].kind() != LispKind::Int) throw LispError::type("integer", args[0]);
  return in.heap().string(fmt::format("{}", args[0].as_int()));
}

LispValue real_text(LispInterpreter& in, LispArgs args) {
  expect_between(args, 1, 3);
  const LispValue v = expect_number(args[0]);
  return in.heap().string(v.kind() == LispKind::Int ? fmt::format("{}", v.as_int()) : format_real_fixed(v.as_float()));
}

// Mode 4: "N" or "S" by the unreduced degrees, then the angle from that
// meridian (0 to 180 degrees) and the side it lies on.
std::string surveyor(double degrees, int precision) {
  const bool south = degrees >= 90 && degrees < 270;
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360.0;
  double bearing;
  bool east;
  if (south) {
    east = turn <= 180;
    bearing = east ? 180 - turn : turn - 180;
  } else {
    east = turn <= 180;
    bearing = east ? turn : 360 - turn;
  }
  return fmt::format("{} {} {}", south ? "S" : "N", fixed(bearing, precision), east ? "E" : "W");
}

LispValue angle_text(LispInterpreter& in, LispArgs args) {
  expect_between(args, 1, 3);
  const double radians = expect_number(args[0]).as_number();
  const std::int64_t mode = args.size() > 1 ? expect_integer(args[1]) : 0;
  const std::int64_t precision = args.size() > 2 ? expect_integer(args[2]) : 4;
  if (mode < 0 || mode > 4) throw LispError::eval(fmt::format("ANGTOS: invalid mode {}", mode));
  if (precision < 0 || precision > kMaxPrecision)
    throw LispError::eval(fmt::format("ANGTOS: unsupported precision {}", precision));
  const int digits = static_cast<int>(precision);
  const double degrees = radians * 180.0 / std::numbers::pi;
  switch (mode) {
    case 0:
      return in.heap().string(fixed(degrees, digits));
    case 1:
      return in.heap().string(fixed(degrees, digits) + "°");
    case 2:
      return in.heap().string(fixed(radians * 200.0 / std::numbers::pi, digits) + "g");
    case 3:
      return in.heap().string(fixed(radians, digits) + "r");
    default:
      return in.heap().string(surveyor(degrees, digits));
  }
}

LispValue distance_of(LispInterpreter& in, LispArgs args) {
  expect_between(args, 1, 2);
  const auto v = parse_real(trim(expect_read_string(in, args[0])));
  return v ? LispValue::real(*v) : LispValue();
}

LispValue type_of(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  return in.heap().symbol(type_name(args[0]));
}

constexpr LispBuiltin kStrings[] = {
    {"STRLEN", string_length}, {"SUBSTR", substring},  {"STRCAT", concatenate}, {"STRCASE", change_case},
    {"STRFIND", string_find},  {"ATOI", to_integer},   {"ATOF", to_real},       {"ITOA", integer_text},
    {"RTOS", real_text},       {"ANGTOS", angle_text}, {"DISTOF", distance_of}, {"TYPE", type_of},
};

}  // namespace

std::size_t find_text(LispInterpreter& in, std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  in.charge(0, text.size() - from + needle.size());
  if (needle.empty()) return from;
  // The C library's memmem is linear (the two-way search), here and in the
  // WebAssembly build.
  const void* found = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return found == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

std::span<const LispBuiltin> string_primitives() { return kStrings; }

}  // namespace cad::lisp
