/*
 * Checks the layer below the reader. find_section_texts refuses text of fewer than two lines, or
 * any code line that is not an integer, naming the 1-based line; otherwise it maps each section
 * name to its raw body text and record count. pairs_of splits a body into trimmed code/value
 * pairs. The number, hex-handle and escape parsers accept only the strict forms shown. error_of
 * and sections_of wrap find_section_texts so that each test compares a message or a map directly.
 */
#include "../src/dxf_pairs.h"

#include <gtest/gtest.h>

namespace cad::dxf {
namespace {

// The parse error a whole file gets, or "" when it reads.
std::string error_of(std::string_view text) {
  auto found = find_section_texts(text);
  auto* error = std::get_if<std::string>(&found);
  return error ? *error : "";
}

// Each value is turned into its own std::string, so the results compare against make_pair of
// strings.
std::vector<std::pair<int, std::string>> split_of(std::string_view text) {
  std::vector<std::pair<int, std::string>> out;
  for (const Pair& p : pairs_of(text)) out.emplace_back(p.code, std::string(p.value));
  return out;
}

TEST(DxfPairs, TextsOfFewerThanTwoLinesAreTooShort) {
  // A single line, even one padded with spaces and ending in "\r\n", is too short. Two lines
  // suffice even without a final line break.
  for (std::string_view text : {"", "0", "0\n", "  0  \r\n"}) EXPECT_EQ(error_of(text), "File too short") << text;
  EXPECT_EQ(error_of("0\nEOF"), "");
}

TEST(DxfPairs, CodeLinesMustBeIntegers) {
  EXPECT_EQ(error_of("1.0\nx\n"), "line 1: '1.0' is not a group code");
  EXPECT_EQ(error_of("  abc \nx\n"), "line 1: 'abc' is not a group code");
  // 99999999999 is beyond the 32-bit range, so it is no code, even though it is all digits.
  EXPECT_EQ(error_of("99999999999\nx\n"), "line 1: '99999999999' is not a group code");
  // Blank code lines count as lines, and so does a line ending "\r\n".
  EXPECT_EQ(error_of("0\r\nSECTION\r\n\n\n2\r\nENTITIES\r\n1O\r\nx\r\n"), "line 7: '1O' is not a group code");
  // A last code line without its value is dropped, not refused.
  EXPECT_EQ(error_of("0\nEOF\nnot a code\n"), "");
}

TEST(DxfPairs, LinesAreTrimmedAndBlankCodeLinesSkipped) {
  // The codes "  0 " and "+9" read as 0 and 9. The two blank lines after SECTION are skipped. The
  // non-ASCII bytes around HEADER are trimmed as well, as the expected value shows. The empty last
  // value line gives "".
  const auto pairs = split_of("  0 \r\n SECTION \r\n\n\n  2\n\xC2\xA0HEADER\xE3\x80\x80\n+9\n\n");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], std::make_pair(0, std::string("SECTION")));
  EXPECT_EQ(pairs[1], std::make_pair(2, std::string("HEADER")));
  EXPECT_EQ(pairs[2], std::make_pair(9, std::string("")));
}

// On an error this records a test failure and returns an empty map, so the caller's ASSERT fails
// instead of reading a missing section.
SectionTexts sections_of(std::string_view text) {
  auto found = find_section_texts(text);
  if (auto* error = std::get_if<std::string>(&found)) ADD_FAILURE() << *error;
  auto* sections = std::get_if<SectionTexts>(&found);
  return sections ? *sections : SectionTexts{};
}

TEST(DxfPairs, SectionsByNameLaterOneWins) {
  // The second ENTITIES section replaces the first. Its body keeps the original line text,
  // indentation and '\r' included, and counts two records, CIRCLE and ARC. The trailing SECTION
  // with no name pair opens no section.
  const auto sections = sections_of("0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n"
                                    "  0\r\nARC\n0\nENDSEC\n0\nSECTION\n0\nEOF\n");
  ASSERT_EQ(sections.size(), 1u);
  const SectionText& entities = sections.at("ENTITIES");
  EXPECT_EQ(entities.body, "0\nCIRCLE\n  0\r\nARC\n");
  EXPECT_EQ(entities.records, 2u);
  const auto pairs = pairs_of(entities.body);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].value, "CIRCLE");
}

