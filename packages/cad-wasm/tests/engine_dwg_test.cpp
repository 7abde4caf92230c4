// The engine's DWG load: what it logs, what a replacement and a merge do to
// the drawing in hand, real files beside the checkout, and the inputs
// fuzzing once found faulty.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "cad/core/entity_factory.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "dwg_file_builder.h"

using namespace cad;
using cad::dwg::testing::DwgFileBuilder;
namespace fs = std::filesystem;

namespace {

// A line and a circle under entry numbers 10 and 11: two entities.
std::vector<std::uint8_t> two_entities() {
  DwgFileBuilder b;
  b.entry(10, b.line(0, 0, 4, 4));
  b.entry(11, b.circle(10, 10, 1));
  return b.build();
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Loads the file both ways; answers the replace answer.
std::string load_both_ways(Engine& engine, const std::vector<std::uint8_t>& file) {
  // Both loads go to the same engine, so the merge lands on top of what the replace produced.
  const std::string replaced = engine.load_dwg_bytes(file, false);
  const std::string merged = engine.load_dwg_bytes(file, true);
  for (const std::string& answer : {replaced, merged}) {
    const auto json = Json::parse(answer);
    if (json["status"] == "ok") continue;
    const std::string message = json["message"];
    // Any failure must be one of the reader's two known refusals; any other message fails the
    // test.
    EXPECT_TRUE(message == "Invalid file format" || message.starts_with("Unsupported DWG version: ")) << message;
  }
  return replaced;
}

}  // namespace

TEST(EngineDwg, LogsTheVersionItDetects) {
  Engine engine;
  engine.load_dwg_bytes(two_entities(), false);
  // 64 zero bytes with "AC1009" written at the start.
  std::vector<std::uint8_t> old(64, 0);
  std::copy_n("AC1009", 6, old.begin());
  EXPECT_EQ(engine.load_dwg_bytes(old, false), R"({"message":"Unsupported DWG version: AC1009","status":"error"})");
  // Only the good file adds a log line; the refused version adds none.
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.log().lines().back(), "DWG version detected: AC1015 (AC1015)");
}

TEST(EngineDwg, ReplacingDropsTheCommandSelectionAndUndoButKeepsTheFileName) {
  Engine engine;
  engine.set_filename("site.dwg");
  // Two clicks in LINE make a line and leave the command running, so there is something to undo.
  engine.begin_command("LINE");
  engine.click(0, 0, false);
  engine.click(5, 0, false);
  ASSERT_TRUE(engine.can_undo());
  const auto before = engine.data_version();
  const auto answer = Json::parse(engine.load_dwg_bytes(two_entities(), false));
  EXPECT_EQ(answer["entities"], 2);
  EXPECT_EQ(engine.entity_count(), 2u);
  // A replace bumps the data version exactly once and clears the undo history.
  EXPECT_EQ(engine.data_version(), before + 1);
  EXPECT_FALSE(engine.can_undo());
  EXPECT_EQ(Json::parse(engine.command_state())["status"], "idle");
  EXPECT_EQ(engine.filename(), "site.dwg");
}

TEST(EngineDwg, MergingKeepsTheDrawingAndItsUndo) {
  Engine engine;
  engine.begin_command("LINE");
  engine.click(0, 0, false);
  engine.click(5, 0, false);
  // Cancelled, so the merge starts from an idle command with one line drawn.
  engine.cancel_command();
  ASSERT_EQ(engine.entity_count(), 1u);
  const auto before = engine.data_version();
  const auto answer = Json::parse(engine.load_dwg_bytes(two_entities(), true));
  EXPECT_EQ(answer["merge"], true);
  EXPECT_EQ(answer["entities"], 2);
  // The one drawn line plus the two merged entities.
  EXPECT_EQ(engine.entity_count(), 3u);
  EXPECT_EQ(engine.data_version(), before + 1);
  EXPECT_TRUE(engine.can_undo());
}

TEST(EngineDwg, AFailedLoadLeavesEverythingAsItWas) {
  std::vector<std::uint8_t> past_end = two_entities();
  // Writes, at byte 18, a value one past the file's length; alongside it runs a 3-byte file that
  // is too short to read.
  DwgFileBuilder::put_u32(past_end, 13 + 5, static_cast<std::uint32_t>(past_end.size()) + 1);
  for (const auto& file : {std::vector<std::uint8_t>{'A', 'C', '1'}, past_end}) {
    for (bool merge : {false, true}) {
      Engine engine;
      engine.set_filename("keep.dwg");
      engine.begin_command("LINE");
      engine.click(0, 0, false);
      engine.click(5, 0, false);
      const auto version = engine.data_version();
      EXPECT_EQ(engine.load_dwg_bytes(file, merge), R"({"message":"Invalid file format","status":"error"})");
      EXPECT_EQ(engine.data_version(), version);
      EXPECT_EQ(engine.entity_count(), 1u);
      EXPECT_TRUE(engine.can_undo());
      EXPECT_EQ(engine.filename(), "keep.dwg");
      // Even the running LINE command survives a failed load.
      EXPECT_EQ(Json::parse(engine.command_state())["status"], "active");
    }
  }
}

