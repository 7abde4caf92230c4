/*
 * Checks render_state_json, which reports the data version and a fixed set of display variables.
 * The values come from the sysvar table, or from per-variable fallbacks when the table lacks them.
 * The file also checks that VisualStyle keeps any text, starting at "wireframe". It checks that
 * CoordinateConverter maps between screen and world with scale and offsets only, leaving y
 * unflipped.
 */
#include "cad/engine/view/render_state.h"

#include <gtest/gtest.h>

#include "cad/engine/view/coordinate_converter.h"
#include "cad/engine/view/visual_style.h"

using namespace cad;

TEST(RenderState, ReadsTheDisplayVariablesAndTheDataVersion) {
  SysvarTable sysvars = SysvarTable::with_defaults();
  EXPECT_EQ(render_state_json(sysvars, 7),
            R"({"data_version":7,"fillmode":1,"ltscale":1.0,"lwdisplay":1,"osmode":39,"pickadd":1,"pickfirst":1,)"
            R"("psltscale":1})");
  // Text "2" is stored as a real, so it prints as 2.0.
  sysvars.set_from_text("LTSCALE", "2");
  sysvars.set_int("FILLMODE", 0);
  EXPECT_EQ(render_state_json(sysvars, 8),
            R"({"data_version":8,"fillmode":0,"ltscale":2.0,"lwdisplay":1,"osmode":39,"pickadd":1,"pickfirst":1,)"
            R"("psltscale":1})");
}

// An empty table falls back to osmode 0, whereas the table from with_defaults holds 39. The other
// fallbacks match those defaults.
TEST(RenderState, MissingVariablesTakeTheirDefaults) {
  EXPECT_EQ(render_state_json(SysvarTable{}, 1),
            R"({"data_version":1,"fillmode":1,"ltscale":1.0,"lwdisplay":1,"osmode":0,"pickadd":1,"pickfirst":1,)"
            R"("psltscale":1})");
}

TEST(VisualStyle, StoresWhateverTextItIsGiven) {
  VisualStyle style;
  EXPECT_EQ(style.visual_style(), "wireframe");
  style.set_visual_style("2d");
  EXPECT_EQ(style.visual_style(), "2d");
}

// With scale 2 and offsets (10, 20), screen (30, 40) maps to world ((30 - 10) / 2, (40 - 20) / 2)
// = (10, 10).
TEST(CoordinateConverter, ConvertsWithoutTurningTheYAxis) {
  CoordinateConverter converter;
  EXPECT_EQ(converter.screen_to_world(3, 4), (Point2D{3, 4}));
  converter.set_transform(2, 10, 20);
  EXPECT_EQ(converter.screen_to_world(30, 40), (Point2D{10, 10}));
  EXPECT_EQ(converter.world_to_screen(10, 10), (Point2D{30, 40}));
}
