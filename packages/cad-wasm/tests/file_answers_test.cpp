// The answers of loads and write-blocks as the page reads them: keys in byte
// order, warnings only when there are any.
#include "cad/engine/file_answers.h"

#include <gtest/gtest.h>

using namespace cad;

// The expected answers list their keys in byte order, so "message" precedes "status", and
// "entities", "layers", "status", "warnings" follow one another.
TEST(FileAnswers, DxfLoads) {
  dxf::LoadResult refused;
  refused.message = "Parse error: File too short";
  dxf::LoadResult loaded;
  loaded.ok = true;
  loaded.entities = 2;
  loaded.layers = 1;
  // cut differs from loaded only by one warning, and only its answer carries the warnings key,
  // since loaded's list is empty.
  dxf::LoadResult cut = loaded;
  cut.warnings = {"File ended early: no end-of-file marker"};
  const struct {
    const dxf::LoadResult& result;
    const char* answer;
  } cases[] = {
      {refused, R"({"message":"Parse error: File too short","status":"error"})"},
      {loaded, R"({"entities":2,"layers":1,"status":"ok"})"},
      {cut, R"({"entities":2,"layers":1,"status":"ok","warnings":["File ended early: no end-of-file marker"]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(load_answer_json(c.result), c.answer);
  Drawing drawing;
  // A text of only the end-of-file marker loads as ok with no entities, yet the answer still
  // counts one layer.
  EXPECT_EQ(load_answer_json(dxf::load_dxf(drawing, "0\nEOF")), R"({"entities":0,"layers":1,"status":"ok"})");
}

TEST(FileAnswers, DwgLoads) {
  dwg::DwgLoadResult refused;
  refused.message = "Invalid file format";
  dwg::DwgLoadResult loaded;
  loaded.ok = true;
  loaded.version = "AC1015";
  // Compared with the answers, the first four counts show as entities_ok, layers_ok,
  // handles_mapped and skipped: {1, 1, 2, 1, 0} gives 1, 1, 2 and 1.
  loaded.counts = {1, 1, 2, 1, 0};
  loaded.entities = 1;
  loaded.layers = 2;
  dwg::DwgLoadResult nothing_read = loaded;
  nothing_read.merge = true;
  nothing_read.counts = {0, 0, 0, 4, 4};
  nothing_read.entities = 0;
  // This answer keeps status "ok" while succeeded is false, so the two keys are reported
  // independently.
  nothing_read.warnings = {"File ended early: 4 of its objects lie past its end"};
  const struct {
    const dwg::DwgLoadResult& result;
    const char* answer;
  } cases[] = {
      {refused, R"({"message":"Invalid file format","status":"error"})"},
      {loaded, R"({"entities":1,"entities_ok":1,"handles_mapped":2,"layers":2,"layers_ok":1,"merge":false,)"
               R"("skipped":1,"status":"ok","succeeded":true,"version":"AC1015"})"},
      {nothing_read, R"({"entities":0,"entities_ok":0,"handles_mapped":0,"layers":2,"layers_ok":0,"merge":true,)"
                     R"("skipped":4,"status":"ok","succeeded":false,"version":"AC1015",)"
                     R"("warnings":["File ended early: 4 of its objects lie past its end"]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(load_answer_json(c.result), c.answer);
}

TEST(FileAnswers, WriteBlocks) {
  dxf::WriteBlockResult refused;
  refused.message = "no selection";
  dxf::WriteBlockResult chosen;
  chosen.ok = true;
  chosen.count = 2;
  chosen.dxf = "  0\nEOF\n";
  dxf::WriteBlockResult named = chosen;
  named.block = "Mark";
  named.count = 1;
  EXPECT_EQ(write_block_answer_json(refused), R"({"message":"no selection","status":"error"})");
  EXPECT_EQ(write_block_answer_json(chosen), R"({"count":2,"dxf":"  0\nEOF\n","status":"ok"})");
  // The block key appears only for a named write-block; an unnamed one answers with count, dxf and
  // status alone.
  EXPECT_EQ(write_block_answer_json(named), R"({"block":"Mark","count":1,"dxf":"  0\nEOF\n","status":"ok"})");
}
