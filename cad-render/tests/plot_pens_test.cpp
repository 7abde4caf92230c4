/*
 * Tests the mapping from an entity's colour and lineweight to a plot pen number, a printed width
 * in millimetres, and a style from the default plot style table. Each test runs a table of cases
 * through one function and labels any failure with the case's text. A layer made by layer_with
 * supplies the value wherever a ByLayer colour or lineweight must be resolved.
 */
#include "cad/render/plot_pens.h"

#include <gtest/gtest.h>

namespace cad::render {
namespace {

// Builds a layer with only a name, colour and lineweight set; the default lineweight −3 is the one
// the lineweight cases expect to plot at 0.25 mm.
Layer layer_with(Color color, int lineweight = -3) {
  Layer layer;
  layer.name = "Walls";
  layer.color = color;
  layer.lineweight = lineweight;
  return layer;
}

TEST(PlotPens, PenByColour) {
  const Layer aci3 = layer_with(Color::aci(3)), aci0 = layer_with(Color::aci(0)),
              rgb = layer_with(Color::rgb(1, 2, 3));
  // Pens follow the ACI number, taken directly or through an ACI layer, with ACI 0 moved to pen 1.
  // Every colour with no ACI number to take falls to pen 7: a true colour, ByBlock, or ByLayer
  // with a true-colour layer or no layer.
  struct Case {
    const char* what;
    Color color;
    const Layer* layer;
    int pen;
  } cases[] = {
      {"an ACI colour", Color::aci(5), nullptr, 5},
      {"ACI 255", Color::aci(255), nullptr, 255},
      {"ACI 0 takes the first pen", Color::aci(0), nullptr, 1},
      {"ByLayer on an ACI layer", Color::by_layer(), &aci3, 3},
      {"ByLayer on an ACI 0 layer", Color::by_layer(), &aci0, 1},
      {"ByLayer on a true-colour layer", Color::by_layer(), &rgb, 7},
      {"ByLayer without a layer", Color::by_layer(), nullptr, 7},
      {"ByBlock", Color::by_block(), &aci3, 7},
      {"a true colour", Color::rgb(255, 0, 0), &aci3, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(pen_number(c.color, c.layer), c.pen) << c.what;
}

TEST(PlotPens, Lineweights) {
  const Layer thick = layer_with(Color::aci(7), 35), zero = layer_with(Color::aci(7), 0),
              default_weight = layer_with(Color::aci(7), -3);
  // Layer lineweights are hundredths of a millimetre, so 35 plots at 0.35. The layer's −3 and a
  // missing layer both give 0.25, and when shown is false every width is 0, even an entity's own
  // 0.5.
  struct Case {
    const char* what;
    Lineweight lineweight;
    const Layer* layer;
    bool shown;
    double mm;
  } cases[] = {
      {"LWDISPLAY 0", Lineweight::value(0.5), &thick, false, 0.0},
      {"the entity's own", Lineweight::value(0.5), &thick, true, 0.5},
      {"the layer's, from hundredths", Lineweight::by_layer(), &thick, true, 0.35},
      {"a layer's zero", Lineweight::by_layer(), &zero, true, 0.0},
      {"a layer's default", Lineweight::by_layer(), &default_weight, true, 0.25},
      {"no layer", Lineweight::by_layer(), nullptr, true, 0.25},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(plot_lineweight(c.lineweight, c.layer, c.shown), c.mm) << c.what;
}

TEST(PlotPens, TheDefaultTableDrawsBlackAndDashedWithEveryPen) {
  const PlotStyleTable& table = PlotStyleTable::defaults();
  EXPECT_EQ(table.name(), "Vantrel");
  // Every pen from 1 to kPenCount is checked, not only the ones the colour cases reach.
  for (int n = 1; n <= kPenCount; ++n) {
    EXPECT_FALSE(table.pen(n).color.has_value()) << n;
    EXPECT_TRUE(table.pen(n).dashed) << n;
  }
  EntityProperties p;
  p.color = Color::rgb(10, 20, 30);
  p.lineweight = Lineweight::value(0.7);
  // The table drops the entity's RGB colour and dashes the stroke, while the entity's own
  // lineweight of 0.7 mm still passes through.
  const PlotStyle style = plot_style(table, p, nullptr, true);
  EXPECT_FALSE(style.color.has_value());
  EXPECT_TRUE(style.dashed);
  EXPECT_DOUBLE_EQ(style.lineweight_mm, 0.7);
}

}  // namespace
}  // namespace cad::render
