// TEXT and MTEXT records as other programs write them, read, saved and read
// again: long multiline text in chunks, directions, and the two points of
// single-line text at each alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cad/core/entity_bounds.h"
#include "dxf_test_util.h"
#include "dxf_writer_test_support.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace dxf_text_records_test {

// Expects exactly one entity and returns it as text. With no entity, or a first entity that is not
// text, it adds a failure and returns one shared default TextEntity, so the caller's checks go on
// without a null.
const TextEntity& only_text(const Document& doc) {
  const auto all = doc.ordered_entities();
  EXPECT_EQ(all.size(), 1u);
  static const TextEntity none;
  if (all.empty()) return none;
  const auto* t = entity_if<TextEntity>(*all.front());
  EXPECT_NE(t, nullptr);
  return t ? *t : none;
}

// `count` characters of running words, so a wrap or a cut shows.
std::string words(std::size_t count) {
  // Appends "word0 word1 ..." until at least `count` bytes are there, then cuts back to `count`.
  // words(6) is "word0 " cut to six bytes, whose trailing blank becomes 'x': "word0x". So a value
  // never ends in a blank, and a lost trailing blank cannot pass unnoticed.
  std::string out;
  for (std::size_t i = 0; out.size() < count; ++i) out += "word" + std::to_string(i) + " ";
  out.resize(count);
  if (out.back() == ' ') out.back() = 'x';
  return out;
}

// MTEXT at (1, 2, 0), height 2.5, width 100 and attachment 1. Each chunk goes in a code 3 and
// `last` in the code 1. `more` is raw pairs appended after the text, which the direction test uses
// for 50 and 11/21/31.
std::string mtext_record(const std::vector<std::string>& chunks, const std::string& last,
                         const std::string& more = "") {
  std::string body = "0\nMTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n2.5\n41\n100\n71\n1\n";
  for (const std::string& c : chunks) body += "3\n" + c + "\n";
  return body + "1\n" + last + "\n" + more;
}

// Read, checked, saved, read again and checked the same.
template <class Check>
void through_save(const std::string& body, Check check, std::string* saved_out = nullptr) {
  // The same check runs on the first read and on the re-read of what was written. The whole
  // entities are then compared, with props taken over from the first read.
  DxfReadOutcome first = read_ok(section_text("ENTITIES", body));
  check(only_text(first.document), "as read");
  const std::string saved = written(first.document);
  if (saved_out) *saved_out = saved;
  DxfReadOutcome second = read_ok(saved);
  check(only_text(second.document), "as saved");
  // A copy, so its props can be overwritten before the comparison.
  TextEntity again = only_text(second.document);
  again.props = only_text(first.document).props;  // a load gives fresh ids
  EXPECT_EQ(only_text(first.document), again);
}

struct ChunkCase {
  const char* name;
  std::vector<std::string> chunks;
  std::string last;
  std::string expected;
};

