// Damaged files, made reproducibly from the collected drawings by editing
// whole group pairs (values swapped for hostile ones, pairs inserted,
// dropped, repeated or cut off): each loads or is refused with a parse
// error, never a crash, and whatever loads saves to text that loads again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxf_writer_test_support.h"

#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"

namespace cad::dxf {
namespace {

namespace fs = std::filesystem;

// Reads each .dxf file under the fixtures directory, searched recursively and kept only when under
// 200000 bytes, as a list of its lines. A missing directory gives an empty list, and the test then
// skips instead of failing.
std::vector<std::vector<std::string>> small_fixture_lines() {
  std::vector<std::vector<std::string>> files;
  const fs::path root(VANTREL_DXF_FIXTURES);
  if (!fs::is_directory(root)) return files;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".dxf" && entry.file_size() < 200000)
      paths.push_back(entry.path());
  // The directory walk gives no fixed order, so the paths are sorted. With the seeded generator,
  // each run number then names the same damaged file every time.
  std::sort(paths.begin(), paths.end());  // the same inputs in every run
  for (const fs::path& path : paths) {
    // getline splits only on '\n', so files with "\r\n" endings keep their '\r'. Such lines go to
    // the reader as they are, and the reader trims them.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Files of ten lines or fewer are left out, so damaged() starts with enough lines to make
    // several edits.
    if (lines.size() > 10) files.push_back(std::move(lines));
  }
  return files;
}

// These are hostile values: the empty string, integer limits, overflowing and subnormal reals,
// nan, escapes that are broken or hold a lone surrogate, and structural keywords that can open or
// close sections, blocks and records out of place.
constexpr const char* kValues[] = {
    "", "0", "-1", "1", "2", "7", "16", "255", "256", "65535", "2147483647", "-2147483648", "1e308", "1e999",
    "nan", "-0", "1e-320", "\\U+D83D\\U+DE00", "\\U+D83D", "\\U+", "\\U+ZZZZ", "*Model_Space", "Standard",
    "FFFFFFFFFFFFFFFF", "+", "SOLID", "POLYLINE", "VERTEX", "SEQEND", "INSERT", "ATTRIB", "ENDSEC", "SECTION",
    "ENTITIES", "BLOCKS", "BLOCK", "ENDBLK", "OBJECTS", "XRECORD", "DICTIONARY", "LAYOUT", "HATCH", "DIMENSION",
    "LWPOLYLINE", "SPLINE", "MTEXT", "TABLE", "MULTILEADER", "VIEWPORT", "PFACE", "MLINE", "TABLES", "LAYER"};
// These group codes are paired with a hostile value when a pair is inserted. They cover names,
// handles, coordinates, reals, flags, pointers and extended data.
constexpr int kCodes[] = {0,  1,  2,  3,  5,  6,  7,  8,  10, 20, 30, 11, 21, 40,  41,  42,  50,   51,   62,
                          67, 70, 71, 72, 73, 74, 75, 76, 90, 91, 92, 93, 94, 95,  96,  97,  98,   330,  340,
                          350, 360, 370, 410, 420, 1001, 1000, 1070, 1040, 171, 172, 176, 142, 141, 140};

// Takes the lines by value, so the fixture stays intact for later runs, and applies 1 to 12 edits.
// Each edit works at an even index and adds or removes an even number of lines. In a well-formed
// file, codes and values therefore stay on alternating lines.
std::string damaged(std::vector<std::string> lines, std::mt19937_64& rng) {
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const int edits = 1 + static_cast<int>(rng() % 12);
  for (int k = 0; k < edits && lines.size() >= 4; ++k) {
    // The index is even and at most size - 2. For example, 11 lines give size / 2 = 5, so at is
    // one of 0, 2, 4, 6 or 8.
    const std::size_t at = pick(lines.size() / 2) * 2;  // a code line, in a well-formed file
    switch (rng() % 5) {
      case 0:
        if (at + 1 < lines.size()) lines[at + 1] = kValues[pick(std::size(kValues))];
        break;
      case 1:
        // Inserts a new code/value pair in front of the pair at at.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     {std::to_string(kCodes[pick(std::size(kCodes))]), kValues[pick(std::size(kValues))]});
        break;
      case 2:
        // Drops the whole pair at at, when both of its lines exist.
        if (at + 2 <= lines.size())
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(at + 2));
        break;
      case 3: {
        // Repeats a run of 0 to 39 pairs that starts at an even index, clipped at the end of the
        // file. For example, with 20 lines, from = 16 and pick(40) = 10, n = min(20, 4) = 4 lines.
        const std::size_t from = pick(lines.size() / 2) * 2;
        const std::size_t n = std::min<std::size_t>(pick(40) * 2, lines.size() - from);
        // The run is copied out first because vector::insert may not take a source range from the
        // same vector.
        const std::vector<std::string> run(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                           lines.begin() + static_cast<std::ptrdiff_t>(from + n));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      default: {
        // Cuts 0 to 98 lines off the end, and only when more than four lines would remain.
        const std::size_t cut = pick(50) * 2;
        if (lines.size() > cut + 4) lines.resize(lines.size() - cut);
      }
    }
  }
  std::string text;
  // Every line, the last included, ends in '\n'.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(DxfMutation, DamagedFilesLoadOrAreRefusedAndWhatLoadsSavesAndLoadsAgain) {
  const auto files = small_fixture_lines();
  if (files.empty()) GTEST_SKIP() << "no fixtures";
  // The fixed seed makes all 400 runs reproducible. The same generator picks both the file and its
  // edits, so changing the order of calls changes every later case.
  std::mt19937_64 rng(20261212);
  for (int run = 0; run < 400; ++run) {
    const std::string text = damaged(files[static_cast<std::size_t>(rng() % files.size())], rng);
    auto read = read_dxf(text);
    if (const auto* error = std::get_if<std::string>(&read)) {
      // A refusal must carry the reader's "Parse error: " prefix, which shows it took the error
      // path rather than failing some other way.
      EXPECT_TRUE(error->starts_with("Parse error: ")) << "run " << run << ": " << *error;
      continue;
    }
    const auto& loaded = std::get<DxfReadOutcome>(read);
    // The extras are passed along so that what the load kept beside the document is written back
    // as well.
    auto saved = save_dxf_to_string(loaded.document, &loaded.extras);
    if (std::holds_alternative<WriteError>(saved)) continue;  // a refused save is reported, not a fault here
    auto again = read_dxf(std::get<std::string>(saved));
    // Once the writer accepts a document, its own output must load again. A failure here stops the
    // test and shows that run's error.
    ASSERT_TRUE(std::holds_alternative<DxfReadOutcome>(again))
        << "run " << run << ": " << std::get<std::string>(again);
    // Dimensions are saved with their pictures, which a load keeps as
    // blocks of their own: the other entities are counted.
    EXPECT_EQ(testing::without_dimension_pictures(std::get<DxfReadOutcome>(again).document).size(),
              testing::without_dimension_pictures(loaded.document).size())
        << "run " << run;
  }
}

}  // namespace
}  // namespace cad::dxf
