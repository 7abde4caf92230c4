#include "cad/core/mlstyle_ops.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(MlineStyles, SetValidatesAndSortsElements) {
  Document doc;
  EXPECT_EQ(mlstyle_set(doc, "x", "", "{}", 0).message, "elements must be a JSON array");
  EXPECT_EQ(mlstyle_set(doc, "x", "", "not json", 0).message, "elements must be a JSON array");
  EXPECT_EQ(mlstyle_set(doc, "x", "", R"([{"offset":1}])", 0).message, "style needs at least 2 elements");
  ASSERT_TRUE(mlstyle_set(doc, " wall ", "d", R"([{"offset":1,"color":1},{"offset":-2.5},{"offset":0,"linetype":"Dashed"}])", 3).ok);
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
  EXPECT_EQ(mlstyle_remove(doc, "wall").message, "MLineStyle 'WALL' not found");
  EXPECT_EQ(mlstyle_set_current(doc, "wall").message, "style 'WALL' not found");
  mlstyle_set(doc, "wall", "", R"([{"offset":0.5},{"offset":-0.5}])", 0);
  EXPECT_TRUE(mlstyle_set_current(doc, "Wall").ok);
  EXPECT_EQ(doc.tables().current_mline_style, "WALL");
  EXPECT_TRUE(mlstyle_remove(doc, "wall").ok);
  EXPECT_EQ(doc.tables().current_mline_style, "Standard");
  EXPECT_TRUE(mlstyle_set_current(doc, "standard").ok);  // lookups ignore case
}
