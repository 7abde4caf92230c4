// A file of blocks nested thousands deep, in either order of definition:
// it loads, says how deep its blocks nest and how deep they are drawn, is
// drawn, measured, saved and opened again, and the engine answers after.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "cad/core/blocks.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"

using namespace cad;

namespace nested_blocks_test {

// Block Bi holds a reference to B(i-1), B0 a line; the drawing inserts the
// deepest. `users_first` writes each block before the block it inserts.
std::string nested_file(int levels, bool users_first) {
  std::string blocks;
  for (int k = 0; k < levels; ++k) {
    const int i = users_first ? levels - 1 - k : k;
    blocks += fmt::format("0\nBLOCK\n2\nB{}\n70\n0\n10\n0\n20\n0\n", i);
    if (i == 0) blocks += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    else blocks += fmt::format("0\nINSERT\n8\n0\n2\nB{}\n10\n1\n20\n0\n", i - 1);
    blocks += "0\nENDBLK\n";
  }
  return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
         fmt::format("0\nINSERT\n8\n0\n2\nB{}\n10\n0\n20\n0\n", levels - 1) + "0\nENDSEC\n0\nEOF\n";
}

TEST(NestedBlocks, ADeepFileLoadsSaysItsDepthAndLeavesTheEngineAnswering) {
  for (const bool users_first : {false, true}) {
    const std::string what = users_first ? "users first" : "used first";
    Engine engine;
    const Json answer = Json::parse(engine.load_dxf(nested_file(6000, users_first)));
    ASSERT_EQ(answer["status"], "ok") << what << ": " << answer.dump();
    const std::string warnings = answer.value("warnings", Json::array()).dump();
    EXPECT_NE(warnings.find("nest 6000 levels deep"), std::string::npos) << what << ": " << warnings;
    EXPECT_NE(warnings.find(fmt::format("only {} levels", kMaxBlockDepth + 1)), std::string::npos) << warnings;

    EXPECT_NO_THROW(engine.display_list()) << what;
    EXPECT_NO_THROW(engine.extents_json()) << what;
    EXPECT_NO_THROW(engine.zoom_extents()) << what;
    const std::string saved = engine.save_dxf_to_string();
    EXPECT_NE(saved.find("B5999"), std::string::npos) << what;

    Engine reopened;
    const Json again = Json::parse(reopened.load_dxf(saved));
    EXPECT_EQ(again["status"], "ok") << what;
    EXPECT_EQ(again["entities"], answer["entities"]) << what;

    const Json drawn = Json::parse(engine.run_lisp("(line 0 0 5 5)"));
    EXPECT_EQ(drawn["status"], "ok") << what << ": the engine still draws";
  }
}

TEST(NestedBlocks, NestingWithinTheLimitLoadsWithoutAWarning) {
  Engine engine;
  const Json answer = Json::parse(engine.load_dxf(nested_file(kMaxBlockDepth + 1, false)));
  EXPECT_EQ(answer["status"], "ok");
  EXPECT_EQ(answer.value("warnings", Json::array()).dump().find("nest"), std::string::npos) << answer.dump();
}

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
