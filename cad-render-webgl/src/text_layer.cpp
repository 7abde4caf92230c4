// The glyph layer's atlas and quads.
#include "cad/render_webgl/text_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/render_webgl/vertex_limits.h"
#include "finite_values.h"

namespace cad::webgl {

void GlyphStyle::apply(DrawState& state) const { state.primitive = Primitive::triangles; }

TextLayer::TextLayer(std::unique_ptr<GpuLayer> gpu, double width, double height)
    : LayerCore(std::move(gpu), kGlyphVertexFloats, width, height) {}

namespace {

// True only for finite whole numbers that are at least `least` and fit in an int, so the casts
// that follow are defined. 2.5 fails, and 0 fails when `least` is 1.
bool whole_count(double value, double least) {
  return std::isfinite(value) && value >= least && value == std::floor(value) &&
         value <= std::numeric_limits<int>::max();
}

}  // namespace

void TextLayer::upload_atlas(std::span<const std::uint8_t> bytes, double width, double height) {
  // Cleared first, so a rejected upload leaves the layer refusing glyphs rather than drawing
  // against the old size.
  has_atlas_ = false;
  if (!usable()) return;
  if (!whole_count(width, 1) || !whole_count(height, 1)) return;
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (bytes.size() / w < h) return;  // fewer bytes than width × height, without overflowing the product
  // Bytes past width × height are dropped; a 256 × 256 atlas takes the first 65,536.
  gpu().upload_atlas(bytes.first(w * h), static_cast<int>(w), static_cast<int>(h));
  has_atlas_ = true;
  atlas_width_ = static_cast<int>(w);
  atlas_height_ = static_cast<int>(h);
  // The draw state carries the atlas size, and the glyph program receives it as a uniform on each
  // draw.
  base_state().atlas_width = static_cast<float>(w);
  base_state().atlas_height = static_cast<float>(h);
}

void TextLayer::update_atlas_rows(std::span<const std::uint8_t> bytes, double first_row, double rows) {
  if (!usable() || !has_atlas_) return;
  // The rows must lie inside the current atlas. With height 256, first row 250 with 6 rows passes,
  // but 7 rows fails.
  if (!whole_count(first_row, 0) || !whole_count(rows, 1) || first_row + rows > atlas_height_) return;
  const auto w = static_cast<std::size_t>(atlas_width_), n = static_cast<std::size_t>(rows);
  if (bytes.size() / w < n) return;
  gpu().update_atlas_rows(bytes.first(w * n), atlas_width_, static_cast<int>(first_row), static_cast<int>(n));
}

void TextLayer::add_glyph(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1,
                          double red, double green, double blue, double alpha, double sdf_scale) {
  const Corner corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // u and v arrive as fractions of the atlas and are turned into texels here; u0 = 0.5 on a
  // 256-wide atlas becomes 128.
  add_glyph_quad(corners, u0 * atlas_width_, v0 * atlas_height_, u1 * atlas_width_, v1 * atlas_height_, red, green,
                 blue, alpha, sdf_scale);
}

void TextLayer::add_glyph_quad(const Corner (&corners)[4], double u0, double v0, double u1, double v1, double red,
                               double green, double blue, double alpha, double sdf_scale) {
  // Every number is checked before append is called, so a single bad value writes nothing at all.
  if (!in_frame() || !has_atlas_) return;
  for (const Corner& c : corners) {
    if (!all_finite({c.x, c.y})) return;
  }
  if (!all_finite({u0, v0, u1, v1, red, green, blue, alpha, sdf_scale})) return;
  const WorldPoint& frame_origin = origin();
  // Bottom-left, bottom-right, top-right; bottom-left, top-right, top-left.
  const int order[kGlyphVertices] = {0, 1, 2, 0, 2, 3};
  // Indexed by corner: corners 0 and 3 take u0 while 1 and 2 take u1; corners 0 and 1 take v0
  // while 2 and 3 take v1.
  const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  float* out = append(GlyphStyle{}, kGlyphVertices);
  for (int i : order) {
    *out++ = static_cast<float>(corners[i].x - frame_origin.x);
    *out++ = static_cast<float>(corners[i].y - frame_origin.y);
    *out++ = static_cast<float>(us[i]);
    *out++ = static_cast<float>(vs[i]);
    *out++ = static_cast<float>(red);
    *out++ = static_cast<float>(green);
    *out++ = static_cast<float>(blue);
    *out++ = static_cast<float>(alpha);
    *out++ = static_cast<float>(sdf_scale);
  }
}

void TextLayer::add_glyph_quads(std::span<const double> numbers) {
  // Reads 17 numbers per record: four corners, atlas coordinates already in texels (passed
  // straight through, unlike add_glyph), colour, alpha and the distance-field scale. A short
  // trailing record is skipped.
  for (std::size_t i = 0; i + kGlyphQuadNumbers <= numbers.size(); i += kGlyphQuadNumbers) {
    const double* n = &numbers[i];
    const Corner corners[4] = {{n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}, {n[6], n[7]}};
    add_glyph_quad(corners, n[8], n[9], n[10], n[11], n[12], n[13], n[14], n[15], n[16]);
  }
}

}  // namespace cad::webgl
