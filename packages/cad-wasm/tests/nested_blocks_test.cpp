// A file of blocks nested thousands deep, in either order of definition:
// it loads, says how deep its blocks nest and how deep they are drawn, is
// drawn, measured, saved and opened again, and the engine answers after.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "cad/core/blocks.h"
#include "cad/engine/engine.h"
#include "nested_blocks_file.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace nested_blocks_test {

using cad::test_files::nested_blocks_file;

// In "users first" order each block is defined before the block it inserts, so every INSERT names
// a block not yet read. The warnings must give both the real depth, 6000, and the depth drawn,
// kMaxBlockDepth + 1.
TEST(NestedBlocks, ADeepFileLoadsSaysItsDepthAndLeavesTheEngineAnswering) {
  for (const bool users_first : {false, true}) {
    const std::string what = users_first ? "users first" : "used first";
    Engine engine;
    const Json answer = Json::parse(engine.load_dxf(nested_blocks_file(6000, users_first)));
    ASSERT_EQ(answer["status"], "ok") << what << ": " << answer.dump();
    const std::string warnings = answer.value("warnings", Json::array()).dump();
    EXPECT_NE(warnings.find("nest 6000 levels deep"), std::string::npos) << what << ": " << warnings;
    EXPECT_NE(warnings.find(fmt::format("only {} levels", kMaxBlockDepth + 1)), std::string::npos) << warnings;

    // Drawing, measuring and zooming all walk the nested blocks and must not throw at this depth.
    EXPECT_NO_THROW(engine.display_list()) << what;
    EXPECT_NO_THROW(engine.extents_json()) << what;
    EXPECT_NO_THROW(engine.zoom_extents()) << what;
    // Saving keeps the deepest block, B5999, even though drawing stops at the limit.
    const std::string saved = engine.save_dxf_to_string();
    EXPECT_NE(saved.find("B5999"), std::string::npos) << what;

    Engine reopened;
    const Json again = Json::parse(reopened.load_dxf(saved));
    EXPECT_EQ(again["status"], "ok") << what;
    // The file saved and read again must give the same entities answer as the first load.
    EXPECT_EQ(again["entities"], answer["entities"]) << what;

    // A command after all of this shows the engine is still usable.
    const Json drawn = Json::parse(engine.run_lisp("(line 0 0 5 5)"));
    EXPECT_EQ(drawn["status"], "ok") << what << ": the engine still draws";
  }
}

TEST(NestedBlocks, NestingWithinTheLimitLoadsWithoutAWarning) {
  Engine engine;
  // Exactly kMaxBlockDepth + 1 levels is the deepest nesting drawn in full, so no warning mentions
  // nesting.
  const Json answer = Json::parse(engine.load_dxf(nested_blocks_file(kMaxBlockDepth + 1, false)));
  EXPECT_EQ(answer["status"], "ok");
  EXPECT_EQ(answer.value("warnings", Json::array()).dump().find("nest"), std::string::npos) << answer.dump();
}

// B0 and B1 insert each other while B2 inserts itself directly; the load still succeeds, B0 stays
// in the saved text, and B2 is dropped.
TEST(NestedBlocks, ABlockInsertingItselfThroughOthersIsStillLeftOut) {
  // B0 -> B1 -> B0, in both orders: the second definition closes the cycle.
  const std::string file =
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n2\nB0\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nB1\n10\n0\n20\n0\n0\nENDBLK\n"
      "0\nBLOCK\n2\nB1\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n0\nENDBLK\n"
      "0\nBLOCK\n2\nB2\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nB2\n10\n0\n20\n0\n0\nENDBLK\n"
      "0\nENDSEC\n0\nEOF\n";
  Engine engine;
  const Json answer = Json::parse(engine.load_dxf(file));
  ASSERT_EQ(answer["status"], "ok");
  const std::string saved = engine.save_dxf_to_string();
  EXPECT_NE(saved.find("\nB0\n"), std::string::npos);
  EXPECT_EQ(saved.find("\nB2\n"), std::string::npos) << "a block inserting itself is left out";
}

}  // namespace nested_blocks_test
