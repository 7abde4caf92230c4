/*
 * Tests Uuid: random_v4 text form, uniqueness and bit balance; parse across accepted and refused
 * text forms; and the all-zero nil value.
 */
#include "cad/core/uuid.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <unordered_set>

using cad::Uuid;

TEST(Uuid, RandomIdsAreVersion4InLowerCaseHyphenatedForm) {
  // The third group must begin with 4, the version, and the fourth with 8, 9, a or b, the variant.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::unordered_set<Uuid> seen;
  for (int i = 0; i < 1000; ++i) {
    const Uuid id = Uuid::random_v4();
    EXPECT_TRUE(std::regex_match(id.to_string(), form)) << id.to_string();
    // Any repeat among 1000 draws fails the test. Storing in an unordered_set needs
    // std::hash<Uuid>.
    EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id.to_string();
  }
}

// Every bit but the six fixed ones comes up about half the time: a stuck or
// badly mixed bit of the generator would show here (for a sound one, each
// count is 10000 draws of a fair coin, far inside the bounds).
TEST(Uuid, RandomIdsSetEachFreeBitAboutHalfTheTime) {
  constexpr int kDraws = 10000;
  int ones[128] = {};
  for (int i = 0; i < kDraws; ++i) {
    const Uuid id = Uuid::random_v4();
    // Bits count from the high end of each byte: bit 49 is byte 6 shifted right by 6.
    for (int bit = 0; bit < 128; ++bit) ones[bit] += (id.bytes()[bit / 8] >> (7 - bit % 8)) & 1;
  }
  // Version nibble 0100 (bits 48-51), variant 10 (bits 64-65).
  const std::map<int, int> fixed{{48, 0}, {49, 1}, {50, 0}, {51, 0}, {64, 1}, {65, 0}};
  for (int bit = 0; bit < 128; ++bit) {
    if (const auto it = fixed.find(bit); it != fixed.end()) {
      // A fixed bit must be set in every draw or in none.
      EXPECT_EQ(ones[bit], it->second * kDraws) << "bit " << bit;
    } else {
      // A free bit passes when set strictly between 4000 and 6000 times out of 10000.
      EXPECT_GT(ones[bit], kDraws * 4 / 10) << "bit " << bit;
      EXPECT_LT(ones[bit], kDraws * 6 / 10) << "bit " << bit;
    }
  }
}

TEST(Uuid, AcceptsEveryStandardTextForm) {
  const std::string canonical = "123e4567-e89b-42d3-a456-426614174000";
  for (const char* text : {"123e4567-e89b-42d3-a456-426614174000", "123E4567-E89B-42D3-A456-426614174000",
                           "123e4567e89b42d3a456426614174000", "{123e4567-e89b-42d3-a456-426614174000}",
                           "urn:uuid:123e4567-e89b-42d3-a456-426614174000",
                           "URN:UUID:123E4567-E89B-42D3-A456-426614174000"}) {
    const auto id = Uuid::parse(text);
    ASSERT_TRUE(id.has_value()) << text;
    // Every accepted form, whether upper case, unhyphenated, braced or prefixed with urn:uuid:,
    // gives the same lower-case hyphenated text.
    EXPECT_EQ(id->to_string(), canonical) << text;
  }
}

TEST(Uuid, RefusesMalformedText) {
  for (const char* text : {"", "not-a-uuid", "123e4567-e89b-42d3-a456-42661417400",
                           "123e4567-e89b-42d3-a456-4266141740000", "123e4567+e89b-42d3-a456-426614174000",
                           "{123e4567-e89b-42d3-a456-426614174000", "g23e4567e89b42d3a456426614174000",
                           " 123e4567-e89b-42d3-a456-426614174000"}) {
    // Refused here: empty text, one hex digit too few or too many, a wrong separator, an unclosed
    // brace, a non-hex digit, and a leading space.
    EXPECT_FALSE(Uuid::parse(text).has_value()) << text;
  }
}

TEST(Uuid, NilIdIsAllZero) {
  EXPECT_TRUE(Uuid{}.is_nil());
  EXPECT_EQ(Uuid{}.to_string(), "00000000-0000-0000-0000-000000000000");
}
