// What the three GPU layers share: the drawing-buffer size, the view and the
// frame's origin, the in-frame flag, the style buckets kept from one
// begin_frame to the next, the statistics of the last drawing pass, and the
// pass itself. A layer whose resources were freed, or whose context was
// lost, takes nothing more and draws nothing.
//
// The buckets are held in numbered parts, drawn in the order of their
// numbers. A frame fills part 0 unless the caller names others; a caller
// that keeps its records in parts can later build one part again for the
// same view (begin_update, then begin_part) and only that part's vertices
// are made and uploaded again: an edit of a few records of a large drawing
// then costs what those records cost, not what the drawing does.
//
// Each part knows the box of its vertices. A pass draws only the parts that
// meet its window (the whole buffer unless the caller narrows it), and a
// frame that built some parts again says which pixels they changed (their
// old boxes and their new ones), so that the caller can draw that rectangle
// alone: where WebGL runs on the CPU, what a pass costs grows with the
// vertices it sends, even those the scissor then throws away.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cad/render_webgl/buffer_rect.h"
#include "cad/render_webgl/gpu_layer.h"
#include "cad/render_webgl/style_buckets.h"
#include "cad/render_webgl/vertex_limits.h"
#include "cad/render_webgl/view_transform.h"

namespace cad::webgl {

// The base of each layer. Style must offer `void apply(DrawState&) const`.
template <class Style, class StyleHash>
class LayerCore {
 public:
  // Parts a caller may number: enough for millions of records in parts of
  // thousands, few enough that a wrong number cannot exhaust memory.
  static constexpr std::size_t kMaxParts = 4096;

  LayerCore(std::unique_ptr<GpuLayer> gpu, std::size_t floats_per_vertex, double width, double height)
      : gpu_(std::move(gpu)), floats_per_vertex_(floats_per_vertex) {
    parts_.emplace_back(floats_per_vertex_);
    resize(width, height);
  }

  void resize(double width, double height) { size_ = {buffer_side(width), buffer_side(height)}; }
  void set_view(double scale, double offset_x, double offset_y) { view_ = {scale, offset_x, offset_y}; }

  // Sets the view, drops the kept buckets, resets the statistics and enters
  // the frame; false (and no frame) when the layer cannot draw any more.
  bool begin_frame(double scale, double offset_x, double offset_y) {
    set_view(scale, offset_x, offset_y);
    changed_everywhere_ = true;
    changed_.clear();
    for (Part& part : parts_) part.clear();
    parts_.erase(parts_.begin() + 1, parts_.end());
    parts_[0].slots.clear();
    parts_[0].uploaded = false;
    free_slots_.clear();
    next_slot_ = 0;
    current_ = 0;
    draw_calls_ = 0;
    vertices_drawn_ = 0;
    in_frame_ = usable();
    // Positions are kept relative to the view centre, worked out in 64 bits.
    origin_ = view_centre(view_, size_);
    return in_frame_;
  }

  // Enters a frame that keeps the parts, the view and the origin of the last
  // one, for parts to be built again with begin_part; false (and no frame)
  // when the layer cannot draw any more.
  bool begin_update() {
    changed_everywhere_ = false;
    changed_.clear();
    changed_boxes_.clear();
    draw_calls_ = 0;
    vertices_drawn_ = 0;
    in_frame_ = usable();
    return in_frame_;
  }

  // Empties part `index` and sends the frame's next additions to it; ignored
  // outside a frame and for a number of kMaxParts or more.
  void begin_part(double index) {
    if (!in_frame_ || !(index >= 0 && index < static_cast<double>(kMaxParts)) || index != std::floor(index)) return;
    const auto at = static_cast<std::size_t>(index);
    while (parts_.size() <= at) parts_.emplace_back(floats_per_vertex_);
    Part& part = parts_[at];
    changed_boxes_.push_back(part.box(origin_));
    changed_.push_back(at);
    part.clear();
    free_slots_.insert(free_slots_.end(), part.slots.begin(), part.slots.end());
    part.slots.clear();
    current_ = at;
  }

  // Leaves the frame and draws every bucket, keeping them.
  std::uint32_t end_frame() {
    in_frame_ = false;
    return draw(false);
  }

  // Draws the kept buckets again with the current view, over what the
  // buffer holds.
  std::uint32_t present() { return draw(false); }

  // Draws the kept buckets with the current view, clearing first if asked;
  // parts wholly outside the window are left out.
  std::uint32_t draw(bool clear_first) {
    draw_calls_ = 0;
    vertices_drawn_ = 0;
    if (!usable()) return 0;
    if (clear_first) gpu_->clear();
    DrawState state = base_state_;
    state.transform = clip_matrix(view_, size_, origin_);
    state.size = size_;
    const BufferRect window = window_ ? *window_ : whole_buffer(size_);
    for (Part& part : parts_) {
      if (part.buckets.vertex_count() == 0 || !meets(rect_of(part.box(origin_)), window)) continue;
      std::size_t k = 0;
      for (const auto& bucket : part.buckets.buckets()) {
        bucket.style.apply(state);
        for (const auto& chunk : bucket.chunks) {
          if (!part.uploaded) {
            if (k == part.slots.size()) part.slots.push_back(take_slot());
            gpu_->upload(part.slots[k], chunk);
          }
          const std::size_t vertices = chunk.size() / floats_per_vertex_;
          gpu_->draw(part.slots[k], vertices, state);
          ++k;
          ++draw_calls_;
          vertices_drawn_ += vertices;
        }
      }
      part.uploaded = true;
    }
    return draw_calls_;
  }

