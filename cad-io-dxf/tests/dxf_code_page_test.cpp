// Drawings from other programs in the code pages of their day: each small
// file of tests/data/code-pages (written there in its code page by Python's
// codecs, see make_files.py) reads as the characters expected.tsv names,
// and a save writes those characters back in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/core/entities.h"
#include "cad/io_dxf/dxf_code_page.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"
#include "../src/dxf_pairs.h"
#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::read_ok;

const fs::path kCodePageFiles = fs::path(VANTREL_DXF_TEST_DATA) / "code-pages";

struct ExpectedStrings {
  std::string file, layer, text, mtext;
};

std::vector<ExpectedStrings> expected_strings() {
  std::ifstream in(kCodePageFiles / "expected.tsv");
  std::vector<ExpectedStrings> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (fields.size() == 4) rows.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return rows;
}

// The layer names but "0", and the texts in drawing order.
struct ReadStrings {
  std::vector<std::string> layers, texts;
};

ReadStrings strings_of(const Document& doc) {
  ReadStrings read;
  for (const Layer& layer : doc.layers().records())
    if (layer.name != "0") read.layers.push_back(layer.name);
  for (const EntityRecord* e : doc.ordered_entities())
    if (const auto* t = entity_if<TextEntity>(*e)) read.texts.push_back(t->text);
  return read;
}

TEST(DxfCodePages, EachFileReadsAsTheCharactersItMeans) {
  const auto rows = expected_strings();
  ASSERT_GE(rows.size(), 18u) << "expected.tsv unread at " << kCodePageFiles;
  for (const ExpectedStrings& row : rows) {
    SCOPED_TRACE(row.file);
    const DxfReadOutcome read = read_ok(file_text(kCodePageFiles / row.file));
    const ReadStrings strings = strings_of(read.document);
    EXPECT_EQ(strings.layers, std::vector<std::string>{row.layer});
    EXPECT_EQ(strings.texts, (std::vector<std::string>{row.text, row.mtext}));
    for (const std::string& text : strings.texts) EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;

    // Saved as AC1027 in UTF-8, and read back alike.
    auto saved = save_dxf_to_string(read.document, &read.extras);
    ASSERT_TRUE(std::holds_alternative<std::string>(saved));
    const std::string& text = std::get<std::string>(saved);
    EXPECT_TRUE(is_utf8(text));
    EXPECT_EQ(dxf_file_code_page(text), nullptr);
    const ReadStrings again = strings_of(read_ok(text).document);
    EXPECT_EQ(again.layers, strings.layers);
    EXPECT_EQ(again.texts, strings.texts);
  }
}

TEST(DxfCodePages, TheHeaderNamesTheCodePageOfBytesThatAreNotUtf8) {
  const auto head = [](std::string version, std::string code_page) {
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version + "\n";
    if (!code_page.empty()) text += "  9\n$DWGCODEPAGE\n  3\n" + code_page + "\n";
    return text + "  0\nENDSEC\n";
  };
  struct Case {
    std::string version, code_page;
    const char* expected;  // null: UTF-8
  } cases[] = {
      {"AC1015", "ANSI_936", "ANSI_936"}, {"AC1015", "ansi_1251", "ANSI_1251"}, {"AC1015", "", "ANSI_1252"},
      {"AC1015", "DOS850", "ANSI_1252"},  {"AC1009", "ANSI_949", "ANSI_949"},   {"AC1018", "ANSI_874", "ANSI_874"},
      {"AC1021", "ANSI_936", nullptr},     {"AC1027", "ANSI_1252", nullptr},     {"AC1032", "", nullptr},
  };
  for (const Case& c : cases) {
    const CodePage* page = dxf_header_code_page(head(c.version, c.code_page));
    SCOPED_TRACE(c.version + " " + c.code_page);
    if (!c.expected) {
      EXPECT_EQ(page, nullptr);
    } else {
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->dxf_name, c.expected);
    }
  }
  // A file whose bytes are UTF-8 needs no code page, whatever it names; one
  // with no header is read in ANSI_1252 when its bytes are not UTF-8.
  EXPECT_EQ(dxf_file_code_page(head("AC1015", "ANSI_936") + "  0\nEOF\n"), nullptr);
  const CodePage* bare = dxf_file_code_page("  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  1\nm\xB2\n");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->dxf_name, "ANSI_1252");
}

TEST(DxfCodePages, Utf8CheckRefusesWhatIsNotUtf8) {
  EXPECT_TRUE(is_utf8(""));
  EXPECT_TRUE(is_utf8(std::string(40, 'a') + "\xE5\xA2\x99\xF0\x9F\x98\x80" + std::string(40, 'b')));
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC7\xC7", "\xE5\xA2",
                          "\x80", "\xFF"})
    EXPECT_FALSE(is_utf8(std::string(20, 'x') + bad + "y")) << bad;
}

TEST(DxfCodePages, BytesTheCodePageLeavesUndefinedBecomeReplacementCharacters) {
  // 0x81 is no character in ANSI_1252; a GBK lead byte at the very end is cut short.
  EXPECT_EQ(decode_code_page("a\x81" "b", default_code_page()), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(decode_code_page("\xC7\xBD\xC7", *code_page_named("ANSI_936")), "\xE5\xA2\x99\xEF\xBF\xBD");
}

TEST(DxfCodePages, MultibyteEscapesReadAsTheirCharacters) {
  struct Case {
    const char* escaped;
    const char* read;
  } cases[] = {
      {"\\M+5C7BD\\M+5CCE5", "墙体"},
      {"\\M+195C7", "壁"},
      {"\\M+2ABC8", "客"},
      {"\\M+3B0C5", "거"},
      {"\\m+5c7bd", "墙"},
      {"x\\M+5C7BDy\\U+00B1", "x墙y±"},
      {"\\M+6C7BD", "\\M+6C7BD"},  // no code page 6
      {"\\M+5C7B", "\\M+5C7B"},    // cut short
      {"\\M+50041", "\\M+50041"},  // an ASCII lead byte is no two-byte character
  };
  for (const Case& c : cases) EXPECT_EQ(unescape(c.escaped), c.read) << c.escaped;
}

}  // namespace
}  // namespace cad::dxf
