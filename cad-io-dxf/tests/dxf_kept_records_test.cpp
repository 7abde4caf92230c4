// Records of kinds the drawing does not model come back where they were
// after a save, and every handle a saved file names is one it holds: the
// small files of tests/data/kept-records, one fault each.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "../src/dxf_pairs.h"
#include "cad/core/block_ops.h"
#include "cad/io_dxf/dxf_reader.h"
#include "cad/io_dxf/dxf_writer.h"
#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

using testing::file_text;

// Loads one of the small fixture files by name from the kept-records folder under the directory
// the VANTREL_DXF_TEST_DATA macro names.
std::string kept_record_file(const std::string& name) {
  return file_text(std::filesystem::path(VANTREL_DXF_TEST_DATA) / "kept-records" / name);
}

// One group code and its value, the value held in its own string so the list stays usable once the
// saved text it was split from is gone.
struct SavedPair {
  int code;
  std::string value;
};

// The pairs of a saved file (written by this program: one code and one value
// line each).
std::vector<SavedPair> saved_pairs(const std::string& text) {
  std::vector<SavedPair> pairs;
  for (const Pair& p : pairs_of(text)) pairs.push_back({p.code, std::string(p.value)});
  return pairs;
}

std::string saved(const std::string& file) {
  // Reads the file, then saves the document together with the extras the read kept, so records of
  // kinds the drawing does not model are written too; a failed read is reported with the reader's
  // message.
  auto read = read_dxf(file);
  EXPECT_TRUE(std::holds_alternative<DxfReadOutcome>(read)) << std::get<std::string>(read);
  const auto& outcome = std::get<DxfReadOutcome>(read);
  auto text = save_dxf_to_string(outcome.document, &outcome.extras);
  return std::get<std::string>(text);
}

// Handles named by a pointer (320-369, 390, 480, 481, 1005) that no record
// of the text has (5, or 105 for a dimension style).
std::vector<std::string> dangling_handles(const std::vector<SavedPair>& pairs) {
  // First pass: every handle a record declares, from its 5 pair, or from 105 inside a DIMSTYLE
  // record; type holds the kind of the current record, taken from the last 0 pair.
  std::set<std::string> held;
  std::string type;
  for (const SavedPair& p : pairs) {
    if (p.code == 0) type = p.value;
    if (p.code == 5 || (p.code == 105 && type == "DIMSTYLE")) held.insert(p.value);
  }
  std::vector<std::string> dangling;
  for (const SavedPair& p : pairs) {
    const bool reference =
        (p.code >= 320 && p.code <= 369) || p.code == 390 || p.code == 480 || p.code == 481 || p.code == 1005;
    // A value of 0 names no record and is skipped. Each miss is reported as code and value: a 330
    // naming 1F when no record declares 5 = 1F gives "330 1F", so an empty list means every
    // pointer lands.
    if (reference && p.value != "0" && !held.count(p.value)) dangling.push_back(std::to_string(p.code) + " " + p.value);
  }
  return dangling;
}

// Each record of the type: the block it is written in ("" in ENTITIES), its
// owner, and the record written before it in the same place.
struct Placed {
  std::string block, owner, before;
};
std::vector<Placed> placed(const std::vector<SavedPair>& pairs, const std::string& type) {
  std::vector<Placed> found;
  std::string section, block, previous, current;
  bool in_record = false;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const SavedPair& p = pairs[i];
    // A section's name is the 2 pair right after a SECTION pair; a block's name is the 2 pair
    // while the current record is a BLOCK.
    if (p.code == 2 && i > 0 && pairs[i - 1].value == "SECTION") section = p.value;
    if (p.code == 2 && current == "BLOCK") block = p.value;
    if (p.code != 0) {
      // Only the first 330 of a matching record becomes its owner; later 330 pairs in the same
      // record are ignored.
      if (in_record && p.code == 330 && found.back().owner.empty()) found.back().owner = p.value;
      continue;
    }
    // previous is the kind of the record just before, whatever it is, so a record that opens a
    // block reports BLOCK, as in the MARK case below.
    previous = current;
    current = p.value;
    in_record = current == type;
    // ENDBLK ends the block; in ENTITIES the block is reported as empty whatever name is held.
    if (current == "ENDBLK") block.clear();
    if (in_record) found.push_back({section == "ENTITIES" ? "" : block, "", previous});
  }
  return found;
}

// The handle of the block record named `name`.
std::string block_record(const std::vector<SavedPair>& pairs, const std::string& name) {
  // Finds a BLOCK_RECORD whose 2 pair is the name and returns a 5 pair that comes before that 2
  // pair in the same record.
  for (std::size_t i = 0; i + 2 < pairs.size(); ++i)
    if (pairs[i].code == 0 && pairs[i].value == "BLOCK_RECORD")
      for (std::size_t j = i + 1; j < pairs.size() && pairs[j].code != 0; ++j)
        if (pairs[j].code == 2 && pairs[j].value == name)
          for (std::size_t k = i + 1; k < j; ++k)
            if (pairs[k].code == 5) return pairs[k].value;
  return "<none>";
}

