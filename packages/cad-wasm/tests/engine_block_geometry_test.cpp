// A drawing made of block references, as most real drawings are (a title
// block inserted at the origin): its extents and ZOOM E show what the
// references draw, and a click on a drawn line of a reference chooses it,
// idle and for the block commands, after a DXF load as after drawing.
#include <gtest/gtest.h>

#include <string>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

using namespace cad;

namespace block_geometry {

// A sheet frame of four lines (0,0)-(297,210) in block "TB", inserted once
// at the origin, and nothing else.
std::string title_block_dxf() {
  std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nTB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nTB\n";
  const double frame[4][4] = {{0, 0, 297, 0}, {297, 0, 297, 210}, {297, 210, 0, 210}, {0, 210, 0, 0}};
  for (const auto& l : frame)
    dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(l[0]) + "\n20\n" + std::to_string(l[1]) + "\n30\n0\n11\n" +
           std::to_string(l[2]) + "\n21\n" + std::to_string(l[3]) + "\n31\n0\n";
  dxf += "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nTB\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
  return dxf;
}

class BlockGeometry : public ::testing::Test {
 protected:
  BlockGeometry() {
    engine.view().set_canvas_size(1000, 800);
    engine.load_dxf(title_block_dxf());
  }
  Engine engine;
};

TEST_F(BlockGeometry, ExtentsAndZoomExtentsShowTheWholeSheet) {
  const Json extents = Json::parse(engine.extents_json());
  EXPECT_EQ(extents["minX"], 0.0);
  EXPECT_EQ(extents["minY"], 0.0);
  EXPECT_EQ(extents["maxX"], 297.0);
  EXPECT_EQ(extents["maxY"], 210.0);

  ASSERT_EQ(Json::parse(engine.zoom_extents())["status"], "ok");
  const Point2D top_left = engine.view().to_world({0, 0});
  const Point2D bottom_right = engine.view().to_world({1000, 800});
  EXPECT_LE(top_left.x, 0.0);
  EXPECT_GE(top_left.y, 210.0);
  EXPECT_GE(bottom_right.x, 297.0);
  EXPECT_LE(bottom_right.y, 0.0);
  EXPECT_GT(engine.view().transform().scale, 2.0) << "the sheet fills the view, not a point";
}

TEST_F(BlockGeometry, BlockCommandsTakeTheReferenceByAFrameLine) {
  engine.zoom_extents();
  engine.begin_command("BEDIT");
  EXPECT_EQ(Json::parse(engine.click(150, 105, false))["message"], "No block reference found at that point.")
      << "the middle of the sheet draws nothing";
  const Json chosen = Json::parse(engine.click(150, 0, false));
  EXPECT_NE(chosen["status"], "error") << chosen.dump();
  EXPECT_EQ(chosen["prompt"].get<std::string>().rfind("Block editor [TB]", 0), 0u) << chosen.dump();
}

TEST_F(BlockGeometry, AnIdleClickOnAFrameLineSelectsTheReferenceWithItsGrips) {
  engine.zoom_extents();
  const Json nothing = Json::parse(engine.click(150, 105, false));
  EXPECT_TRUE(nothing["picked"].is_null()) << nothing.dump();
  const Json picked = Json::parse(engine.click(297, 100, false));
  ASSERT_TRUE(picked["picked"].is_string()) << picked.dump();
  EXPECT_EQ(picked["selection"].size(), 1u);
  const Json grips = Json::parse(engine.grips_for(picked["picked"].get<std::string>()));
  EXPECT_FALSE(grips.empty()) << grips.dump();
  engine.clear_selection();
  EXPECT_EQ(Json::parse(engine.select_window(-1, -1, 298, 211, false)).size(), 1u);
  engine.clear_selection();
  EXPECT_EQ(Json::parse(engine.select_window(-1, -1, 200, 211, false)).size(), 0u) << "part of the sheet only";
  EXPECT_EQ(Json::parse(engine.select_window(100, 50, 200, 150, true)).size(), 0u) << "inside, touching no line";
  EXPECT_EQ(Json::parse(engine.select_window(100, -5, 200, 5, true)).size(), 1u) << "over the lower frame line";
}

}  // namespace block_geometry
