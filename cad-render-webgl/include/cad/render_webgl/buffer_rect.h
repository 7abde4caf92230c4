// Where geometry lands in the drawing buffer: boxes of world positions, and
// the rectangles of buffer pixels they cover with a view. The layers use them
// to skip the parts of a picture that lie outside what is drawn, and to say
// which pixels an edit of some parts changed.
#pragma once

#include <limits>

#include "cad/render_webgl/view_transform.h"

namespace cad::webgl {

// A box of world positions; empty until a point is added.
struct WorldBox {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
  void add(double x, double y) {
    if (x < min_x) min_x = x;
    if (x > max_x) max_x = x;
    if (y < min_y) min_y = y;
    if (y > max_y) max_y = y;
  }
  void add(const WorldBox& other) {
    if (other.empty()) return;
    add(other.min_x, other.min_y);
    add(other.max_x, other.max_y);
  }
};

// Whole pixels of the drawing buffer in GL window coordinates (x to the
// right, y up from the bottom row), as a scissor takes them; empty when
// either side is 0.
struct BufferRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const BufferRect&, const BufferRect&) = default;
};

// Pixels a drawn line or edge may reach beyond its vertices: half of the
// widest thin line and the antialiasing around it. Thick lines are made of
// triangles whose vertices already lie on their outline.
inline constexpr double kInkMarginPixels = 2;

// The whole buffer.
BufferRect whole_buffer(const BufferSize& size);

// The pixels `box` covers with `view`, grown by `margin` pixels and cut to
// the buffer; empty for an empty box or one wholly outside.
BufferRect buffer_rect_of(const WorldBox& box, const View& view, const BufferSize& size, double margin);

bool meets(const BufferRect& a, const BufferRect& b);

}  // namespace cad::webgl
