// Multiline-text codes and the text they draw.
#include "cad/core/drawn_text.h"

#include <gtest/gtest.h>

namespace cad {
namespace {

TEST(DrawnText, CodesDrawAsWhatTheyMean) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {""}},
      {"plain", {"plain"}},
      {"Формат\\~А4", {"Формат\u00A0А4"}},
      {"one\\Ptwo\\Pthree", {"one", "two", "three"}},
      {"above\\Xbelow", {"above", "below"}},
      {"line\r\nnext\nlast", {"line", "next", "last"}},
      {"1\\S1/2;\"", {"11/2\""}},
      {"\\S+0.1^-0.2; and \\S3#4;", {"+0.1^-0.2 and 3#4"}},
      {"{\\fArial|b1|i0|c0|p34;主卧室}", {"主卧室"}},
      {"{\\H2x;big} {\\H0.5;small}", {"big small"}},
      {"{\\C1;red}{\\c255;blue}", {"redblue"}},
      {"\\A1;\\W0.8;\\T1.1;\\Q15;\\pxi-3,l3;text", {"text"}},
      {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", {"under over strike"}},
      {"\\\\ \\{ \\}", {"\\ { }"}},
      {"\\U+00B1 0.000", {"\u00B1 0.000"}},
      {"C:\\temp", {"C:\\temp"}},
      {"no semicolon \\H2", {"no semicolon \\H2"}},
      {"ends with \\", {"ends with \\"}},
  };
  for (const Case& c : cases) EXPECT_EQ(drawn_text_lines(c.text), c.lines) << c.text;
}

TEST(DrawnText, LinesJoinWithTheSeparator) {
  EXPECT_EQ(drawn_text("a\\Pb{\\C1;c}"), "a bc");
  EXPECT_EQ(drawn_text("a\\Pb", " / "), "a / b");
}

}  // namespace
}  // namespace cad
