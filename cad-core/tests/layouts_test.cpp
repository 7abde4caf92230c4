/*
 * Tests LayoutList together with page setups, viewport registration and the XP scale parser. The
 * list starts with a Model layout of id 0 and hands out new ids. Most calls reply with an
 * OpResult. create and parse_xp_scale instead return a variant holding either the value or an
 * OpResult.
 */
#include "cad/core/layouts.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(Layouts, NewListHoldsModelOnly) {
  LayoutList list;
  ASSERT_EQ(list.layouts().size(), 1u);
  EXPECT_EQ(list.layouts()[0].name, "Model");
  EXPECT_TRUE(list.layouts()[0].is_model);
  EXPECT_EQ(list.current_id(), 0u);
}

TEST(Layouts, CreateRemoveRenameAndCurrent) {
  LayoutList list;
  // Names are trimmed, so the next create of "Sheet 1" is a duplicate.
  EXPECT_EQ(std::get<LayoutId>(list.create(" Sheet 1 ")), 1u);
  EXPECT_EQ(std::get<OpResult>(list.create("Sheet 1")).message, "duplicate layout name: Sheet 1");
  EXPECT_EQ(std::get<OpResult>(list.create("  ")).message, "empty layout name");
  EXPECT_EQ(std::get<LayoutId>(list.create("Sheet 2")), 2u);
  EXPECT_TRUE(list.set_current(1).ok);
  EXPECT_EQ(list.set_current(9).message, "layout not found: 9");
  EXPECT_EQ(list.remove(0).message, "cannot remove Model layout");
  EXPECT_EQ(list.remove(7).message, "layout not found: 7");
  // Removing the current layout sends current back to Model, id 0.
  EXPECT_TRUE(list.remove(1).ok);
  EXPECT_EQ(list.current_id(), 0u);
  EXPECT_EQ(list.find(2)->tab_order, 2u);  // tab orders keep their gaps
  EXPECT_EQ(std::get<LayoutId>(list.create("Sheet 3")), 3u);  // ids are never reused
  // Model may be renamed; success carries an empty message and the name is trimmed.
  EXPECT_EQ(list.rename(0, " Modelo ").message, "");
  EXPECT_EQ(list.find(0)->name, "Modelo");
  // Unlike the set_current and remove messages, this not-found message omits the id.
  EXPECT_EQ(list.rename(42, "x").message, "layout not found");
}

TEST(Layouts, PageSetups) {
  LayoutList list;
  // Paper and orientation names ignore case, and Tabloid is accepted as another name for AnsiB.
  EXPECT_TRUE(list.set_page_setup(0, "a3", "landscape", 2.0, {}).ok);
  EXPECT_EQ(list.find(0)->page_setup.paper.name(), "A3");
  EXPECT_TRUE(list.set_page_setup(0, "Tabloid", "PORTRAIT", 1.0, {}).ok);
  EXPECT_EQ(list.find(0)->page_setup.paper.name(), "AnsiB");
  // Custom cannot be picked by name.
  EXPECT_EQ(list.set_page_setup(0, "Custom", "portrait", 1.0, {}).message, "unknown paper size");
  EXPECT_EQ(list.set_page_setup(0, "A4", "sideways", 1.0, {}).message, "unknown orientation");
  EXPECT_EQ(list.set_page_setup(5, "A4", "portrait", 1.0, {}).message, "layout not found");

  PageSetup a4;
  a4.orientation = Orientation::Landscape;
  // With the default paper in landscape, the expected area is 284.3 by 197.3 mm; a left margin of
  // 300 leaves no room, so no area is returned.
  auto area = a4.printable_area();
  ASSERT_TRUE(area);
  EXPECT_NEAR(area->first, 284.3, 1e-9);
  EXPECT_NEAR(area->second, 197.3, 1e-9);
  a4.margins.left = 300;
  EXPECT_FALSE(a4.printable_area());
  PaperSize custom{PaperSize::Kind::Custom, 100, 50.5};
  // Custom sizes print their millimetre values with at least one decimal.
  EXPECT_EQ(custom.name(), "Custom { width_mm: 100.0, height_mm: 50.5 }");
}

TEST(Layouts, ViewportRegistrations) {
  LayoutList list;
  EXPECT_FALSE(list.is_registered(1, 7));
  // Registering twice is harmless, and layouts 1 and 2 need not exist in the list.
  list.register_viewport(1, 7);
  list.register_viewport(1, 7);
  list.register_viewport(2, 7);
  EXPECT_TRUE(list.is_registered(1, 7));
  // Unregistering takes only the viewport id and clears it from every layout.
  list.unregister_viewport(7);
  EXPECT_FALSE(list.is_registered(2, 7));
}

TEST(Layouts, XpScaleTexts) {
  // Blanks are trimmed, and the factor is paper over drawing units: 1/100 = 0.01.
  auto scale = std::get<XpScale>(parse_xp_scale(" 1=100XP "));
  EXPECT_DOUBLE_EQ(scale.factor, 0.01);
  EXPECT_EQ(scale.standard_text, "1=100XP");
  // A lowercase xp suffix is accepted and written back as XP, with 2 shown as 2.0.
  EXPECT_EQ(std::get<XpScale>(parse_xp_scale("0.5=2xp")).standard_text, "0.5=2.0XP");
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"", "empty XP scale string"},
      {"100XP", "invalid XP scale format: '100XP'"},
      {"1=2=3", "invalid XP scale format: '1=2=3'"},
      {"1=0XP", "drawing_units must be positive"},
      {"-1=5", "paper_units must be positive"},
  };
  // The XP suffix is optional, since -1=5 gets past the format check to the sign check.
  for (const auto& c : cases) EXPECT_EQ(std::get<OpResult>(parse_xp_scale(c.text)).message, c.message) << c.text;
  // Unparsable numbers are reported with the side's name as a prefix.
  EXPECT_TRUE(std::get<OpResult>(parse_xp_scale("x=5")).message.starts_with("paper_units: "));
  EXPECT_TRUE(std::get<OpResult>(parse_xp_scale("5=y")).message.starts_with("drawing_units: "));
}
