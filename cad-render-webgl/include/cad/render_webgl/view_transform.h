// The view shared by the GPU layers (scale and offsets in device pixels, as
// the engine's 2D view keeps them) and the world-to-clip transform built from
// it. Vertex positions travel to the GPU relative to an origin picked per
// frame, so that 32-bit floats keep survey-sized coordinates exact enough.
#pragma once

#include <array>

namespace cad::webgl {

struct View {
  double scale = 1;
  double offset_x = 0;
  double offset_y = 0;
};

// Drawing-buffer size in device pixels; never below 1 × 1.
struct BufferSize {
  int width = 1;
  int height = 1;
};

// A side as the page passes it: a value that is not a finite number counts
// as 1, and nothing is smaller than 1.
int buffer_side(double value);

struct WorldPoint {
  double x = 0;
  double y = 0;
};

// The world point at the centre of the buffer, or the world origin when the
// view cannot be inverted.
WorldPoint view_centre(const View& view, const BufferSize& size);

// The column-major 3 × 3 matrix `u_transform`: it maps a position given
// relative to `origin` to clip space. The constant terms are worked out in
// 64 bits, so only the small relative positions are ever narrowed.
using ClipMatrix = std::array<float, 9>;
ClipMatrix clip_matrix(const View& view, const BufferSize& size, const WorldPoint& origin);

// Half a line width in world units for a width in device pixels.
double half_width_in_world(double width, double scale);

}  // namespace cad::webgl
