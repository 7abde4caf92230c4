// Where each entity id of a list was first met, for the walks that treat an
// id's first appearance apart from its repeats and must come back to it (a
// batch naming an id twice, the journal entries of a step). The ids stay in
// the caller's list; the table keeps only a position and 32 bits of the id's
// hash per bucket, 8 bytes in one flat array, so meeting a new id in a batch
// of 100,000 touches one cache line rather than one per array of a table
// that keeps the ids themselves.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/core/uuid.h"

namespace cad {

class FirstSeenPositions {
 public:
  static constexpr std::uint32_t kNew = ~std::uint32_t{0};

  explicit FirstSeenPositions(std::size_t expected) {
    resize(std::bit_ceil(std::max<std::size_t>(16, 2 * expected)));
  }

  // Notes the id as met at `position` unless it was met before. Answers the
  // position it was first met at, or kNew. `id_at(p)` is the id met at
  // position p; positions are below kNew.
  template <class IdAt>
  std::uint32_t insert(const Uuid& id, std::uint32_t position, IdAt&& id_at) {
    if (2 * (count_ + 1) > buckets_.size()) grow(id_at);
    const std::uint64_t hash = hash_of(id);
    const auto tag = static_cast<std::uint32_t>(hash);
    std::size_t at = home(hash);
    for (; buckets_[at].position != kNew; at = (at + 1) & mask()) {
      const Bucket& b = buckets_[at];
      if (b.tag == tag && id_at(b.position) == id) return b.position;
    }
    buckets_[at] = Bucket{tag, position};
    ++count_;
    return kNew;
  }

  // The position the id was first met at, or kNew.
  template <class IdAt>
  std::uint32_t find(const Uuid& id, IdAt&& id_at) const {
    const std::uint64_t hash = hash_of(id);
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t at = home(hash); buckets_[at].position != kNew; at = (at + 1) & mask()) {
      const Bucket& b = buckets_[at];
      if (b.tag == tag && id_at(b.position) == id) return b.position;
    }
    return kNew;
  }

 private:
  struct Bucket {
    std::uint32_t tag = 0;
    std::uint32_t position = kNew;
  };

  // Both halves folded, then spread: ids read from files need not be random.
  static std::uint64_t hash_of(const Uuid& id) {
    std::uint64_t h = folded_halves(id);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
  }
  std::size_t mask() const { return buckets_.size() - 1; }
  // The top bits choose the bucket, the low 32 are the tag.
  std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  void resize(std::size_t capacity) {
    buckets_.assign(capacity, Bucket{});
    shift_ = 64 - std::countr_zero(capacity);
  }
  template <class IdAt>
  void grow(IdAt& id_at) {
    std::vector<Bucket> old = std::move(buckets_);
    resize(2 * old.size());
    for (const Bucket& b : old) {
      if (b.position == kNew) continue;
      std::size_t at = home(hash_of(id_at(b.position)));
      while (buckets_[at].position != kNew) at = (at + 1) & mask();
      buckets_[at] = b;
    }
  }

  std::vector<Bucket> buckets_;
  int shift_ = 0;
  std::size_t count_ = 0;
};

}  // namespace cad
