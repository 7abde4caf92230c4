// The fill layer: triangles grouped by colour (with alpha). It shares the
// line layer's context and never clears the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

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

class FillLayer : public LayerCore<FillStyle, FillStyleHash> {
 public:
  FillLayer(std::unique_ptr<GpuLayer> gpu, double width, double height);

  void add_triangle(double x1, double y1, double x2, double y2, double x3, double y3, double red, double green,
                    double blue, double alpha);
  // Triangles of one colour at once: six numbers each (x1, y1, x2, y2, x3,
  // y3); a short group at the end is ignored.
  void add_triangles(std::span<const double> triangles, double red, double green, double blue, double alpha);
  std::uint32_t triangle_count() const { return vertex_count() / 3; }
};

}  // namespace cad::webgl
