// The fill layer's triangles.
#include "cad/render_webgl/fill_layer.h"

#include <cmath>

#include "cad/render_webgl/vertex_limits.h"

namespace cad::webgl {

// Fills carry their colour in every vertex, so the style sets nothing but the primitive.
void FillStyle::apply(DrawState& state) const { state.primitive = Primitive::triangles; }

std::size_t FillStyleHash::operator()(const FillStyle& style) const {
  return hash_float_values({style.red, style.green, style.blue, style.alpha});
}

FillLayer::FillLayer(std::unique_ptr<GpuLayer> gpu, double width, double height)
    : LayerCore(std::move(gpu), kFillVertexFloats, width, height) {}

// Any non-finite coordinate or colour drops the whole triangle before append is called, so no
// half-written vertices are left.
void FillLayer::add_triangle(double x1, double y1, double x2, double y2, double x3, double y3, double red, double green,
                             double blue, double alpha) {
  if (!in_frame()) return;
  for (double v : {x1, y1, x2, y2, x3, y3, red, green, blue, alpha}) {
    if (!std::isfinite(v)) return;
  }
  const FillStyle style{static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                        static_cast<float>(alpha)};
  const WorldPoint& frame_origin = origin();
  float* out = append(style, 3);
  // Each vertex takes 6 floats: the position relative to the frame origin, then straight RGBA.
  for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}, std::pair{x3, y3}}) {
    *out++ = static_cast<float>(x - frame_origin.x);
    *out++ = static_cast<float>(y - frame_origin.y);
    *out++ = style.red;
    *out++ = style.green;
    *out++ = style.blue;
    *out++ = style.alpha;
  }
}

// Reads records of six numbers, one triangle each, all in one colour. Thirteen numbers give two
// triangles, and the last number is ignored.
void FillLayer::add_triangles(std::span<const double> triangles, double red, double green, double blue, double alpha) {
  for (std::size_t i = 0; i + 6 <= triangles.size(); i += 6) {
    add_triangle(triangles[i], triangles[i + 1], triangles[i + 2], triangles[i + 3], triangles[i + 4], triangles[i + 5],
                 red, green, blue, alpha);
  }
}

}  // namespace cad::webgl
