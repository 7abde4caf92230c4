// World-to-clip transform of the GPU layers.
#include "cad/render_webgl/view_transform.h"

#include <cmath>
#include <limits>

namespace cad::webgl {

// Clamps, then truncates toward zero. 799.7 gives 799; NaN or 0.5 gives 1; anything at or past the
// int range gives the largest int.
int buffer_side(double value) {
  if (!std::isfinite(value) || value < 1) return 1;
  constexpr double kLargest = std::numeric_limits<int>::max();
  return value >= kLargest ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

// Solves x × scale + offsetX = width / 2 and offsetY − y × scale = height / 2. A zero scale makes
// the result non-finite, so the world origin is returned.
WorldPoint view_centre(const View& view, const BufferSize& size) {
  const WorldPoint centre{(size.width / 2.0 - view.offset_x) / view.scale,
                          (view.offset_y - size.height / 2.0) / view.scale};
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return {};
  return centre;
}

ClipMatrix clip_matrix(const View& view, const BufferSize& size, const WorldPoint& origin) {
  const double sx = 2 * view.scale / size.width;
  const double sy = 2 * view.scale / size.height;
  // The origin's own shift is added here while still in doubles. At scale 2 and width 800, sx is
  // 0.005.
  const double tx = origin.x * sx + (2 * view.offset_x / size.width - 1);
  const double ty = origin.y * sy + (1 - 2 * view.offset_y / size.height);
  return {static_cast<float>(sx), 0, 0, 0, static_cast<float>(sy), 0, static_cast<float>(tx),
          static_cast<float>(ty), 1};
}

double half_width_in_world(double width, double scale) {
  const double usable_scale = scale >= 1e-9 ? scale : 1e-9;  // also catches NaN
  return width * 0.5 / usable_scale;
}

}  // namespace cad::webgl
