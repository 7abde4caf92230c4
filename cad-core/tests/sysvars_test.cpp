/*
 * Tests SysvarTable: the default set and its sorted name list, case-insensitive names, and typed
 * reads that return nothing when the stored type differs. set_from_text picks int, real or text
 * from the text written, except for the text variables, which keep any value as text. get_as_text
 * renders an integer stored in a text variable as its digits.
 */
#include "cad/core/sysvars.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cad;

TEST(Sysvars, DefaultTableHoldsSixtyNineNamesSorted) {
  // names() is sorted, while defaults() keeps its own order, starting at FILLMODE and ending at
  // ANNOALLVISIBLE, which sorts first.
  const auto names = SysvarTable::with_defaults().names();
  ASSERT_EQ(names.size(), SysvarTable::defaults().size());
  EXPECT_EQ(names.size(), 69u);
  EXPECT_EQ(names.front(), "ANNOALLVISIBLE");
  EXPECT_EQ(names.back(), "UNDOCTL");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(SysvarTable::defaults().front().first, "FILLMODE");
  EXPECT_EQ(SysvarTable::defaults().back().first, "ANNOALLVISIBLE");
}

TEST(Sysvars, NamesAreCaseInsensitiveAndReadsAreTyped) {
  auto vars = SysvarTable::with_defaults();
  EXPECT_EQ(vars.get_int("osmode"), 39);
  // OSMODE holds an int, so a real read gives nothing rather than a conversion.
  EXPECT_EQ(vars.get_real("OSMODE"), std::nullopt);
  EXPECT_EQ(vars.get_real("polarang"), 90.0);
  EXPECT_EQ(vars.get_text("Clayer"), "0");
  // CELWEIGHT is not among the defaults, so get finds nothing.
  EXPECT_EQ(vars.get("CELWEIGHT"), std::nullopt);
}

TEST(Sysvars, WrittenTextDecidesTheType) {
  auto vars = SysvarTable::with_defaults();
  // "2" stores an int, "2.0" a real and "" text; "99999999999999999999" does not fit in 64 bits
  // and becomes the real 1e20, while "inf", which parse_real refuses, stays text.
  vars.set_from_text("ltscale", "2");
  EXPECT_EQ(vars.get_int("LTSCALE"), 2);
  EXPECT_EQ(vars.get_real("LTSCALE"), std::nullopt);
  vars.set_from_text("LTSCALE", "2.0");
  EXPECT_EQ(vars.get_real("LTSCALE"), 2.0);
  vars.set_from_text("OSMODE", "1.5");
  EXPECT_EQ(vars.get_int("OSMODE"), std::nullopt);
  vars.set_from_text("NEWVAR", "");
  EXPECT_EQ(vars.get_text("NEWVAR"), "");
  vars.set_from_text("BIG", "99999999999999999999");  // beyond 64 bits: a real
  EXPECT_EQ(vars.get_real("BIG"), 1e20);
  vars.set_from_text("WORD", "inf");
  EXPECT_EQ(vars.get_text("WORD"), "inf");
}

TEST(Sysvars, TextVariablesKeepNumberLikeTextAsText) {
  auto vars = SysvarTable::with_defaults();
  for (const char* name : {"CLAYER", "cecolor", "CELTYPE", "TEXTSTYLE", "DIMSTYLE", "CTAB", "CANNOSCALE",
                           "DIMCLRD", "DIMCLRE", "DIMCLRT"}) {
    // Every text, including ones that parse as numbers, must read back unchanged as text.
    for (const char* text : {"2", "-7", "1.5", "1e3", ""}) {
      vars.set_from_text(name, text);
      EXPECT_EQ(vars.get_text(name), text) << name << " = " << text;
    }
  }
  // Numeric variables and names outside the table still take the type of the text.
  vars.set_from_text("PDMODE", "3");
  EXPECT_EQ(vars.get_int("PDMODE"), 3);
  vars.set_from_text("CELWEIGHT", "35");
  EXPECT_EQ(vars.get_int("CELWEIGHT"), 35);
}

TEST(Sysvars, AnIntegerInATextVariableReadsAsItsDigits) {
  auto vars = SysvarTable::with_defaults();
  vars.set_int("CLAYER", 2);
  EXPECT_EQ(vars.get_as_text("CLAYER"), "2");
  EXPECT_EQ(vars.get_as_text("CTAB"), "Model");
  // A real stored in a text variable gives no text here, and neither does an unknown name.
  vars.set_real("CECOLOR", 1.5);
  EXPECT_EQ(vars.get_as_text("CECOLOR"), std::nullopt);
  EXPECT_EQ(vars.get_as_text("NOSUCHVAR"), std::nullopt);
}