TEST(DxfKeptRecords, UnknownKindsComeBackInTheirPlace) {
  struct Case {
    std::string file, type, block_record, block, before;
  };
  // Each case: the fixture, the kept kind, the block record that must own it, the block it must be
  // written in (empty in ENTITIES) and the kind of the record written just before it.
  const Case cases[] = {
      {"model-space.dxf", "TRACE", "*Model_Space", "", "LINE"},
      {"paper-space.dxf", "SHAPE", "*Paper_Space", "", "LINE"},
      {"block.dxf", "MESH", "MARK", "MARK", "BLOCK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string once = saved(kept_record_file(c.file));
    const auto pairs = saved_pairs(once);
    const auto records = placed(pairs, c.type);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].block, c.block);
    EXPECT_EQ(records[0].owner, block_record(pairs, c.block_record));
    EXPECT_EQ(records[0].before, c.before);
    EXPECT_EQ(dangling_handles(pairs), std::vector<std::string>{});
    // Saved again, it is still there once.
    EXPECT_EQ(placed(saved_pairs(saved(once)), c.type).size(), 1u);
  }
}

TEST(DxfKeptRecords, KeptRecordsKeepTheirValuesAndLoseWhatNamesOtherFiles) {
  const std::string file = testing::section_text("ENTITIES", testing::pairs_text({{0, "3DSOLID"},
                                                                                  {5, "2A"},
                                                                                  {102, "{ACAD_REACTORS"},
                                                                                  {330, "77"},
                                                                                  {102, "}"},
                                                                                  {330, "1F"},
                                                                                  {100, "AcDbEntity"},
                                                                                  {8, "0"},
                                                                                  {100, "AcDbModelerGeometry"},
                                                                                  {70, "1"},
                                                                                  {1, "acis data"},
                                                                                  {350, "99"},
                                                                                  {0, "LINE"}}));
  // Handle and owner pairs are left out of the comparison; what remains shows the reactor group
  // and the 350 pointer to a handle no record holds are dropped, while the data pairs keep their
  // order.
  const auto pairs = saved_pairs(saved(file));
  std::vector<std::string> solid;
  bool in_solid = false;
  for (const SavedPair& p : pairs) {
    if (p.code == 0)
      in_solid = p.value == "3DSOLID";
    else if (in_solid && p.code != 5 && p.code != 330)
      solid.push_back(std::to_string(p.code) + " " + p.value);
  }
  EXPECT_EQ(solid,
            (std::vector<std::string>{"100 AcDbEntity", "8 0", "100 AcDbModelerGeometry", "70 1", "1 acis data"}));
  EXPECT_EQ(dangling_handles(pairs), std::vector<std::string>{});
}

TEST(DxfKeptRecords, AnEditedDrawingKeepsWhatFollowedAnErasedEntity) {
  auto read = read_dxf(kept_record_file("model-space.dxf"));
  auto& outcome = std::get<DxfReadOutcome>(read);
  ASSERT_EQ(outcome.extras.kept_entities.size(), 1u);
  ASSERT_TRUE(outcome.extras.kept_entities[0].after);
  // The kept TRACE records the entity it followed; once that entity is erased, the save writes the
  // TRACE after the last entity left in model space, a CIRCLE.
  outcome.document.remove_entity(*outcome.extras.kept_entities[0].after);
  const auto pairs = saved_pairs(std::get<std::string>(save_dxf_to_string(outcome.document, &outcome.extras)));
  const auto records = placed(pairs, "TRACE");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].block, "");
  EXPECT_EQ(records[0].before, "CIRCLE");  // at the end of model space
}

TEST(DxfKeptRecords, DimensionStylesAndDictionariesNameWhatTheSavedFileHolds) {
  const std::string text = saved(kept_record_file("dimstyle-and-dictionary.dxf"));
  const auto pairs = saved_pairs(text);
  EXPECT_EQ(dangling_handles(pairs), std::vector<std::string>{});
  std::map<int, std::string> dimstyle;
  bool in_plan = false;
  for (const SavedPair& p : pairs) {
    // The Plan record's pairs run from its 2 pair to the next 0 pair; emplace keeps the first
    // value each code has there.
    if (p.code == 0) in_plan = false;
    if (p.code == 2 && p.value == "Plan") in_plan = true;
    if (in_plan) dimstyle.emplace(p.code, p.value);
  }
  const std::string tick = block_record(pairs, "_TICK");
  EXPECT_EQ(dimstyle[341], tick);
  EXPECT_EQ(dimstyle[342], tick);
  EXPECT_EQ(dimstyle[343], tick);
  // Read back, the style names its text style and arrow blocks as before.
  auto again = read_dxf(text);
  const DimStyle* plan = std::get<DxfReadOutcome>(again).document.tables().dim_styles.find("Plan");
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->text_style, "Narrow");
  EXPECT_EQ(plan->arrow_block, "_TICK");
}

TEST(DxfKeptRecords, ABadGroupCodeNamesItsLine) {
  const std::string file = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n1O\n5\n0\nENDSEC\n0\nEOF\n";
  Drawing drawing;
  EXPECT_EQ(load_dxf(drawing, file).message, "Parse error: line 9: '1O' is not a group code");
}

}  // namespace
}  // namespace cad::dxf
