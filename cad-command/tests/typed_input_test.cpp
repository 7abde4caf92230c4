/*
 * Checks the typed-input helpers: trimming Unicode white space, splitting a command line into
 * words, reading numbers with D and S prefixes, reading points in absolute, relative, polar and
 * distance-only forms, and telling a point form from a keyword or bare number. The number and
 * point tests are tables, each row checked under SCOPED_TRACE so a failure names its text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cad/command/typed_input.h"

using namespace cad;

TEST(TypedInput, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trim_unicode("\u3000 10,5\t\u00a0"), "10,5");
  EXPECT_EQ(trim_unicode("\u3000"), "");
  EXPECT_EQ(trim_unicode("直径"), "直径");  // multibyte text that is not white space stays whole
}

TEST(TypedInput, SplitsTheFirstWord) {
  const FirstWord plain = split_first_word("LINE");
  EXPECT_EQ(plain.word, "LINE");
  EXPECT_FALSE(plain.rest.has_value());

  const FirstWord with_args = split_first_word("line\u30000,0 ");
  EXPECT_EQ(with_args.word, "line");
  ASSERT_TRUE(with_args.rest.has_value());
  EXPECT_EQ(*with_args.rest, "0,0");

  // A leading blank ends the name before it starts.
  const FirstWord leading = split_first_word(" LINE");
  EXPECT_EQ(leading.word, "");
  EXPECT_EQ(*leading.rest, "LINE");

  // Ideographic and ASCII spaces both separate words and empty runs are dropped, giving CIRCLE, 5,
  // 5, x and 2.
  EXPECT_EQ(split_words("  CIRCLE 5\u3000 5 x 2 ").size(), 5u);
}

TEST(TypedInput, ReadsNumbersWithTheirPrefixes) {
  struct Case {
    const char* text;
    std::optional<TypedNumber::Kind> kind;
    double value;
    const char* scale_text;
  };
  // An empty kind means the text must be refused: "D" has no number, and "inf" and "5,0" are not
  // accepted as a number. The S form keeps its value and upper-cases its text, so "s3" gives "S3".
  const Case cases[] = {
      {"10", TypedNumber::Kind::Value, 10, ""},
      {"-2.5e1", TypedNumber::Kind::Value, -25, ""},
      {"D10", TypedNumber::Kind::Halved, 5, ""},
      {"d 7", TypedNumber::Kind::Halved, 3.5, ""},
      {"S2.5", TypedNumber::Kind::ScaleText, 2.5, "S2.5"},
      {"s3", TypedNumber::Kind::ScaleText, 3, "S3"},
      {"D", std::nullopt, 0, ""},
      {"abc", std::nullopt, 0, ""},
      {"inf", std::nullopt, 0, ""},
      {"5,0", std::nullopt, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto n = parse_typed_number(c.text);
    // Comparing the presence of a result first stops the case before a refused parse is
    // dereferenced.
    ASSERT_EQ(n.has_value(), c.kind.has_value());
    if (!n) continue;
    EXPECT_EQ(n->kind, *c.kind);
    EXPECT_DOUBLE_EQ(n->value, c.value);
    if (n->kind == TypedNumber::Kind::ScaleText) {
      EXPECT_EQ(n->text, c.scale_text);
    }
  }
}

TEST(TypedInput, ReadsPointsInEveryForm) {
  const Point2D last{10, 10};
  const Point2D cursor{10, 20};
  struct Case {
    const char* text;
    std::optional<Point2D> last;
    std::optional<Point2D> cursor;
    std::optional<Point2D> expected;
  };
  // Worked cases: "@5,0" from last (10,10) gives (15,10); "@2<90" goes 2 at 90 degrees to (10,12);
  // "5" with the cursor at (10,20) goes 5 toward it, to (10,15). The "@" forms need a last point,
  // so "@3,4" without one is refused.
  const Case cases[] = {
      {"3,4", std::nullopt, std::nullopt, Point2D{3, 4}},
      {" 3 , -4 ", std::nullopt, std::nullopt, Point2D{3, -4}},
      {"@5,0", last, std::nullopt, Point2D{15, 10}},
      {"@2<90", last, std::nullopt, Point2D{10, 12}},
      {"5", last, cursor, Point2D{10, 15}},             // towards the cursor
      {"5", last, last, Point2D{15, 10}},               // cursor on the last point: along +x
      {"7", std::nullopt, cursor, Point2D{7, 0}},       // no last point: from the origin along +x
      {"@3,4", std::nullopt, std::nullopt, std::nullopt},
      {"1,2,3,4", std::nullopt, std::nullopt, std::nullopt},
      {"abc", last, cursor, std::nullopt},
      {"@5<x", last, cursor, std::nullopt},
      {",", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = parse_typed_point(c.text, c.last, c.cursor);
    ASSERT_EQ(p.has_value(), c.expected.has_value());
    if (!p) continue;
    // A tolerance rather than exact equality because the polar form goes through cos and sin, and
    // cos 90 degrees is not exactly zero.
    EXPECT_NEAR(p->x, c.expected->x, 1e-12);
    EXPECT_NEAR(p->y, c.expected->y, 1e-12);
  }
}

TEST(TypedInput, TellsAPointsFormFromAKeywordOrANumber) {
  // Only a two-number pair or an "@" form counts as a point; a bare number, a word, three numbers
  // or empty text do not.
  const std::pair<const char*, bool> cases[] = {
      {"5,0", true},   {" -2.5 , 3 ", true}, {"@1,2", true}, {"@4<30", true}, {"5", false},
      {"A", false},    {"完成", false},      {"1,2,3", false}, {"@x", false},   {"", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(reads_as_typed_point(text), expected) << text;
}