TEST(EngineDwg, ALineWithAnUndefinedEndIsSkippedAndTheDrawingZoomsToTheRest) {
  DwgFileBuilder b;
  // The line's end has a NaN x, so only the circle can be read.
  b.entry(1, b.line(0, 0, std::numeric_limits<double>::quiet_NaN(), 1));
  b.entry(2, b.circle(10, 10, 1));
  Engine engine;
  const auto answer = Json::parse(engine.load_dwg_bytes(b.build(), false));
  EXPECT_EQ(answer["skipped"], 1);
  // The extents come from the circle alone: center (10,10), radius 1.
  EXPECT_EQ(engine.extents_json(), R"({"maxX":11.0,"maxY":11.0,"minX":9.0,"minY":9.0})");
  EXPECT_EQ(Json::parse(engine.zoom_extents())["status"], "ok");
  // The skipped line leaves no non-finite value in the view's scale.
  EXPECT_TRUE(std::isfinite(engine.view().transform().scale));
}

// Every real file answers a success or one of the reader's errors, with
// either merge flag; the damaged ones answer as they must.
TEST(EngineDwg, WhatIsReadIsDrawnAndSavedAsDxf) {
  DwgFileBuilder b;
  b.entry(1, b.layer("Walls", 1));
  b.entry(2, b.line(0, 0, 4, 4));
  b.entry(3, b.circle(1, 1, 2));
  b.entry(4, b.arc(1, 1, 2, 0, 1));
  b.entry(5, b.polyline({{0, 0}, {1, 0}, {1, 1}}));
  b.entry(6, b.text(2, 0, "Hall", 3, 3));
  b.entry(7, b.point(9, 9));
  b.entry(8, b.block("DOOR", 5, 5, 0x30));
  b.entry(9, b.ellipse(0, 0, 3, 0, 0.5));
  Engine engine;
  // Nine entries, one of them a layer, give eight entities.
  ASSERT_EQ(Json::parse(engine.load_dwg_bytes(b.build(), false))["entities_ok"], 8);
  // The reference names a block the file does not define: it draws nothing.
  EXPECT_EQ(Json::parse(engine.display_list()).size(), 7u);
  const std::string dxf = engine.save_dxf_to_string();
  Engine again;
  EXPECT_EQ(Json::parse(again.load_dxf(dxf))["status"], "ok");
  // All eight, the block reference included, survive a round trip through DXF text.
  EXPECT_EQ(again.entity_count(), 8u);
}

TEST(EngineDwg, RealFilesLoadOrAreRefused) {
  // The path comes from a build macro; without that directory the test is skipped rather than
  // failed.
  const fs::path root = VANTREL_DWG_FIXTURES;
  if (!fs::is_directory(root)) GTEST_SKIP() << "no fixtures at " << root;
  std::size_t files = 0;
  Engine engine;
  // The walk is recursive and reuses one engine, so each file loads on top of the one before it.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dwg") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    load_both_ways(engine, file_bytes(entry.path()));
  }
  EXPECT_GT(files, 0u);
  struct Damaged {
    const char* file;
    const char* answer;
  };
  // Each damaged file is loaded by replace only and must give exactly its stated answer.
  for (const Damaged d : {Damaged{"five_bytes.dwg", R"({"message":"Invalid file format","status":"error"})"},
                          Damaged{"version_only_AC1015.dwg", R"({"message":"Invalid file format","status":"error"})"},
                          Damaged{"r14_v_patched_AC1013.dwg",
                                  R"({"message":"Unsupported DWG version: AC1013","status":"error"})"}})
    EXPECT_EQ(engine.load_dwg_bytes(file_bytes(root / "corrupt" / d.file), false), d.answer) << d.file;
}

// Inputs that once broke the reader under fuzzing, kept so the plain build
// replays them.
TEST(EngineDwg, FuzzingRegressionsLoadOrAreRefused) {
  // There is no skip here: std::filesystem::directory_iterator throws if this directory is
  // missing.
  const fs::path root = VANTREL_DWG_REGRESSIONS;
  Engine engine;
  for (const auto& entry : fs::directory_iterator(root)) {
    // Every regular file except ".md" notes is loaded, whatever its extension.
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().string());
    load_both_ways(engine, file_bytes(entry.path()));
  }
}
