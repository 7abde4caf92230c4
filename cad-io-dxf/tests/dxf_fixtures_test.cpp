// Every collected DXF file loads or is refused with a parse error, never a
// crash; a few files are checked for what they hold.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"
#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

using cad::dxf::testing::file_text;

namespace fs = std::filesystem;

fs::path fixtures() { return fs::path(VANTREL_DXF_FIXTURES); }

std::size_t drawn_entities(const Document& doc) {
  std::size_t n = 0;
  for (const EntityRecord* e : doc.ordered_entities()) n += doc.is_block_member(id_of(*e)) ? 0 : 1;
  return n;
}

TEST(DxfFixtures, EveryFileLoadsOrIsRefusedWithAParseError) {
  if (!fs::is_directory(fixtures())) GTEST_SKIP() << "no fixtures at " << fixtures();
  std::size_t loaded = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fixtures())) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".dxf" && ext != ".dxfb" && ext != ".DXF") continue;
    Drawing drawing;
    const LoadResult result = load_dxf(drawing, file_text(entry.path()));
    if (result.ok) {
      ++loaded;
      EXPECT_EQ(drawing.doc().entity_count(), result.entities) << entry.path();
      EXPECT_NE(drawing.doc().layers().find("0"), nullptr) << entry.path();
    } else {
      ++refused;
      EXPECT_TRUE(result.message.starts_with("Parse error: ")) << entry.path() << ": " << result.message;
    }
  }
  EXPECT_GT(loaded, 100u);
  EXPECT_GT(refused, 0u);
}

TEST(DxfFixtures, RefusedFilesNameTheirCause) {
  if (!fs::is_directory(fixtures())) GTEST_SKIP();
  Drawing drawing;
  EXPECT_EQ(load_dxf(drawing, file_text(fixtures() / "libredwg/r1.4/entities.dxf")).message,
            "Parse error: line 1: 'EXTENTS,1' is not a group code");
  const LoadResult binary = load_dxf(drawing, file_text(fixtures() / "libredwg/example_2018.dxfb"));
  EXPECT_FALSE(binary.ok);
  EXPECT_TRUE(binary.message.starts_with("Parse error: line 1: 'AutoCAD Binary DXF")) << binary.message;
}

TEST(DxfFixtures, CountsOfKnownFiles) {
  if (!fs::is_directory(fixtures())) GTEST_SKIP();
  struct Case {
    const char* file;
    std::size_t drawn;
  };
  // Drawn entities: the ENTITIES section's records that the reader reads
  // (VERTEX runs and ATTRIB runs fold into their owners).
  const Case cases[] = {
      {"libredwg/sample_2000.dxf", 6},
      {"libredwg/sample_2018.dxf", 6},
      {"libredwg/r13/v.dxf", 17},
  };
  for (const Case& c : cases) {
    auto read = read_dxf(file_text(fixtures() / c.file));
    ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(read)) << c.file;
    EXPECT_EQ(drawn_entities(std::get<DxfReadOutcome>(read).document), c.drawn) << c.file;
  }
}

TEST(DxfFixtures, UnicodeTextComesBackAsUtf8) {
  if (!fs::is_directory(fixtures())) GTEST_SKIP();
  auto read = read_dxf(file_text(fixtures() / "generated/gen_unicode_R2000.dxf"));
  ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(read));
  bool found_cjk = false;
  for (const EntityRecord* e : std::get<DxfReadOutcome>(read).document.ordered_entities())
    if (const auto* t = entity_if<TextEntity>(*e)) found_cjk |= t->text.find("\xE4\xB8\xAD") != std::string::npos;
  EXPECT_TRUE(found_cjk) << "no text holds U+4E2D";
}

// A caller may give the text's memory back once read_dxf says it is read:
// what the reader builds afterwards must not look at it again. Every file is
// read twice, once with its text overwritten at that point; both documents
// are written out and must be the same.
TEST(DxfFixtures, NothingReadsTheTextOnceItIsGivenBack) {
  if (!fs::is_directory(fixtures())) GTEST_SKIP();
  const auto written = [](const DxfReadOutcome& read) {
    auto text = save_dxf_to_string(read.document, &read.extras);
    return std::holds_alternative<std::string>(text) ? std::get<std::string>(text) : std::string("write error");
  };
  std::size_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fixtures())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
    const std::string text = file_text(entry.path());
    auto intact = read_dxf(text);
    if (!std::holds_alternative<DxfReadOutcome>(intact)) continue;
    std::string scratch = text;
    int calls = 0;
    auto given_back = read_dxf(scratch, [&] {
      ++calls;
      std::fill(scratch.begin(), scratch.end(), '\n');
    });
    ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(given_back)) << entry.path();
    EXPECT_EQ(calls, 1) << entry.path();
    EXPECT_EQ(written(std::get<DxfReadOutcome>(given_back)), written(std::get<DxfReadOutcome>(intact))) << entry.path();
    ++compared;
  }
  EXPECT_GT(compared, 100u);
}

}  // namespace
}  // namespace cad::dxf
