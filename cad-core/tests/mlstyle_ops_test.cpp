/*
 * Tests multiline style editing on a Document. mlstyle_set validates a style and stores it under a
 * trimmed, upper-cased name. Lookup, removal and making a style current all ignore case.
 */
#include "cad/core/mlstyle_ops.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {
MlineElement mline_element(double offset, int color = 256, std::string linetype = "ByLayer") {
  MlineElement e;
  e.offset = offset;
  e.color = color;
  e.linetype = std::move(linetype);
  return e;
}
}  // namespace

TEST(MlineStyles, SetValidatesAndSortsElements) {
  Document doc;
  EXPECT_EQ(mlstyle_set(doc, "x", "", {}, 0).message, "style needs at least 2 elements");
  EXPECT_EQ(mlstyle_set(doc, "x", "", {mline_element(1)}, 0).message, "style needs at least 2 elements");
  // Offsets 1, -2.5 and 0 are stored sorted ascending as -2.5, 0, 1, so the Dashed element lands
  // in the middle and colour 1 lands last.
  ASSERT_TRUE(mlstyle_set(doc, " wall ", "d", {mline_element(1, 1), mline_element(-2.5), mline_element(0, 256, "Dashed")}, 3).ok);
  const MlineStyle* style = find_mline_style(doc, "WALL");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->name, "WALL");
  ASSERT_EQ(style->elements.size(), 3u);
  EXPECT_EQ(style->elements[0].offset, -2.5);
  EXPECT_EQ(style->elements[0].color, 256);
  EXPECT_EQ(style->elements[1].linetype, "Dashed");
  EXPECT_EQ(style->elements[2].color, 1);
  EXPECT_EQ(style->fill_color, 3);
}

TEST(MlineStyles, RemoveAndCurrent) {
  Document doc;
  for (const char* name : {"standard", "Standard", "STANDARD", " sTaNdArD "})
    EXPECT_EQ(mlstyle_remove(doc, name).message, "cannot remove Standard") << name;
  // Messages give the style name upper-cased.
  EXPECT_EQ(mlstyle_remove(doc, "wall").message, "MLineStyle 'WALL' not found");
  EXPECT_EQ(mlstyle_set_current(doc, "wall").message, "style 'WALL' not found");
  mlstyle_set(doc, "wall", "", {mline_element(0.5), mline_element(-0.5)}, 0);
  EXPECT_TRUE(mlstyle_set_current(doc, "Wall").ok);
  EXPECT_EQ(doc.tables().current_mline_style, "WALL");
  EXPECT_TRUE(mlstyle_remove(doc, "wall").ok);
  // Removing the current style makes Standard current again.
  EXPECT_EQ(doc.tables().current_mline_style, "Standard");
  EXPECT_TRUE(mlstyle_set_current(doc, "standard").ok);  // lookups ignore case
}
