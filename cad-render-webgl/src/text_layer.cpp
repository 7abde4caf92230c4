// The glyph layer's atlas and quads.
#include "cad/render_webgl/text_layer.h"

#include <cmath>
#include <limits>

#include "cad/render_webgl/vertex_limits.h"

namespace cad::webgl {

void GlyphStyle::apply(DrawState& state) const { state.primitive = Primitive::triangles; }

TextLayer::TextLayer(std::unique_ptr<GpuLayer> gpu, double width, double height)
    : LayerCore(std::move(gpu), kGlyphVertexFloats, width, height) {}

void TextLayer::upload_atlas(std::span<const std::uint8_t> bytes, double width, double height) {
  has_atlas_ = false;
  if (!usable()) return;
  const auto whole_side = [](double side) { return std::isfinite(side) && side >= 1 && side == std::floor(side); };
  if (!whole_side(width) || !whole_side(height)) return;
  if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()) return;
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (bytes.size() / w < h) return;  // fewer bytes than width × height, without overflowing the product
  gpu().upload_atlas(bytes.first(w * h), static_cast<int>(w), static_cast<int>(h));
  has_atlas_ = true;
}

void TextLayer::add_glyph(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1,
                          double red, double green, double blue, double alpha, double sdf_scale) {
  if (!in_frame() || !has_atlas_) return;
  for (double v : {x0, y0, x1, y1, u0, v0, u1, v1, red, green, blue, alpha, sdf_scale}) {
    if (!std::isfinite(v)) return;
  }
  const WorldPoint& frame_origin = origin();
  const float left = static_cast<float>(x0 - frame_origin.x), right = static_cast<float>(x1 - frame_origin.x);
  const float bottom = static_cast<float>(y0 - frame_origin.y), top = static_cast<float>(y1 - frame_origin.y);
  const float corners[kGlyphVertices][4] = {
      {left, bottom, float(u0), float(v0)}, {right, bottom, float(u1), float(v0)}, {right, top, float(u1), float(v1)},
      {left, bottom, float(u0), float(v0)}, {right, top, float(u1), float(v1)},    {left, top, float(u0), float(v1)},
  };
  float* out = append(GlyphStyle{}, kGlyphVertices);
  for (const auto& corner : corners) {
    *out++ = corner[0];
    *out++ = corner[1];
    *out++ = corner[2];
    *out++ = corner[3];
    *out++ = static_cast<float>(red);
    *out++ = static_cast<float>(green);
    *out++ = static_cast<float>(blue);
    *out++ = static_cast<float>(alpha);
    *out++ = static_cast<float>(sdf_scale);
  }
}

}  // namespace cad::webgl
