// A text taken a slice at a time reads as the same text taken whole: wherever
// the slices end (between a code line and its value, inside a record or a
// run of vertices, before a value that starts with a multi-byte character,
// within a section the reader gathers whole), the same drawing or the same
// error.
#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "cad/io_dxf/dxf_code_page.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"
#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

using testing::file_text;
using testing::SlicedText;

namespace fs = std::filesystem;

// The drawing written out again, or the error.
std::string outcome_of(std::variant<DxfReadOutcome, std::string> read) {
  if (auto* error = std::get_if<std::string>(&read)) return "error: " + *error;
  const DxfReadOutcome& out = std::get<DxfReadOutcome>(read);
  auto written = save_dxf_to_string(out.document, &out.extras);
  auto* text = std::get_if<std::string>(&written);
  return text ? "entities " + std::to_string(out.document.entity_count()) + "\n" + *text : "write error";
}

// Slices of every size up to the text's length: each size ends them at other lines.
void expect_every_slicing_reads_as_whole(const std::string& text, const std::string& whole_starts_with) {
  const std::string whole = outcome_of(read_dxf(text));
  ASSERT_TRUE(whole.starts_with(whole_starts_with)) << whole.substr(0, 200);
  for (std::size_t size = 1; size <= text.size(); ++size) {
    SlicedText sliced(text, size);
    ASSERT_EQ(outcome_of(read_dxf(sliced)), whole) << "slices of " << size << " bytes";
  }
}

std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Layers named in Chinese and with a character outside the basic plane (four
// bytes of UTF-8), a text, a polyline whose vertices run over many slices, a
// block with an attribute and an insert carrying it, blank code lines.
const std::string kDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$TITLE\n  1\n\xE6\xA0\x87\xE9\xA2\x98\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
    "  0\nLAYER\n  2\n\xE5\xA2\x99\xE4\xBD\x93\n 70\n0\n 62\n1\n"
    "  0\nLAYER\n  2\n\xF0\x9F\x8F\x97" "Bau\n 70\n0\n 62\n3\n"
    "  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nTAG\n 70\n2\n 10\n0\n 20\n0\n"
    "  0\nATTDEF\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\nx\n  2\nNAME\n  3\nName?\n"
    "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nTEXT\n  5\n2A\n  8\n\xE5\xA2\x99\xE4\xBD\x93\n 10\n1\n 20\n2\n 40\n2.5\n"
    "  1\n\xC2\xA0\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8F\x97\n"
    "  0\nPOLYLINE\n  8\n\xF0\x9F\x8F\x97" "Bau\n 66\n1\n 70\n1\n"
    "  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n5\n 20\n0\n"
    "  0\nVERTEX\n 10\n5\n 20\n5\n  0\nVERTEX\n 10\n0\n 20\n5\n  0\nSEQEND\n"
    "\n\n  0\nINSERT\n  8\n0\n  2\nTAG\n 66\n1\n 10\n3\n 20\n4\n"
    "  0\nATTRIB\n  8\n0\n 10\n3\n 20\n4\n 40\n1\n  1\n\xE5\xA2\x99\n  2\nNAME\n  0\nSEQEND\n"
    "  0\nLINE\n  8\n0\n 10\n-1\n 20\n-1\n 11\n9\n 21\n9\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n  3\nACAD_GROUP\n350\nD\n  0\nENDSEC\n  0\nEOF\n";

TEST(DxfSlicedText, ADrawingReadsTheSameWhereverItsSlicesEnd) {
  // The block's attribute definition is one of its members.
  expect_every_slicing_reads_as_whole(kDrawing, "entities 6\n");
  expect_every_slicing_reads_as_whole(crlf(kDrawing), "entities 6\n");
}

TEST(DxfSlicedText, ErrorsAreTheSameWhereverTheSlicesEnd) {
  struct Case {
    std::string text, error;
  };
  // A bad code put in after `before`: it stands on the line after it.
  const auto line_after = [](const std::string& before) {
    return std::to_string(std::count(before.begin(), before.end(), '\n') + 1);
  };
  const std::string objects_at = kDrawing.substr(0, kDrawing.find("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS"));
  const std::string entities_at = crlf(kDrawing.substr(0, kDrawing.rfind("  0\nENDSEC")));
  const std::string later_section = objects_at + "1.0\nx\n" + kDrawing.substr(objects_at.size());
  const std::string walked =
      entities_at + crlf("\xE5\xA2\x99\nx\n" + kDrawing.substr(kDrawing.rfind("  0\nENDSEC")));
  const Case cases[] = {
      // An invalid code well past the first slices, in a section the reader
      // walks as it goes and in one it gathers whole.
      {later_section, "error: Parse error: line " + line_after(objects_at) + ": '1.0' is not a group code"},
      {walked, "error: Parse error: line " + line_after(entities_at) +
                   ": '\xE5\xA2\x99' is not a group code"},
      {"", "error: Parse error: File too short"},
      {"0\n", "error: Parse error: File too short"},
      {"  0  \r\n", "error: Parse error: File too short"},
      {"0", "error: Parse error: File too short"},
  };
  for (const Case& c : cases) expect_every_slicing_reads_as_whole(c.text, c.error);
}

TEST(DxfSlicedText, EdgesOfTheTextReadTheSame) {
  // Two lines only; a last code line without its value; a section without
  // its ENDSEC, running to the end of a text whose last line has no break.
  for (const std::string& text : {std::string("0\nEOF"), std::string("0\nEOF\nnot a code\n"),
                                 std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\nPOINT\n10\n1")})
    expect_every_slicing_reads_as_whole(text, "entities ");
}

TEST(DxfFixtures, EveryFileReadsTheSameInSlices) {
  const fs::path fixtures(VANTREL_DXF_FIXTURES);
  if (!fs::is_directory(fixtures)) GTEST_SKIP();
  std::size_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
    // A source hands over UTF-8: a file in another code page, decoded.
    const std::string text = dxf_file_text(file_text(entry.path()));
    const std::string whole = outcome_of(read_dxf(text));
    // One line a slice, and slices of many lines.
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}}) {
      SlicedText sliced(text, size);
      EXPECT_EQ(outcome_of(read_dxf(sliced)), whole) << entry.path() << ", slices of " << size << " bytes";
    }
    ++compared;
  }
  EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace cad::dxf
