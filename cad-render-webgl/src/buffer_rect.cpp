// World boxes to rectangles of buffer pixels.
#include "cad/render_webgl/buffer_rect.h"

#include <cmath>

namespace cad::webgl {

BufferRect whole_buffer(const BufferSize& size) { return {0, 0, size.width, size.height}; }

BufferRect buffer_rect_of(const WorldBox& box, const View& view, const BufferSize& size, double margin) {
  if (box.empty() || !(view.scale > 0)) return {};
  // The view maps x to x × scale + offsetX pixels from the left and y to
  // offsetY − y × scale pixels from the top, which is height − that from the bottom.
  const double left = box.min_x * view.scale + view.offset_x - margin;
  const double right = box.max_x * view.scale + view.offset_x + margin;
  const double bottom = box.min_y * view.scale + size.height - view.offset_y - margin;
  const double top = box.max_y * view.scale + size.height - view.offset_y + margin;
  if (!(right > 0 && top > 0 && left < size.width && bottom < size.height)) return {};
  // Comparisons with the buffer first: a NaN or a huge value never reaches an int.
  const int x0 = left > 0 ? static_cast<int>(std::floor(left)) : 0;
  const int y0 = bottom > 0 ? static_cast<int>(std::floor(bottom)) : 0;
  const int x1 = right < size.width ? static_cast<int>(std::ceil(right)) : size.width;
  const int y1 = top < size.height ? static_cast<int>(std::ceil(top)) : size.height;
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool meets(const BufferRect& a, const BufferRect& b) {
  return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

}  // namespace cad::webgl
