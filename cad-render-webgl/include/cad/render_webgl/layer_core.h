// What the three GPU layers share: the drawing-buffer size, the view and the
// frame's origin, the in-frame flag, the style buckets kept from one
// begin_frame to the next, the statistics of the last drawing pass, and the
// pass itself. A layer whose resources were freed, or whose context was
// lost, takes nothing more and draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "cad/render_webgl/gpu_layer.h"
#include "cad/render_webgl/style_buckets.h"
#include "cad/render_webgl/vertex_limits.h"
#include "cad/render_webgl/view_transform.h"

namespace cad::webgl {

// The base of each layer. Style must offer `void apply(DrawState&) const`.
template <class Style, class StyleHash>
class LayerCore {
 public:
  LayerCore(std::unique_ptr<GpuLayer> gpu, std::size_t floats_per_vertex, double width, double height)
      : gpu_(std::move(gpu)), buckets_(floats_per_vertex, kChunkVertices) {
    resize(width, height);
  }

  void resize(double width, double height) { size_ = {buffer_side(width), buffer_side(height)}; }
  void set_view(double scale, double offset_x, double offset_y) { view_ = {scale, offset_x, offset_y}; }

  // Sets the view, drops the kept buckets, resets the statistics and enters
  // the frame; false (and no frame) when the layer cannot draw any more.
  bool begin_frame(double scale, double offset_x, double offset_y) {
    set_view(scale, offset_x, offset_y);
    buckets_.clear();
    uploaded_ = false;
    draw_calls_ = 0;
    vertices_drawn_ = 0;
    in_frame_ = usable();
    // Positions are kept relative to the view centre, worked out in 64 bits.
    origin_ = view_centre(view_, size_);
    return in_frame_;
  }

  // Leaves the frame and draws every bucket, keeping them.
  std::uint32_t end_frame() {
    in_frame_ = false;
    return draw(false);
  }

  // Draws the kept buckets again with the current view, over what the
  // buffer holds.
  std::uint32_t present() { return draw(false); }

  // Draws the kept buckets with the current view, clearing first if asked.
  std::uint32_t draw(bool clear_first) {
    draw_calls_ = 0;
    vertices_drawn_ = 0;
    if (!usable()) return 0;
    if (clear_first) gpu_->clear();
    DrawState state = base_state_;
    state.transform = clip_matrix(view_, size_, origin_);
    state.size = size_;
    std::size_t slot = 0;
    const std::size_t floats_per_vertex = buckets_.floats_per_vertex();
    for (const auto& bucket : buckets_.buckets()) {
      bucket.style.apply(state);
      for (const auto& chunk : bucket.chunks) {
        if (!uploaded_) gpu_->upload(slot, chunk);
        const std::size_t vertices = chunk.size() / floats_per_vertex;
        gpu_->draw(slot, vertices, state);
        ++slot;
        ++draw_calls_;
        vertices_drawn_ += vertices;
      }
    }
    uploaded_ = true;
    return draw_calls_;
  }

  bool in_frame() const { return in_frame_; }
  bool has_geometry() const { return buckets_.vertex_count() > 0; }
  std::uint32_t bucket_count() const { return static_cast<std::uint32_t>(buckets_.buckets().size()); }
  std::uint32_t vertex_count() const { return static_cast<std::uint32_t>(buckets_.vertex_count()); }
  std::uint32_t draw_call_count() const { return draw_calls_; }
  std::size_t vertices_drawn() const { return vertices_drawn_; }
  const View& view() const { return view_; }
  const BufferSize& size() const { return size_; }
  const WorldPoint& origin() const { return origin_; }
  const StyleBuckets<Style, StyleHash>& buckets() const { return buckets_; }

  bool is_context_lost() const { return !freed_ && gpu_->context_lost(); }

  void free_resources() {
    if (freed_) return;
    freed_ = true;
    in_frame_ = false;
    buckets_.clear();
    gpu_->release();
  }

  bool usable() const { return !freed_ && !gpu_->context_lost(); }

 protected:
  GpuLayer& gpu() { return *gpu_; }
  // What every draw call of the layer starts from, before the view and the
  // bucket's style are applied.
  DrawState& base_state() { return base_state_; }

  // Room for `count` vertices in the bucket of `style`; the caller fills it.
  float* append(const Style& style, std::size_t count) {
    uploaded_ = false;
    return buckets_.append(style, count);
  }

 private:
  std::unique_ptr<GpuLayer> gpu_;
  StyleBuckets<Style, StyleHash> buckets_;
  BufferSize size_;
  View view_;
  WorldPoint origin_;
  DrawState base_state_;
  bool in_frame_ = false;
  bool uploaded_ = false;
  bool freed_ = false;
  std::uint32_t draw_calls_ = 0;
  std::size_t vertices_drawn_ = 0;
};

}  // namespace cad::webgl
