#include "cad/core/aci_palette.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(AciPalette, KnownEntries) {
  struct Case { int index; Rgb rgb; };
  const Case cases[] = {
      {1, {255, 0, 0}},     {2, {255, 255, 0}},   {7, {255, 255, 255}}, {8, {65, 65, 65}},
      {9, {128, 128, 128}}, {10, {255, 0, 0}},    {11, {255, 170, 170}}, {12, {189, 0, 0}},
      {13, {189, 126, 126}}, {14, {129, 0, 0}},   {15, {129, 86, 86}},  {16, {104, 0, 0}},
      {17, {104, 69, 69}},  {18, {79, 0, 0}},     {19, {79, 53, 53}},   {50, {255, 255, 0}},
      {90, {0, 255, 0}},    {130, {0, 255, 255}}, {170, {0, 0, 255}},   {210, {255, 0, 255}},
      {240, {255, 0, 63}},  {250, {51, 51, 51}},  {255, {255, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(aci_rgb(static_cast<std::uint8_t>(c.index)), c.rgb) << c.index;
  EXPECT_EQ(hex_color_upper({255, 128, 0}), "#FF8000");
  EXPECT_EQ(hex_color_lower({255, 128, 0}), "#ff8000");
}

TEST(AciPalette, NearestIndexOfATrueColour) {
  struct Case { Rgb rgb; int index; };
  const Case cases[] = {
      {{255, 0, 0}, 1},        // exact: the first of the indices with that colour
      {{0, 0, 250}, 5},        // a blue the panels offer
      {{250, 250, 10}, 2},     // a yellow
      {{255, 255, 255}, 7},    // white stays 7, not 255
      {{0, 0, 0}, 250},        // black has no index of its own: the darkest grey
      {{126, 130, 129}, 9},    // a grey
      {{190, 127, 127}, 13},   // a pale shade of red
  };
  for (const auto& c : cases) EXPECT_EQ(nearest_aci(c.rgb), c.index) << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
}