TEST(DxfPairs, SectionWithoutEndsecRunsToTheEnd) {
  // Without ENDSEC, the later SECTION pair does not start a new section. The body holds four
  // pairs: LINE, 8 A, SECTION and 2 OBJECTS.
  const auto sections = sections_of("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\nSECTION\n2\nOBJECTS\n");
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(pairs_of(sections.at("ENTITIES").body).size(), 4u);
}

TEST(DxfPairs, SectionNameMustFollowTheSectionMarker) {
  // "0 SECTION" then "0 SECTION 2 TABLES": the second marker opens the section.
  const auto sections = sections_of("0\nSECTION\n0\nSECTION\n2\nTABLES\n0\nTABLE\n0\nENDSEC\n");
  ASSERT_EQ(sections.count("TABLES"), 1u);
  EXPECT_EQ(sections.at("TABLES").body, "0\nTABLE\n");
}

TEST(DxfPairs, SectionFinderChecksEveryCodeOfTheFile) {
  for (std::string_view text : {"0\nSECTION\n2\nENTITIES\n0\nLINE\n1.0\nx\n0\nENDSEC\n",
                                "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n1.0\nx\n0\nEOF\n"}) {
    auto found = find_section_texts(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(found)) << text;
    EXPECT_EQ(std::get<std::string>(found), "line 7: '1.0' is not a group code");
  }
  EXPECT_EQ(std::get<std::string>(find_section_texts("0")), "File too short");
}

TEST(DxfPairs, NumbersAreStrict) {
  EXPECT_EQ(parse_int32("+12"), 12);
  EXPECT_EQ(parse_int32("-2147483648"), INT32_MIN);
  // 2147483648 is one past INT32_MAX. Hex forms and embedded spaces are refused, while a leading
  // '+' is allowed.
  for (std::string_view bad : {"2147483648", "1.0", "1 2", "", "0x1"}) EXPECT_FALSE(parse_int32(bad)) << bad;
  EXPECT_EQ(parse_real_value("-1.5e2"), -150.0);
  EXPECT_EQ(parse_real_value(".5"), 0.5);
  // A real must be finite and use a '.' as its decimal point. A bare leading dot is accepted, but
  // an exponent with no digits before it is not.
  for (std::string_view bad : {"1e999", "inf", "nan", "-inf", "1,5", "", "e5"}) EXPECT_FALSE(parse_real_value(bad)) << bad;
}

TEST(DxfPairs, HexHandles) {
  EXPECT_EQ(parse_hex_handle("1F"), 0x1Fu);
  // At most 16 hex digits are read, with an optional '+'. A 17th digit would overflow and is
  // refused.
  EXPECT_EQ(parse_hex_handle("+ffffffffffffffff"), UINT64_MAX);
  for (std::string_view bad : {"", "+", "1G", "10000000000000000"}) EXPECT_FALSE(parse_hex_handle(bad)) << bad;
}

TEST(DxfPairs, UnescapesUnicodeEscapes) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"\\U+4E2D", "\xE4\xB8\xAD"},
      {"a\\u+00e9b", "a\xC3\xA9" "b"},
      {"\\U+D800", "\\U+D800"},                       // a lone surrogate stays as written
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},       // a surrogate pair is one character
      {"\\U+DE00\\U+D83D", "\\U+DE00\\U+D83D"},
      {"\\U+12", "\\U+12"},                           // too short
      {"\\U+12G4", "\\U+12G4"},
      {"\\P\\U+0041", "\\PA"},
  };
  // Only four-hex-digit escapes, with 'U' in either case, are replaced, and surrogates only as a
  // high-then-low pair. Other backslash sequences such as \P pass through unchanged.
  for (const Case& c : cases) EXPECT_EQ(unescape(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace cad::dxf
