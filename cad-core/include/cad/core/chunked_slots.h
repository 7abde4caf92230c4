// Storage for many objects of one type, each addressed by a 32-bit slot
// number, that never move once made: objects lie in chunks that are never
// reallocated, so pointers to them stay valid while they live. Erased slots
// are reused by the next objects made. A small store takes small chunks, a
// large one chunks of up to 64 KiB; growing never copies anything.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace cad {

template <class T>
class ChunkedSlots {
 public:
  using Index = std::uint32_t;

  ChunkedSlots() = default;
  ChunkedSlots(const ChunkedSlots&) = delete;
  ChunkedSlots& operator=(const ChunkedSlots&) = delete;
  ChunkedSlots(ChunkedSlots&& other) noexcept { take(other); }
  ChunkedSlots& operator=(ChunkedSlots&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~ChunkedSlots() { release(); }

  T& operator[](Index i) { return *at(i); }
  const T& operator[](Index i) const { return *at(i); }

  // Makes an object in a free slot and answers its number.
  template <class... Args>
  Index emplace(Args&&... args) {
    Index i;
    if (!free_.empty()) {
      i = free_.back();
      new (at(i)) T(std::forward<Args>(args)...);
      free_.pop_back();
    } else {
      i = end_;
      if (chunk_of(i) == chunks_.size()) add_chunk();
      new (at(i)) T(std::forward<Args>(args)...);
      ++end_;
      live_.push_back(false);
    }
    live_[i] = true;
    ++size_;
    return i;
  }
  // Destroys the object in the slot; the slot is made again later.
  void erase(Index i) {
    at(i)->~T();
    live_[i] = false;
    free_.push_back(i);
    --size_;
  }
  // Destroys every object; the chunks stay for the next ones.
  void clear() {
    for (Index i = 0; i < end_; ++i)
      if (live_[i]) at(i)->~T();
    live_.clear();
    free_.clear();
    end_ = 0;
    size_ = 0;
  }
  std::size_t size() const { return size_; }
  // One past the highest slot number made so far.
  Index bound() const { return end_; }
  void reserve(std::size_t objects) {
    live_.reserve(objects);
    chunks_.reserve(chunk_of(objects == 0 ? 0 : static_cast<Index>(objects - 1)) + 1);
  }

 private:
  // A full chunk takes at most 64 KiB (and holds at least 16 objects): the
  // general allocator serves blocks that size from memory it keeps and
  // reuses, where larger ones are mapped afresh and give back, and every
  // page of fresh memory costs a fault the first time it is written.
  // Chunks below the full size hold 16, 16, 32, ... objects, so a small
  // store stays small.
  static constexpr unsigned kChunkShift =
      static_cast<unsigned>(std::max(4, static_cast<int>(std::bit_width(std::size_t{65536} / sizeof(T))) - 1));
  static constexpr Index kChunkSize = Index{1} << kChunkShift;
  static constexpr Index kSmallChunks = kChunkShift - 3;

  static std::size_t chunk_of(Index i) {
    if (i >= kChunkSize) return (i >> kChunkShift) + (kSmallChunks - 1);
    if (i < 16) return 0;
    return static_cast<std::size_t>(std::bit_width(i)) - 4;
  }
  static Index chunk_start(std::size_t chunk) {
    if (chunk >= kSmallChunks) return static_cast<Index>(chunk - (kSmallChunks - 1)) << kChunkShift;
    return chunk == 0 ? 0 : Index{1} << (chunk + 3);
  }
  static Index chunk_capacity(std::size_t chunk) {
    if (chunk >= kSmallChunks) return kChunkSize;
    return chunk == 0 ? 16 : Index{1} << (chunk + 3);
  }
  T* at(Index i) const {
    const std::size_t chunk = chunk_of(i);
    return chunks_[chunk] + (i - chunk_start(chunk));
  }
  void add_chunk() {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(std::allocator<T>{}.allocate(chunk_capacity(chunks_.size())));
  }
  void release() {
    clear();
    for (std::size_t c = 0; c < chunks_.size(); ++c) std::allocator<T>{}.deallocate(chunks_[c], chunk_capacity(c));
    chunks_.clear();
  }
  void take(ChunkedSlots& other) {
    chunks_ = std::move(other.chunks_);
    live_ = std::move(other.live_);
    free_ = std::move(other.free_);
    end_ = std::exchange(other.end_, 0);
    size_ = std::exchange(other.size_, 0);
    other.chunks_.clear();
    other.live_.clear();
    other.free_.clear();
  }

  std::vector<T*> chunks_;
  std::vector<bool> live_;    // by slot number, up to end_
  std::vector<Index> free_;   // erased slots, reused last-erased first
  Index end_ = 0;             // slots ever made
  std::size_t size_ = 0;
};

}  // namespace cad
