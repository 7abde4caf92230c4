/*
 * Tests how a textual current-property value becomes a Color. It also tests how
 * apply_current_properties reads CLAYER, CECOLOR, CELTYPE, CELWEIGHT and CELTSCALE from the system
 * variables. Unreadable, mistyped or unknown values fall back to ByLayer, layer 0 or scale 1
 * instead of failing.
 */
#include "cad/core/current_properties.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(CurrentProperties, ColourTexts) {
  struct Case { const char* text; Color color; };
  // ByLayer and ByBlock match only as written. RGB components are trimmed, may carry a leading +
  // and are clamped to 255, and an empty or non-numeric component reads as 255. Any count other
  // than three components gives ByLayer, and an ACI number, bare or after an uppercase ACI:
  // prefix, must be at most 255.
  const Case cases[] = {
      {"ByLayer", Color::by_layer()},       {"ByBlock", Color::by_block()},
      {"RGB:255,0,0", Color::rgb(255, 0, 0)}, {"RGB:300,0,0", Color::rgb(255, 0, 0)},
      {"RGB: 1 , 2 ,+3", Color::rgb(1, 2, 3)}, {"RGB:,x,0", Color::rgb(255, 255, 0)},
      {"RGB:1,2", Color::by_layer()},       {"RGB:1,2,3,4", Color::by_layer()},
      {"ACI:1", Color::aci(1)},             {"1", Color::aci(1)},
      {"+255", Color::aci(255)},            {"256", Color::by_layer()},
      {"ACI:300", Color::by_layer()},       {"aci:1", Color::by_layer()},
      {"bylayer", Color::by_layer()},       {"red", Color::by_layer()},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_current_color(c.text), c.color) << c.text;
}

TEST(CurrentProperties, AppliedFromTheSystemVariables) {
  Document doc;
  Layer walls;
  walls.id = Uuid::random_v4();
  walls.name = "Walls";
  doc.change_layers().add(walls);
  doc.change_sysvars().set_text("CLAYER", "Walls");
  doc.change_sysvars().set_text("CECOLOR", "RGB:255,0,0");
  doc.change_sysvars().set_text("CELTYPE", "Dashed");
  doc.change_sysvars().set_int("CELWEIGHT", 35);
  doc.change_sysvars().set_real("CELTSCALE", 2.0);

  // CLAYER is resolved by name to the layer's id, CELWEIGHT 35 is read as 0.35, and the CELTYPE
  // name is matched to the Linetype enum.
  const auto current = apply_current_properties(doc);
  EXPECT_EQ(current.layer, walls.id);
  EXPECT_EQ(current.color, Color::rgb(255, 0, 0));
  EXPECT_EQ(current.linetype, Linetype::Dashed);
  EXPECT_EQ(current.lineweight, Lineweight::value(0.35));
  EXPECT_EQ(current.linetype_scale, 2.0);
}

TEST(CurrentProperties, FallBacksForMissingOrMistypedVariables) {
  Document doc;
  doc.change_sysvars().set_text("CLAYER", "NoSuchLayer");
  doc.change_sysvars().set_text("CELTYPE", "dashed");  // compared exactly
  // A negative lineweight falls back to ByLayer.
  doc.change_sysvars().set_int("CELWEIGHT", -1);
  doc.change_sysvars().set_int("CELTSCALE", 3);  // an Int is not a Real
  const auto current = apply_current_properties(doc);
  EXPECT_TRUE(current.layer.is_nil());  // layer "0"
  EXPECT_EQ(current.linetype, Linetype::ByLayer);
  EXPECT_TRUE(current.lineweight.is_by_layer());
  EXPECT_EQ(current.linetype_scale, 1.0);
}

TEST(CurrentProperties, IntegersStoredInTextVariablesCountAsTheirDigits) {
  Document doc;
  Layer two;
  two.id = Uuid::random_v4();
  two.name = "2";
  doc.change_layers().add(two);
  // Integers in CLAYER and CECOLOR are read as their decimal text, so 2 names the layer "2" and 5
  // becomes ACI 5.
  doc.change_sysvars().set_int("CLAYER", 2);
  doc.change_sysvars().set_int("CECOLOR", 5);
  const auto current = apply_current_properties(doc);
  EXPECT_EQ(current.layer, two.id);
  EXPECT_EQ(current.color, Color::aci(5));
}
