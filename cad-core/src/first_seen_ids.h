// Marks entity ids as they are met, for the walks that must treat an id's
// first appearance apart from its repeats (a batch naming an id twice, the
// journal entries of a step). One flat open-addressed table sized from the
// expected count: a node-based hash set allocates once per id, which for a
// batch of 100,000 entities costs more than the look-ups themselves.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/core/uuid.h"

namespace cad {

class FirstSeenIds {
 public:
  explicit FirstSeenIds(std::size_t expected) { resize(std::bit_ceil(std::max<std::size_t>(16, 2 * expected))); }

  // True when the id had not been met yet.
  bool insert(const Uuid& id) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t at = home(id);
    while (used_[at]) {
      if (slots_[at] == id) return false;
      at = (at + 1) & (slots_.size() - 1);
    }
    used_[at] = 1;
    slots_[at] = id;
    ++count_;
    return true;
  }
  bool contains(const Uuid& id) const {
    for (std::size_t at = home(id); used_[at]; at = (at + 1) & (slots_.size() - 1))
      if (slots_[at] == id) return true;
    return false;
  }

 private:
  // Fibonacci hashing on the top bits: ids whose hashes differ only in their
  // high bits still spread.
  std::size_t home(const Uuid& id) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(UuidHash{}(id)) * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  void resize(std::size_t capacity) {
    slots_.assign(capacity, Uuid{});
    used_.assign(capacity, 0);
    shift_ = 64 - std::countr_zero(capacity);
  }
  void grow() {
    std::vector<Uuid> old_slots = std::move(slots_);
    std::vector<std::uint8_t> old_used = std::move(used_);
    resize(2 * old_slots.size());
    count_ = 0;
    for (std::size_t i = 0; i < old_slots.size(); ++i)
      if (old_used[i]) insert(old_slots[i]);
  }

  std::vector<Uuid> slots_;
  std::vector<std::uint8_t> used_;
  int shift_ = 0;
  std::size_t count_ = 0;
};

}  // namespace cad