TEST(DxfTextRecords, MultilineTextKeepsEveryChunkThroughASave) {
  const std::string a = words(250), b = words(250);
  std::vector<std::string> five;
  std::string five_joined;
  for (int i = 0; i < 5; ++i) {
    five.push_back(words(250));
    five_joined += five.back();
  }
  // A chunk may end inside an escape, or in the blank between two words.
  const std::string russian_head = words(244) + "\\U+04";
  // The escape "\U+043c" is split, "\U+04" ending the chunk and "3c" starting the last value. It
  // must be joined before decoding for the result to match words(244) followed by the five decoded
  // characters.
  const std::string russian_tail = "3c\\U+0435\\U+0440\\U+043E\\U+0432";
  const std::vector<ChunkCase> cases = {
      {"no chunk", {}, "short note", "short note"},
      {"one chunk", {a}, "the rest", a + "the rest"},
      {"five chunks", five, "end", five_joined + "end"},
      {"escape cut by a chunk", {russian_head}, russian_tail, words(244) + "меров"},
      {"blank at a chunk's end", {"ends in a blank "}, " and one more", "ends in a blank  and one more"},
  };
  for (const ChunkCase& c : cases) {
    // Kept so the saved ENTITIES text can be searched for its chunk lines.
    std::string saved;
    through_save(
        mtext_record(c.chunks, c.last),
        [&](const TextEntity& t, const char* when) { EXPECT_EQ(t.text, c.expected) << c.name << ", " << when; },
        &saved);
    // Each value line of the saved text holds at most 250 characters.
    const std::string body = section_body(saved, "ENTITIES");
    std::size_t chunks = 0;
    // Code 3 is written right-aligned as "  3", so "\n  3\n" finds each chunk's code line; its
    // value starts 5 bytes later.
    for (std::size_t at = body.find("\n  3\n"); at != std::string::npos; at = body.find("\n  3\n", at + 1)) {
      const std::size_t begin = at + 5, end = body.find('\n', begin);
      EXPECT_LE(end - begin, 250u) << c.name;
      ++chunks;
    }
    // Counts characters, not bytes, by counting every byte that is not a UTF-8 continuation byte
    // (10xxxxxx).
    const auto characters = static_cast<std::size_t>(std::count_if(
        c.expected.begin(), c.expected.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
    // The last up to 250 characters go in code 1, the rest in chunks of 250. Five chunks plus
    // "end" is 1253 characters and gives (1253 - 1) / 250 = 5 chunks; "short note" gives 0;
    // exactly 250 characters would give 0.
    EXPECT_EQ(chunks, (characters - 1) / 250) << c.name;
  }
}

TEST(DxfTextRecords, MultilineTextChunksAreNotCutInsideAnEscape) {
  Document doc;
  // A control character is written as an escape: one falls on a chunk's end.
  std::string text = words(247) + "\x01" + words(100);
  TextEntity t;
  t.props = EntityProperties::fresh();
  t.text = text;
  t.height = 2.5;
  // Height and width give the record its size. The first chunk is then expected to end before the
  // escape rather than split it.
  t.reference_width = 50;
  doc.add_entity(t);
  const std::string body = section_body(written(doc), "ENTITIES");
  const std::size_t chunk = body.find("\n  3\n");
  ASSERT_NE(chunk, std::string::npos);
  // The first code 3 value, from 5 bytes past its "\n  3\n" to the next line break.
  const std::string first = body.substr(chunk + 5, body.find('\n', chunk + 5) - chunk - 5);
  EXPECT_EQ(first, words(247)) << "the escape moves whole to the next chunk";
  // The escape, read back, restores the control character, so the text is unchanged.
  EXPECT_EQ(only_text(read_ok(written(doc)).document).text, text);
}

struct DirectionCase {
  const char* name;
  std::string pairs;
  double rotation;
};

TEST(DxfTextRecords, MultilineTextDirectionBecomesItsRotation) {
  const double pi = std::numbers::pi;
  // 50 is in degrees and 11/21 is a direction vector. The direction wins over 50, so (-1, 0) gives
  // pi even with 50 set to 10. (-0.5, -0.5) gives -135 degrees, -3pi/4. A zero vector leaves 50 to
  // decide: 30 degrees, pi/6.
  const std::vector<DirectionCase> cases = {
      {"none", "", 0.0},
      {"rotation only", "50\n45\n", pi / 4},
      {"direction up", "11\n0\n21\n1\n31\n0\n", pi / 2},
      {"direction over rotation", "50\n10\n11\n-1\n21\n0\n31\n0\n", pi},
      {"direction 225 degrees", "11\n-0.5\n21\n-0.5\n31\n0\n", -3 * pi / 4},
      {"zero direction keeps the rotation", "50\n30\n11\n0\n21\n0\n31\n0\n", pi / 6},
  };
  for (const DirectionCase& c : cases) {
    through_save(mtext_record({}, "turned", c.pairs), [&](const TextEntity& t, const char* when) {
      // Compared modulo 2pi, so a rotation read as pi and one saved as -pi count as equal.
      EXPECT_NEAR(std::remainder(t.rotation - c.rotation, 2 * pi), 0.0, 1e-9) << c.name << ", " << when;
    });
  }
}

struct AlignmentCase {
  // h is the TEXT record's 72 and v its 73.
  int h, v;
};

TEST(DxfTextRecords, SingleLineTextKeepsBothPointsAtEveryAlignment) {
  // Every horizontal value with baseline, then a mix of the other vertical values.
  const std::vector<AlignmentCase> cases = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                            {0, 1}, {1, 2}, {2, 3}, {0, 3}};
  for (const AlignmentCase& c : cases) {
    const std::string body = "0\nTEXT\n8\n0\n10\n10\n20\n20\n30\n0\n40\n2\n1\nALIGNED\n50\n30\n72\n" +
                             std::to_string(c.h) + "\n11\n40\n21\n37.3205\n31\n0\n73\n" + std::to_string(c.v) + "\n";
    // Only left on the baseline (0/0) is placed at the first point (10, 20); every other alignment
    // is placed at the second point (40, 37.3205) and keeps the first as first_point().
    const bool placed_at_first = c.h == 0 && c.v == 0;
    std::string saved;
    through_save(
        body,
        [&](const TextEntity& t, const char* when) {
          const std::string at = std::to_string(c.h) + "/" + std::to_string(c.v) + ", " + when;
          EXPECT_EQ(t.alignment_h, c.h) << at;
          EXPECT_EQ(t.alignment_v, c.v) << at;
          EXPECT_NEAR(t.position.x, placed_at_first ? 10 : 40, 1e-9) << at;
          EXPECT_NEAR(t.position.y, placed_at_first ? 20 : 37.3205, 1e-9) << at;
          if (placed_at_first) {
            EXPECT_FALSE(t.first_point()) << at;
          } else {
            ASSERT_TRUE(t.first_point()) << at;
            EXPECT_NEAR(t.first_point()->x, 10, 1e-9) << at;
            EXPECT_NEAR(t.first_point()->y, 20, 1e-9) << at;
          }
        },
        &saved);
    const std::string record = section_body(saved, "ENTITIES");
    // Whatever the alignment, the saved record still carries the first point in 10/20.
    EXPECT_NE(record.find(" 10\n10\n 20\n20\n"), std::string::npos) << c.h << "/" << c.v << ": the first point";
  }
}

TEST(DxfTextRecords, AlignedAndFitTextRunBetweenTheirPoints) {
  // From (10, 20) to (40, 37.3205): 34.64 long at 30 degrees.
  for (int h : {3, 5}) {
    const std::string body = "0\nTEXT\n8\n0\n10\n10\n20\n20\n30\n0\n40\n2\n1\nALIGNED\n72\n" + std::to_string(h) +
                             "\n11\n40\n21\n37.3205\n31\n0\n";
    const DxfReadOutcome read = read_ok(section_text("ENTITIES", body));
    const TextEntity& t = only_text(read.document);
    EXPECT_NEAR(drawn_text_rotation(t), std::numbers::pi / 6, 1e-4) << h;
    const Box3 box = entity_bounds(t);
    // Aligned text grows with the run (7 glyphs along 34.64); fit keeps 2.
    const double height = h == 3 ? 34.641 / (0.6 * 7) : 2.0;
    // The top-left corner lies height times sin 30 degrees, that is height times 0.5, left of the
    // start at x 10.
    EXPECT_NEAR(box.min.x, 10 - height * 0.5, 1e-2) << h;
    EXPECT_NEAR(box.max.x, 40, 1e-6) << h;
    // The top lies height times cos 30 degrees above the second point.
    EXPECT_NEAR(box.max.y - 37.3205, height * std::cos(std::numbers::pi / 6), 1e-2) << h;
  }
}

TEST(DxfTextRecords, WrappedMultilineTextIsMeasuredAsItsLines) {
  // Three paragraphs of 1,000 characters at 10 high wrapped at 4,000 wide:
  // two lines each, not one line of 3,000 characters.
  const std::string paragraph = words(1000);
  // Three paragraphs joined by "\P", height 10, width 4000, attachment 1.
  const std::string body = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n10\n41\n4000\n71\n1\n1\n" + paragraph + "\\P" +
                           paragraph + "\\P" + paragraph + "\n";
  const Box3 box = entity_bounds(only_text(read_ok(section_text("ENTITIES", body)).document));
  // At 0.6 of the height a glyph, a 1000-character paragraph is 6000 long, so it wraps, and no
  // line may exceed the 4000 width.
  EXPECT_LE(box.max.x - box.min.x, 4000 + 1e-6);
  EXPECT_GT(box.max.x - box.min.x, 3000);
  // Hung from its position (attachment 1, top left): about 2 lines each.
  EXPECT_NEAR(box.max.y, 0, 1e-9);
  // The bounds allow six or seven lines: the first line's 10, then 5 or 6 steps of 10 times 5/3.
  // Six lines come to about -93.3.
  EXPECT_LT(box.min.y, -10 * (1 + 5 * 5.0 / 3) + 1);
  EXPECT_GT(box.min.y, -10 * (1 + 6 * 5.0 / 3) - 1);
}

}  // namespace dxf_text_records_test
