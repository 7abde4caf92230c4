// The glyph layer: quads cut from a one-channel signed-distance atlas, all
// in one bucket. It shares the line layer's context and never clears the
// buffer; without a good atlas it takes no glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "cad/render_webgl/layer_core.h"

namespace cad::webgl {

struct GlyphStyle {
  void apply(DrawState& state) const;
  friend bool operator==(const GlyphStyle&, const GlyphStyle&) = default;
};

struct GlyphStyleHash {
  std::size_t operator()(const GlyphStyle&) const { return 0; }
};

inline constexpr std::size_t kGlyphVertices = 6;

class TextLayer : public LayerCore<GlyphStyle, GlyphStyleHash> {
 public:
  TextLayer(std::unique_ptr<GpuLayer> gpu, double width, double height);

  // Takes the atlas when both sides are whole numbers above 0 and the bytes
  // hold at least width × height values; otherwise the layer has no atlas
  // until the next good upload.
  void upload_atlas(std::span<const std::uint8_t> bytes, double width, double height);
  void add_glyph(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1, double red,
                 double green, double blue, double alpha, double sdf_scale);

  bool has_atlas() const { return has_atlas_; }
  std::uint32_t glyph_count() const { return vertex_count() / kGlyphVertices; }
  void free_resources() {
    has_atlas_ = false;
    LayerCore::free_resources();
  }

 private:
  bool has_atlas_ = false;
};

}  // namespace cad::webgl
