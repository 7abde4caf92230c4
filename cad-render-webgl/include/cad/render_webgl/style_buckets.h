// Style buckets: the vertices of one frame grouped by drawing style, in the
// order the styles were first seen, each bucket split into chunks of at most
// a fixed number of vertices (one draw call each). A bucket is found through
// a hash of its style, so a frame with many styles costs no search per
// addition. A full chunk is kept and filling goes on in a new one, so the
// whole frame stays available for drawing again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace cad::webgl {

// A hash of a style made of floats, by their bit patterns: styles are equal
// when their numbers are the same, bit for bit.
inline std::size_t hash_float_values(std::initializer_list<float> values) {
  std::size_t hash = 0;
  for (float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    hash = hash * 0x9E3779B97F4A7C15ull + bits;
  }
  return hash ^ (hash >> 29);
}

template <class Style, class StyleHash>
class StyleBuckets {
 public:
  struct Bucket {
    Style style;
    std::vector<std::vector<float>> chunks;  // every chunk but the last is full
    std::size_t vertices = 0;
  };

  StyleBuckets(std::size_t floats_per_vertex, std::size_t chunk_vertices)
      : floats_per_vertex_(floats_per_vertex), chunk_vertices_(chunk_vertices) {}

  // Room for `count` vertices (count × floats_per_vertex floats) in the
  // bucket of `style`; the caller writes every float. Count is never above
  // the chunk size.
  float* append(const Style& style, std::size_t count) {
    Bucket& bucket = bucket_for(style);
    const std::size_t floats = count * floats_per_vertex_;
    if (bucket.chunks.empty() || bucket.chunks.back().size() + floats > chunk_vertices_ * floats_per_vertex_) {
      // A bucket that filled a chunk will likely fill the next one too:
      // take its room at once rather than growing it step by step.
      const bool filled_one = !bucket.chunks.empty();
      bucket.chunks.emplace_back();
      if (filled_one) bucket.chunks.back().reserve(chunk_vertices_ * floats_per_vertex_);
      ++chunk_count_;
    }
    std::vector<float>& chunk = bucket.chunks.back();
    const std::size_t start = chunk.size();
    chunk.resize(start + floats);
    bucket.vertices += count;
    vertices_ += count;
    return chunk.data() + start;
  }

  void clear() {
    buckets_.clear();
    index_.clear();
    last_ = kNone;
    vertices_ = 0;
    chunk_count_ = 0;
  }

  const std::vector<Bucket>& buckets() const { return buckets_; }
  std::size_t vertex_count() const { return vertices_; }
  std::size_t chunk_count() const { return chunk_count_; }
  std::size_t floats_per_vertex() const { return floats_per_vertex_; }
  std::size_t chunk_vertices() const { return chunk_vertices_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  Bucket& bucket_for(const Style& style) {
    // Runs of one style are the common case: skip the hash for them.
    if (last_ != kNone && buckets_[last_].style == style) return buckets_[last_];
    auto [it, added] = index_.try_emplace(style, buckets_.size());
    if (added) buckets_.push_back(Bucket{style, {}, 0});
    last_ = it->second;
    return buckets_[last_];
  }

  std::size_t floats_per_vertex_;
  std::size_t chunk_vertices_;
  std::vector<Bucket> buckets_;
  std::unordered_map<Style, std::size_t, StyleHash> index_;
  std::size_t last_ = kNone;
  std::size_t vertices_ = 0;
  std::size_t chunk_count_ = 0;
};

}  // namespace cad::webgl
