// The line layer: segments (GL lines up to 1.5 device pixels wide, triangles
// with round caps above) and joins, grouped by colour, dash, gap and width,
// with dashes measured in world units along each path.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "cad/render_webgl/layer_core.h"

namespace cad::webgl {

// A bucket's style; two additions share a bucket when all six values are
// the same numbers (after dash and gap are raised to 0 and width to 0.5).
struct LineStyle {
  float red = 0, green = 0, blue = 0;
  float dash = 0, gap = 0, width = 1;
  bool thick() const { return width > 1.5f; }
  void apply(DrawState& state) const;
  friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

struct LineStyleHash {
  std::size_t operator()(const LineStyle& style) const;
};

class EntityLayer : public LayerCore<LineStyle, LineStyleHash> {
 public:
  EntityLayer(std::unique_ptr<GpuLayer> gpu, double width, double height);

  // Also clears the buffer to transparent black; the background colour is
  // the page's business.
  void begin_frame(double scale, double offset_x, double offset_y);
  // The same clear, keeping the parts for begin_part to build again.
  void begin_update();

  void add_segment(double x1, double y1, double x2, double y2, double red, double green, double blue, double dash,
                   double gap, double width, double dist);
  // Segments of one style at once: five numbers each (x1, y1, x2, y2, dist);
  // a short group at the end is ignored. One call from the page in place of
  // one per segment.
  void add_segments(std::span<const double> segments, double red, double green, double blue, double dash, double gap,
                    double width);
  void add_join(double x, double y, double in_dx, double in_dy, double out_dx, double out_dy, double red, double green,
                double blue, double dash, double gap, double width, double dist, bool miter);

  // Clears, then draws the kept buckets with the current view.
  std::uint32_t present() { return draw(true); }
  // Draws the kept buckets over what the buffer holds, for a caller that
  // wants other layers underneath.
  std::uint32_t present_without_clear() { return draw(false); }

 private:
  // The style of an addition, or false when a value is not a finite number.
  bool style_for(double red, double green, double blue, double dash, double gap, double width, LineStyle& style) const;
  void write(float* out, double x, double y, const LineStyle& style, double dist) const;
};

}  // namespace cad::webgl
