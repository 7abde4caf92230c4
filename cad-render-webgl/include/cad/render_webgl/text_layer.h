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

class TextLayer {
 public:
  TextLayer(std::unique_ptr<GpuLayer> gpu, double width, double height);

  void resize(double width, double height) { core_.resize(width, height); }
  void set_view(double scale, double offset_x, double offset_y) { core_.set_view(scale, offset_x, offset_y); }
  void begin_frame(double scale, double offset_x, double offset_y) { core_.begin_frame(scale, offset_x, offset_y); }
  // Takes the atlas when both sides are whole numbers above 0 and the bytes
  // hold at least width × height values; otherwise the layer has no atlas
  // until the next good upload.
  void upload_atlas(std::span<const std::uint8_t> bytes, double width, double height);
  void add_glyph(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1, double red,
                 double green, double blue, double alpha, double sdf_scale);
  std::uint32_t end_frame() { return core_.end_frame(); }
  std::uint32_t present() { return core_.draw(false); }

  bool has_atlas() const { return has_atlas_; }
  bool has_geometry() const { return core_.has_geometry(); }
  std::uint32_t glyph_count() const { return static_cast<std::uint32_t>(core_.vertex_count() / kGlyphVertices); }
  std::uint32_t vertex_count() const { return static_cast<std::uint32_t>(core_.vertex_count()); }
  std::uint32_t draw_call_count() const { return core_.draw_call_count(); }
  bool is_context_lost() const { return core_.is_context_lost(); }
  void free_resources() {
    has_atlas_ = false;
    core_.free_resources();
  }

  const LayerCore<GlyphStyle, GlyphStyleHash>& core() const { return core_; }

 private:
  LayerCore<GlyphStyle, GlyphStyleHash> core_;
  bool has_atlas_ = false;
};

}  // namespace cad::webgl
