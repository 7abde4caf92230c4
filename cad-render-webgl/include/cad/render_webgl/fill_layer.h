// The fill layer: triangles grouped by colour (with alpha). It shares the
// line layer's context and never clears the buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "cad/render_webgl/layer_core.h"

namespace cad::webgl {

struct FillStyle {
  float red = 0, green = 0, blue = 0, alpha = 1;
  void apply(DrawState& state) const;
  friend bool operator==(const FillStyle&, const FillStyle&) = default;
};

struct FillStyleHash {
  std::size_t operator()(const FillStyle& style) const;
};

class FillLayer {
 public:
  FillLayer(std::unique_ptr<GpuLayer> gpu, double width, double height);

  void resize(double width, double height) { core_.resize(width, height); }
  void set_view(double scale, double offset_x, double offset_y) { core_.set_view(scale, offset_x, offset_y); }
  void begin_frame(double scale, double offset_x, double offset_y) { core_.begin_frame(scale, offset_x, offset_y); }
  void add_triangle(double x1, double y1, double x2, double y2, double x3, double y3, double red, double green,
                    double blue, double alpha);
  std::uint32_t end_frame() { return core_.end_frame(); }
  std::uint32_t present() { return core_.draw(false); }

  bool has_geometry() const { return core_.has_geometry(); }
  std::uint32_t triangle_count() const { return static_cast<std::uint32_t>(core_.vertex_count() / 3); }
  std::uint32_t draw_call_count() const { return core_.draw_call_count(); }
  bool is_context_lost() const { return core_.is_context_lost(); }
  void free_resources() { core_.free_resources(); }

  const LayerCore<FillStyle, FillStyleHash>& core() const { return core_; }

 private:
  LayerCore<FillStyle, FillStyleHash> core_;
};

}  // namespace cad::webgl