  // Narrows the next passes to the parts meeting `x, y, width, height`
  // (buffer pixels, GL window coordinates); an empty rectangle draws nothing.
  void set_window(double x, double y, double width, double height) {
    if (!all_finite_numbers(x, y, width, height)) return;
    const auto whole = whole_buffer(size_);
    const auto clamp = [](double v, int limit) { return static_cast<int>(std::clamp(std::floor(v), 0.0, double(limit))); };
    const int x0 = clamp(x, whole.width), y0 = clamp(y, whole.height);
    const int x1 = clamp(x + width, whole.width), y1 = clamp(y + height, whole.height);
    window_ = BufferRect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  }
  // The next passes draw every part again.
  void reset_window() { window_.reset(); }

  // The pixels the parts built again since begin_update covered and cover,
  // with the current view: the rectangle of each part's old vertices and of
  // its new ones (none for a part wholly outside the buffer); the whole
  // buffer after begin_frame. The caller may draw each apart: an edit of two
  // places far from each other then draws two small rectangles, not the
  // one that holds both.
  std::vector<BufferRect> changed_rects() {
    if (changed_everywhere_) return {whole_buffer(size_)};
    std::vector<BufferRect> rects;
    const auto keep = [&rects](const BufferRect& rect) {
      if (!rect.empty()) rects.push_back(rect);
    };
    for (const WorldBox& box : changed_boxes_) keep(rect_of(box));
    for (std::size_t at : changed_) keep(rect_of(parts_[at].box(origin_)));
    return rects;
  }

  bool in_frame() const { return in_frame_; }
  bool has_geometry() const { return vertex_count() > 0; }
  std::uint32_t bucket_count() const {
    std::size_t n = 0;
    for (const Part& part : parts_) n += part.buckets.buckets().size();
    return static_cast<std::uint32_t>(n);
  }
  std::uint32_t vertex_count() const {
    std::size_t n = 0;
    for (const Part& part : parts_) n += part.buckets.vertex_count();
    return static_cast<std::uint32_t>(n);
  }
  std::size_t part_count() const { return parts_.size(); }
  std::uint32_t draw_call_count() const { return draw_calls_; }
  std::size_t vertices_drawn() const { return vertices_drawn_; }
  const View& view() const { return view_; }
  const BufferSize& size() const { return size_; }
  const WorldPoint& origin() const { return origin_; }
  // The buckets of part 0, which holds everything unless parts were named.
  const StyleBuckets<Style, StyleHash>& buckets() const { return parts_[0].buckets; }
  const StyleBuckets<Style, StyleHash>& part_buckets(std::size_t index) const { return parts_.at(index).buckets; }

  bool is_context_lost() const { return !freed_ && gpu_->context_lost(); }

  void free_resources() {
    if (freed_) return;
    freed_ = true;
    in_frame_ = false;
    for (Part& part : parts_) part.clear();
    parts_.erase(parts_.begin() + 1, parts_.end());
    parts_[0].slots.clear();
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
    Part& part = parts_[current_];
    part.uploaded = false;
    part.box_known = false;
    return part.buckets.append(style, count);
  }

 private:
  // A part's buckets and the GPU buffer slots its chunks were uploaded to.
  struct Part {
    explicit Part(std::size_t floats_per_vertex) : buckets(floats_per_vertex, kChunkVertices) {}
    StyleBuckets<Style, StyleHash> buckets;
    std::vector<std::size_t> slots;
    bool uploaded = false;
    // The world box of the vertices, found when first asked after a change.
    WorldBox world_box;
    bool box_known = true;

    void clear() {
      buckets.clear();
      uploaded = false;
      world_box = {};
      box_known = true;
    }

    // Every vertex begins with its position relative to the frame's origin.
    const WorldBox& box(const WorldPoint& origin) {
      if (box_known) return world_box;
      WorldBox relative;
      const std::size_t stride = buckets.floats_per_vertex();
      for (const auto& bucket : buckets.buckets()) {
        for (const auto& chunk : bucket.chunks) {
          for (std::size_t i = 0; i + 1 < chunk.size(); i += stride) relative.add(chunk[i], chunk[i + 1]);
        }
      }
      world_box = {};
      if (!relative.empty()) {
        world_box.add(relative.min_x + origin.x, relative.min_y + origin.y);
        world_box.add(relative.max_x + origin.x, relative.max_y + origin.y);
      }
      box_known = true;
      return world_box;
    }
  };

  BufferRect rect_of(const WorldBox& box) const { return buffer_rect_of(box, view_, size_, kInkMarginPixels); }

  static bool all_finite_numbers(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
  }

  // A GPU buffer slot no part holds: one an emptied part gave back, else a new one.
  std::size_t take_slot() {
    if (free_slots_.empty()) return next_slot_++;
    const std::size_t slot = free_slots_.back();
    free_slots_.pop_back();
    return slot;
  }

  std::unique_ptr<GpuLayer> gpu_;
  std::size_t floats_per_vertex_;
  std::vector<Part> parts_;
  std::size_t current_ = 0;
  std::vector<std::size_t> free_slots_;
  std::size_t next_slot_ = 0;
  BufferSize size_;
  View view_;
  WorldPoint origin_;
  DrawState base_state_;
  bool in_frame_ = false;
  bool freed_ = false;
  std::optional<BufferRect> window_;
  // What the frame changed: everything (begin_frame), or the old boxes of
  // the parts emptied since begin_update and the parts themselves.
  bool changed_everywhere_ = true;
  std::vector<WorldBox> changed_boxes_;
  std::vector<std::size_t> changed_;
  std::uint32_t draw_calls_ = 0;
  std::size_t vertices_drawn_ = 0;
};

}  // namespace cad::webgl
