/*
 * Checks that large_text returns a string of exactly the asked size whose capacity leaves the
 * given extra room, so filling size + 4096 bytes keeps the same buffer, for sizes from zero to
 * five mebibytes.
 */
#include "shell/large_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::testing {
namespace {

TEST(LargeText, HasTheSizeAskedAndRoomToGrowWithoutMoving) {
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{5} << 20}) {
    std::string text = shell::large_text(size, 4096);
    EXPECT_EQ(text.size(), size);
    EXPECT_GE(text.capacity(), size + 4096);
    const char* storage = text.data();
    text.assign(size + 4096, 'x');
    EXPECT_EQ(text.data(), storage);
    EXPECT_EQ(text.find_first_not_of('x'), std::string::npos);
  }
}

}  // namespace
}  // namespace vantrel::testing
