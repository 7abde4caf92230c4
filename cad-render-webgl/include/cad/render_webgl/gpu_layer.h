// The few GPU operations a layer needs, kept behind an interface so that the
// layers' logic builds and is tested without a GPU. The module implements it
// over the page's WebGL 2 context; tests record the calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cad/render_webgl/view_transform.h"

namespace cad::webgl {

enum class Primitive { lines, triangles };

// Everything one draw call needs besides its vertices.
struct DrawState {
  ClipMatrix transform{};
  BufferSize size;
  Primitive primitive = Primitive::triangles;
  float line_width = 1;
  float dash = 0;  // world units; 0 draws solid
  float gap = 0;
  // Glyphs carry atlas coordinates in texels; the shader divides by the
  // atlas size of the pass, so a grown atlas leaves every glyph on its cell.
  float atlas_width = 1;
  float atlas_height = 1;
};

class GpuLayer {
 public:
  virtual ~GpuLayer() = default;
  virtual bool context_lost() = 0;
  // Clears the whole drawing buffer to transparent black.
  virtual void clear() = 0;
  // Replaces the vertices held in buffer `slot` (slots count from 0 per layer).
  virtual void upload(std::size_t slot, std::span<const float> floats) = 0;
  virtual void draw(std::size_t slot, std::size_t vertices, const DrawState& state) = 0;
  // Replaces the one-channel atlas; only the glyph layer's GPU has one.
  virtual void upload_atlas(std::span<const std::uint8_t> /*bytes*/, int /*width*/, int /*height*/) {}
  // Replaces `rows` whole rows of the atlas from `first_row` down.
  virtual void update_atlas_rows(std::span<const std::uint8_t> /*bytes*/, int /*width*/, int /*first_row*/,
                                 int /*rows*/) {}
  // Gives back every GPU object; nothing is drawn afterwards.
  virtual void release() = 0;
};

}  // namespace cad::webgl
