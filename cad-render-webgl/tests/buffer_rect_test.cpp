/*
 * Checks buffer_rect_of, which maps a world box through a view (scale, then x and y pixel offsets)
 * to whole buffer pixels counted from the bottom row, grows it by a margin, rounds outwards and
 * cuts it to the buffer, and meets, which tells whether two pixel rectangles share a pixel.
 */
#include "cad/render_webgl/buffer_rect.h"

#include <gtest/gtest.h>

#include "cad/core/non_finite.h"

namespace cad::webgl {
namespace {

const BufferSize kBuffer{800, 600};

WorldBox box(double x0, double y0, double x1, double y1) {
  WorldBox b;
  b.add(x0, y0);
  b.add(x1, y1);
  return b;
}

TEST(BufferRect, BoxesToBufferPixels) {
  struct Case {
    const char* name;
    WorldBox box;
    View view;
    double margin;
    BufferRect expected;
  };
  const Case cases[] = {
      // x → x × 2 + 100; y → y × 2 + 600 − 500 from the bottom row.
      {"scaled and moved, y up from the bottom", box(0, 0, 10, 20), {2, 100, 500}, 0, {100, 100, 20, 40}},
      {"grown by the margin, edges rounded outwards", box(0.25, 0.25, 1.25, 1.25), {1, 0, 600}, 1, {0, 0, 3, 3}},
      {"cut to the buffer", box(-100, -100, 1000, 1000), {1, 0, 600}, 0, {0, 0, 800, 600}},
      {"wholly left of the buffer", box(-50, 0, -10, 10), {1, 0, 600}, 2, {}},
      {"wholly above the buffer", box(0, 700, 10, 710), {1, 0, 600}, 2, {}},
      {"an empty box", WorldBox{}, {1, 0, 600}, 2, {}},
      {"a point still covers its margin", box(5, 5, 5, 5), {1, 0, 600}, 2, {3, 3, 4, 4}},
      {"no usable scale", box(0, 0, 10, 10), {0, 0, 600}, 2, {}},
      {"a huge box is the buffer", box(-1e300, -1e300, 1e300, 1e300), {1e10, 0, 600}, 2, {0, 0, 800, 600}},
      {"not a number", box(0, 0, 10, 10), {kNaN, 0, 600}, 2, {}},
  };
  // The second case traced: 0.25 − 1 floors to −1 and is cut to 0, and 1.25 + 1 ceils to 3, giving
  // {0, 0, 3, 3}; the point at 5 with margin 2 spans 3 to 7, so {3, 3, 4, 4}.
  for (const Case& c : cases) EXPECT_EQ(buffer_rect_of(c.box, c.view, kBuffer, c.margin), c.expected) << c.name;
}

TEST(BufferRect, Meeting) {
  // Both rectangles hold column 9 and row 9, so they meet.
  EXPECT_TRUE(meets({0, 0, 10, 10}, {9, 9, 5, 5}));
  EXPECT_FALSE(meets({0, 0, 10, 10}, {10, 0, 5, 5})) << "touching edges share no pixel";
  EXPECT_FALSE(meets({0, 0, 10, 10}, {2, 2, 0, 0}));
}

}  // namespace
}  // namespace cad::webgl
