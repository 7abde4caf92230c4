// The glyph layer: quads cut from a one-channel signed-distance atlas, all
// in one bucket. It shares the line layer's context and never clears the
// buffer; without a good atlas it takes no glyphs.
//
// Atlas coordinates are kept in texels (row 0 is the first row of the
// uploaded bytes) and divided by the atlas size when drawn, so glyphs placed
// before the atlas grew keep sampling their own cells, in the frame being
// built and in the buckets that present() draws again.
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
// Numbers of one glyph in add_glyph_quads: four corners (x, y), the atlas
// rectangle in texels (u0, v0, u1, v1), colour (r, g, b, a), sdfScale.
inline constexpr std::size_t kGlyphQuadNumbers = 17;

class TextLayer : public LayerCore<GlyphStyle, GlyphStyleHash> {
 public:
  TextLayer(std::unique_ptr<GpuLayer> gpu, double width, double height);

  // Takes the atlas when both sides are whole numbers above 0 and the bytes
  // hold at least width × height values; otherwise the layer has no atlas
  // until the next good upload.
  void upload_atlas(std::span<const std::uint8_t> bytes, double width, double height);
  // Replaces `rows` rows of the atlas from `first_row` down, for glyphs
  // added without growing it. Ignored without an atlas, for rows outside it
  // or when the bytes hold fewer than width × rows values.
  void update_atlas_rows(std::span<const std::uint8_t> bytes, double first_row, double rows);

  // The axis-aligned quad (x0, y0)-(x1, y1) with atlas coordinates as
  // fractions of the atlas now held; they are kept as texels of it.
  void add_glyph(double x0, double y0, double x1, double y1, double u0, double v0, double u1, double v1, double red,
                 double green, double blue, double alpha, double sdf_scale);

  struct Corner {
    double x = 0;
    double y = 0;
  };
  // A quad by its four corners (the ink box's bottom-left, bottom-right,
  // top-right and top-left after the text's rotation, scaling and
  // mirroring), sampling the texel rectangle (u0, v0)-(u1, v1): v0 is the
  // row at the bottom-left corner.
  void add_glyph_quad(const Corner (&corners)[4], double u0, double v0, double u1, double v1, double red,
                      double green, double blue, double alpha, double sdf_scale);
  // Glyphs at once, kGlyphQuadNumbers numbers each; a short group at the end
  // is ignored, a glyph with a value that is not finite is skipped.
  void add_glyph_quads(std::span<const double> numbers);

  bool has_atlas() const { return has_atlas_; }
  int atlas_width() const { return atlas_width_; }
  int atlas_height() const { return atlas_height_; }
  std::uint32_t glyph_count() const { return vertex_count() / kGlyphVertices; }
  void free_resources() {
    has_atlas_ = false;
    LayerCore::free_resources();
  }

 private:
  bool has_atlas_ = false;
  int atlas_width_ = 0;
  int atlas_height_ = 0;
};

}  // namespace cad::webgl
