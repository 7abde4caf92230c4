/*
 * Tests the text form of numbers. format_real must give the shortest text that parses back to the
 * same double, and format_real_fixed must write it without an exponent. parse_real accepts only a
 * plain decimal with an optional sign, point and exponent. parse_int accepts only decimal integers
 * that fit in a signed 64-bit value.
 */
#include "cad/core/number_text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cad;

TEST(NumberText, FormatsShortestRoundTrip) {
  EXPECT_EQ(format_real(0.1), "0.1");
  EXPECT_EQ(format_real(2.0), "2");
  EXPECT_EQ(format_real(-1.5), "-1.5");
  EXPECT_EQ(format_real_fixed(1e20), "100000000000000000000");
  EXPECT_EQ(format_real_fixed(1.5e-7), "0.00000015");
  EXPECT_EQ(format_real_fixed(-1.25e3), "-1250");
  // Each value, down to the smallest subnormal 5e-324, must come back bit for bit through both
  // formats.
  for (double v : {0.1 + 0.2, 1.0 / 3.0, 123456.789e10, 5e-324}) {
    EXPECT_EQ(*parse_real(format_real(v)), v);
    EXPECT_EQ(*parse_real(format_real_fixed(v)), v);
  }
}

TEST(NumberText, ParsesRealsStrictly) {
  struct Case { const char* text; std::optional<double> value; };
  const Case cases[] = {
      {"1", 1.0},      {"-2.5", -2.5}, {"+3", 3.0},     {".5", 0.5},     {"5.", 5.0},
      {"1e3", 1000.0}, {"1E-2", 0.01}, {"", {}},        {"inf", {}},     {"nan", {}},
      {"0x10", {}},    {"1e400", {}},  {" 1", {}},      {"1 ", {}},      {"1,5", {}},
      {"e5", {}},      {"1e", {}},     {"--1", {}},     {".", {}},       {"Infinity", {}},
  };
  // An empty expected value means refusal: surrounding spaces, hex, inf and nan words, a lone dot,
  // a doubled sign, a bare or dangling exponent, and 1e400, which overflows a double.
  for (const auto& c : cases) EXPECT_EQ(parse_real(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, ParsesIntegersWithin64Bits) {
  EXPECT_EQ(parse_int("42"), 42);
  EXPECT_EQ(parse_int("+7"), 7);
  EXPECT_EQ(parse_int("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(parse_int("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  // One past the 64-bit maximum is refused, not wrapped or clamped.
  EXPECT_EQ(parse_int("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parse_int("1.0"), std::nullopt);
  EXPECT_EQ(parse_int("-"), std::nullopt);
  EXPECT_EQ(parse_int(""), std::nullopt);
}
