/*
 * Tests of reading the TABLES section. Each test builds table blocks from code and value pairs
 * with table(), wraps them in a TABLES section with read_tables() (optionally followed by an
 * ENTITIES section), reads the text through read_ok, and checks the layer table, the named tables
 * or the layouts. Together the cases pin down three rules: which values are clamped or dropped,
 * what happens when a record's name repeats, and which records the reader keeps from the file's
 * own default entries.
 */
#include <gtest/gtest.h>

#include "dxf_test_util.h"

namespace cad::dxf {
namespace {

using testing::pairs_text;
using testing::read_ok;
using testing::section_text;

// Wraps the records in TABLE and ENDTAB with the table's name in code 2. The 70 count is 1 however
// many records follow, and the Layers test still expects all five of its layers, so the count does
// not limit how many records are read.
std::string table(const std::string& name, const std::string& records) {
  return "0\nTABLE\n2\n" + name + "\n70\n1\n" + records + "0\nENDTAB\n";
}

// An empty `entities` leaves the ENTITIES section out, so most tests read a file with the TABLES
// section alone.
DxfReadOutcome read_tables(const std::string& tables, const std::string& entities = "") {
  return read_ok(section_text("TABLES", tables) + (entities.empty() ? "" : section_text("ENTITIES", entities)));
}

TEST(DxfTables, Layers) {
  const auto out = read_tables(table("LAYER", pairs_text({
      {0, "LAYER"}, {2, "0"}, {62, "1"},
      {0, "LAYER"}, {2, "OFF"}, {62, "-5"}, {70, "5"}, {290, "0"}, {6, "Dashed"}, {370, "50"},
      {0, "LAYER"}, {2, "RGB"}, {62, "7"}, {420, "16711935"}, {290, "x"},
      {0, "LAYER"}, {2, "BIG"}, {62, "999"},
      {0, "LAYER"},
  })));
  const LayerTable& layers = out.document.layers();
  // Four named records plus the last, nameless one, which is kept under the name "Unnamed"
  // (checked at the end).
  EXPECT_EQ(layers.size(), 5u);
  EXPECT_EQ(layers.find("0")->color, Color::aci(7));  // the file's layer "0" is ignored
  const Layer* off = layers.find("OFF");
  // A negative 62 turns the layer off and keeps the absolute value as its colour: -5 gives off
  // with colour 5.
  EXPECT_FALSE(off->on);
  EXPECT_EQ(off->color, Color::aci(5));
  // Flags 70 of 5 is bits 1 and 4 together, read as frozen and locked.
  EXPECT_TRUE(off->frozen && off->locked);
  EXPECT_FALSE(off->plot);
  EXPECT_EQ(off->linetype, "Dashed");
  EXPECT_EQ(off->lineweight, 50);
  const Layer* rgb = layers.find("RGB");
  // 420 of 16711935 is 0xFF00FF, so red 255, green 0, blue 255; it replaces the record's 62 of 7.
  EXPECT_EQ(rgb->color, Color::rgb(255, 0, 255));
  // The unreadable 290 "x" leaves plotting at its default of on.
  EXPECT_TRUE(rgb->plot);
  // With no 370 in the record, the lineweight stays -1.
  EXPECT_EQ(rgb->lineweight, -1);
  // A colour index out of range, 999, is read as 255.
  EXPECT_EQ(layers.find("BIG")->color, Color::aci(255));
  EXPECT_NE(layers.find("Unnamed"), nullptr);
}

TEST(DxfTables, ARepeatedLayerNameNeverStrandsEntities) {
  const auto out = read_tables(table("LAYER", pairs_text({{0, "LAYER"}, {2, "A"}, {62, "1"}, {0, "LAYER"}, {2, "A"}, {62, "2"}})),
                               pairs_text({{0, "LINE"}, {8, "A"}}));
  // Both records name "A"; the second one's colour 2 wins, and only one layer A exists.
  const Layer* a = out.document.layers().find("A");
  EXPECT_EQ(a->color, Color::aci(2));
  // The LINE's layer 8 "A" resolves to that same layer's id, not to an id left behind by the first
  // record.
  EXPECT_EQ(props(*out.document.ordered_entities()[0]).layer, a->id);
}

TEST(DxfTables, LinetypesWithComplexElements) {
  const auto out = read_tables(table("LTYPE", pairs_text({
      {0, "LTYPE"}, {2, "Continuous"}, {3, "changed"},
      {0, "LTYPE"}, {2, "GAS"}, {3, "Gas line"}, {40, "3"}, {49, "1"}, {49, "bad"}, {49, "-0.5"},
      {74, "2"}, {75, "0"}, {340, "11"}, {46, "0.1"}, {50, "0"}, {44, "-0.1"}, {45, "-0.05"}, {9, "GAS"},
      {1, "GAS"}, {49, "-1.5"}, {74, "0"},
      {0, "LTYPE"}, {2, "SHAPES"}, {74, "1"}, {9, "132abc"},
      {0, "LTYPE"}, {2, "GAS"}, {3, "second"},
  })));
  const auto& linetypes = out.document.tables().linetypes;
  // The file's own "Continuous" record does not overwrite the built-in description.
  EXPECT_NE(linetypes.find("Continuous")->description, "changed");
  const LinetypeDef* gas = linetypes.find("GAS");
  // A second GAS record (description "second") does not replace the first, unlike a repeated layer
  // name.
  EXPECT_EQ(gas->description, "Gas line");
  EXPECT_EQ(gas->pattern_length, 3.0);
  // Each 49 adds a dash, and the unreadable "bad" is dropped. The -1.5 after the text element's
  // fields still joins the same dash list.
  EXPECT_EQ(gas->dashes, (std::vector<double>{1, -0.5, -1.5}));
  ASSERT_EQ(gas->elements.size(), 1u);
  EXPECT_EQ(gas->elements[0].kind, LinetypeElement::Kind::Text);
  EXPECT_EQ(gas->elements[0].text, "GAS");
  // The 74 of 2 opens a text element: 340 gives its reference, 46 its scale and 9 its text. The
  // stray 1 "GAS" adds no second element.
  EXPECT_EQ(gas->elements[0].reference, "11");
  EXPECT_EQ(gas->elements[0].scale, 0.1);
  const LinetypeDef* shapes = linetypes.find("SHAPES");
  ASSERT_EQ(shapes->elements.size(), 1u);
  // The 9 value "132abc" yields shape number 132 from its leading digits.
  EXPECT_EQ(shapes->elements[0].shape_number, 132);
}

TEST(DxfTables, StylesDimensionStylesViewsViewportsMaterials) {
  const std::string tables =
      table("STYLE", pairs_text({{0, "STYLE"}, {2, "Standard"}, {3, "changed"},
                                 {0, "STYLE"}, {2, "ROMANS"}, {3, "romans.shx"}, {4, "big.shx"}, {41, "0.8"}, {70, "3"}, {42, "2.5"}})) +
      table("DIMSTYLE", pairs_text({{0, "DIMSTYLE"}, {2, "ISO-25"}, {140, "3.5"}, {176, "1"}, {177, "-4"},
                                    {178, "3271557120"}, {341, "_OPEN"},
                                    {0, "DIMSTYLE"}, {2, "NEW"}, {176, "-1023410175"}})) +
      table("VIEW", pairs_text({{0, "VIEW"}, {2, "V1"}, {10, "5"}, {40, "7"}})) +
      table("VPORT", pairs_text({{0, "VPORT"}, {2, "*ACTIVE"}, {12, "3"}, {41, "1.5"}})) +
      table("MATERIAL", pairs_text({{0, "MATERIAL"}, {2, "Steel"}, {4, "300"}, {10, "7"}, {1, "x"}}));
  const auto out = read_tables(tables);
  const auto& t = out.document.tables();
  // As with Continuous, the file's "Standard" style does not replace the built-in font file.
  EXPECT_EQ(t.text_styles.find("Standard")->font_file, "txt.shx");
  const TextStyle* romans = t.text_styles.find("ROMANS");
  EXPECT_EQ(romans->font_file, "romans.shx");
  EXPECT_EQ(romans->big_font, "big.shx");
  EXPECT_EQ(romans->width_factor, 0.8);
  // A 70 of 3 is read as flags 1, and the unknown 42 is kept as text in `extra`.
  EXPECT_EQ(romans->flags, 1);
  EXPECT_EQ(romans->extra, "2.5");
  const DimStyle* iso = t.dim_styles.find("ISO-25");
  EXPECT_EQ(iso->text_height, 3.5);
  EXPECT_EQ(iso->dimension_line_color, 1);
  // A negative 177 of -4 gives colour 0.
  EXPECT_EQ(iso->extension_line_color, 0);
  EXPECT_EQ(iso->text_color, 0);  // 0xC3000000 + 0: its low byte
  EXPECT_EQ(iso->arrow_block, "_OPEN");
  EXPECT_EQ(t.dim_styles.find("NEW")->dimension_line_color, 1);  // 0xC3000001
  // NEW gives no extension value, so this is the default the reader fills in.
  EXPECT_EQ(t.dim_styles.find("NEW")->extension_extension, 0.18);
  // Only 10 is given, so y stays 0: (5, 0). The same holds for the viewport's 12 below.
  EXPECT_EQ(t.views.find("V1")->center, (Point2D{5, 0}));
  EXPECT_EQ(t.views.find("V1")->height, 7.0);
  EXPECT_EQ(t.viewports.find("*ACTIVE")->view_center, (Point2D{3, 0}));
  EXPECT_EQ(t.viewports.find("*ACTIVE")->aspect_ratio, 1.5);
  const Material* steel = t.materials.find("Steel");
  // "300" is stored narrowed to a byte, so the expected value is 300 cast the same way.
  EXPECT_EQ(steel->small_values[0], static_cast<std::uint8_t>(300));
  EXPECT_EQ(steel->byte_values[0], 7);
  EXPECT_EQ(steel->extra, "x");
}

TEST(DxfTables, MultilineStyles) {
  const auto out = read_tables(table("MLSTYLE", pairs_text({
      {0, "MLSTYLE"}, {2, "WALL"}, {3, "two lines"}, {62, "3"}, {71, "1"}, {91, "2"},
      {49, "0.5"}, {62, "1"}, {6, "DASHED"}, {49, "-0.5"}, {62, "-2"}, {49, "9"},
  })));
  // The 62 of 3 before any 49 is the style's fill colour; after a 49 it belongs to that element.
  const MlineStyle* wall = out.document.tables().mline_styles.find("WALL");
  ASSERT_NE(wall, nullptr);
  // The third 49 (9) makes no third element, so two elements are kept.
  ASSERT_EQ(wall->elements.size(), 2u);
  EXPECT_EQ(wall->elements[0].color, 1);
  EXPECT_EQ(wall->elements[0].linetype, "DASHED");
  EXPECT_EQ(wall->elements[1].offset, -0.5);
  // The second element gives no linetype and a 62 of -2, and ends with colour 256 and linetype
  // "ByLayer".
  EXPECT_EQ(wall->elements[1].color, 256);
  EXPECT_EQ(wall->elements[1].linetype, "ByLayer");
  EXPECT_EQ(wall->fill_color, 3);
}

TEST(DxfTables, LayoutRecordsAndPaperMatching) {
  const auto out = read_tables(table("LAYOUT", pairs_text({
      {0, "LAYOUT"}, {2, "Model"}, {70, "1"}, {44, "297"}, {45, "210"}, {54, "1"},
      {0, "LAYOUT"}, {2, "Plan"}, {71, "3"}, {44, "279"}, {45, "216"}, {46, "0.5"},
      {0, "LAYOUT"}, {2, "Odd"}, {44, "100"}, {45, "50"},
      {0, "LAYOUT"}, {2, "Plan"}, {44, "841"}, {45, "1189"},
  })));
  const auto& layouts = out.document.layouts().layouts();
  // The second "Plan" record adds no layout and does not change the first: its 841 by 1189 paper
  // is not taken.
  ASSERT_EQ(layouts.size(), 3u);
  // 297 by 210 is matched to A4, and Model's 54 of 1 gives landscape.
  EXPECT_EQ(layouts[0].page_setup.paper.kind, PaperSize::Kind::A4);
  EXPECT_EQ(layouts[0].page_setup.orientation, Orientation::Landscape);
  EXPECT_EQ(layouts[1].name, "Plan");
  EXPECT_EQ(layouts[1].tab_order, 3u);
  // 279 by 216 is matched to Letter; the tab order comes from 71 and the plot scale from 46.
  EXPECT_EQ(layouts[1].page_setup.paper.kind, PaperSize::Kind::Letter);
  EXPECT_EQ(layouts[1].page_setup.plot_scale, 0.5);
  // 100 by 50 matches no named size and stays Custom with its own dimensions.
  EXPECT_EQ(layouts[2].page_setup.paper, (PaperSize{PaperSize::Kind::Custom, 100, 50}));
}

}  // namespace
}  // namespace cad::dxf
