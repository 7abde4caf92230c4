// The line layer's additions: thin segments, thick segments and joins.
#include "cad/render_webgl/entity_layer.h"

#include <algorithm>
#include <cmath>

#include "cad/render_webgl/segment_geometry.h"
#include "cad/render_webgl/vertex_limits.h"
#include "finite_values.h"

namespace cad::webgl {

// Thick styles are drawn as triangle lists built here on the CPU and thin ones as GL lines; the
// width, dash and gap go into the draw state either way.
void LineStyle::apply(DrawState& state) const {
  state.primitive = thick() ? Primitive::triangles : Primitive::lines;
  state.line_width = width;
  state.dash = dash;
  state.gap = gap;
}

// Hashes exactly the six fields that style_for fills in; there is no alpha among them.
std::size_t LineStyleHash::operator()(const LineStyle& style) const {
  return hash_float_values({style.red, style.green, style.blue, style.dash, style.gap, style.width});
}

EntityLayer::EntityLayer(std::unique_ptr<GpuLayer> gpu, double width, double height)
    : LayerCore(std::move(gpu), kEntityVertexFloats, width, height) {}

// The base class decides whether a new frame starts, and only then is the GPU target cleared.
void EntityLayer::begin_frame(double scale, double offset_x, double offset_y) {
  if (LayerCore::begin_frame(scale, offset_x, offset_y)) gpu().clear();
}

void EntityLayer::begin_update() {
  if (LayerCore::begin_update()) gpu().clear();
}

// Fails outside a frame or on any non-finite number. Dash and gap are clamped at 0 and width at
// 0.5, so a width of 0.2 becomes 0.5.
bool EntityLayer::style_for(double red, double green, double blue, double dash, double gap, double width,
                            LineStyle& style) const {
  if (!in_frame() || !all_finite({red, green, blue, dash, gap, width})) return false;
  style = {static_cast<float>(red),
           static_cast<float>(green),
           static_cast<float>(blue),
           std::max(static_cast<float>(dash), 0.0f),
           std::max(static_cast<float>(gap), 0.0f),
           std::max(static_cast<float>(width), 0.5f)};
  return true;
}

// Writes one 7-float vertex. The alpha is always 1, so line colours are opaque.
void EntityLayer::write(float* out, double x, double y, const LineStyle& style, double dist) const {
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = style.red;
  out[3] = style.green;
  out[4] = style.blue;
  out[5] = 1.0f;
  out[6] = static_cast<float>(dist);
}

void EntityLayer::add_segment(double x1, double y1, double x2, double y2, double red, double green, double blue,
                              double dash, double gap, double width, double dist) {
  LineStyle style;
  if (!style_for(red, green, blue, dash, gap, width, style) || !all_finite({x1, y1, x2, y2, dist})) return;
  const WorldPoint& frame_origin = origin();
  // Positions are made relative to the frame origin while still in doubles, before any narrowing
  // to float.
  const Vec2 a{x1 - frame_origin.x, y1 - frame_origin.y}, b{x2 - frame_origin.x, y2 - frame_origin.y};
  if (!style.thick()) {
    float* out = append(style, kThinSegmentVertices);
    write(out, a.x, a.y, style, dist);
    // The far end's distance grows by the segment's length. From (0,0) to (3,4) with dist 10, the
    // ends carry 10 and 15, and the dash pattern is measured along these values.
    write(out + kEntityVertexFloats, b.x, b.y, style, dist + std::hypot(x2 - x1, y2 - y1));
    return;
  }
  ThickSegment vertices;
  // A width of 4 pixels at scale 2 gives a half width of 1 world unit. A segment too short for
  // thick_segment adds nothing.
  if (!thick_segment(a, b, half_width_in_world(style.width, view().scale), dist, vertices)) return;
  float* out = append(style, vertices.size());
  for (const PathVertex& v : vertices) {
    write(out, v.x, v.y, style, v.dist);
    out += kEntityVertexFloats;
  }
}

// Reads records of five numbers (x1, y1, x2, y2, dist). A span of 12 numbers gives two segments,
// and the last two numbers are dropped.
void EntityLayer::add_segments(std::span<const double> segments, double red, double green, double blue, double dash,
                               double gap, double width) {
  for (std::size_t i = 0; i + 5 <= segments.size(); i += 5) {
    add_segment(segments[i], segments[i + 1], segments[i + 2], segments[i + 3], red, green, blue, dash, gap, width,
                segments[i + 4]);
  }
}

// Joins exist only for thick styles, so a thin style returns without adding anything.
void EntityLayer::add_join(double x, double y, double in_dx, double in_dy, double out_dx, double out_dy, double red,
                           double green, double blue, double dash, double gap, double width, double dist, bool miter) {
  LineStyle style;
  if (!style_for(red, green, blue, dash, gap, width, style) || !style.thick() ||
      !all_finite({x, y, in_dx, in_dy, out_dx, out_dy, dist})) {
    return;
  }
  const WorldPoint& frame_origin = origin();
  const JoinTriangles join = join_triangles({x - frame_origin.x, y - frame_origin.y}, {in_dx, in_dy}, {out_dx, out_dy},
                                            half_width_in_world(style.width, view().scale), miter, dist);
  // A zero count means a degenerate join: a direction too short, or a turn that is nearly
  // straight. Nothing is appended then.
  if (join.count == 0) return;
  float* out = append(style, join.count);
  for (std::size_t i = 0; i < join.count; ++i) {
    write(out, join.vertices[i].x, join.vertices[i].y, style, join.vertices[i].dist);
    out += kEntityVertexFloats;
  }
}

}  // namespace cad::webgl
