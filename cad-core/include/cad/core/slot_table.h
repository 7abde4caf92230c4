// A hash index from keys to slot numbers (see chunked_slots.h) in one flat
// array of 8-byte buckets: no node per entry, and a look-up touches one or
// two cache lines. A bucket keeps only the slot number and the top 32 bits
// of the key's hash; the caller keeps the keys beside the objects in the
// slots and says whether a slot holds the key sought. Linear probing, at
// most three buckets in four taken, removal by shifting the run back (no
// tombstones).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cad {

class SlotTable {
 public:
  using Slot = std::uint32_t;
  static constexpr Slot kNone = ~Slot{0};

  SlotTable() = default;
  SlotTable(const SlotTable&) = default;
  SlotTable& operator=(const SlotTable&) = default;
  SlotTable(SlotTable&& other) noexcept
      : buckets_(std::move(other.buckets_)), size_(std::exchange(other.size_, 0)), bits_(std::exchange(other.bits_, 0)) {
    other.buckets_.clear();
  }
  SlotTable& operator=(SlotTable&& other) noexcept {
    buckets_ = std::move(other.buckets_);
    other.buckets_.clear();
    size_ = std::exchange(other.size_, 0);
    bits_ = std::exchange(other.bits_, 0);
    return *this;
  }

  // Spreads a 64-bit key over all bits: for keys that are random already
  // (ids) or could follow any pattern.
  static std::uint64_t mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return key;
  }
  // As mix(), but keys that differ only in their last three bits land in
  // the same eight neighbouring buckets: handles mostly count up one by one,
  // so a load that looks up and files them in turn touches one cache line
  // per eight handles instead of one per handle.
  static std::uint64_t mix_grouped(std::uint64_t key) {
    return (mix(key >> 3) & ~(std::uint64_t{7} << 32)) | ((key & 7) << 32);
  }

  // The slot whose key has this hash and satisfies `is_key`, or kNone.
  template <class IsKey>
  Slot find(std::uint64_t hash, IsKey&& is_key) const {
    return probe(hash, std::forward<IsKey>(is_key)).slot;
  }
  // Starts loading the bucket a look-up of this hash begins at: a batch
  // asks for the buckets of keys some entries ahead, so the cache misses of
  // random keys overlap instead of coming one after another.
  void prefetch(std::uint64_t hash) const {
    if (!buckets_.empty()) __builtin_prefetch(&buckets_[home(tag_of(hash))]);
  }
  // Where a look-up ended: the slot holding the key, or kNone and the free
  // bucket that ended the run, which is where the key would be filed.
  struct Probe {
    Slot slot;
    std::size_t bucket;
  };
  template <class IsKey>
  Probe probe(std::uint64_t hash, IsKey&& is_key) const {
    if (buckets_.empty()) return {kNone, 0};
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t i = home(tag);; i = (i + 1) & mask()) {
      const Bucket& b = buckets_[i];
      if (b.slot == kNone) return {kNone, i};
      if (b.tag == tag && is_key(b.slot)) return {b.slot, i};
    }
  }
  // As insert(), after a probe for the same hash that found nothing and with
  // the table unchanged since: the entry goes where the probe ended, unless
  // the table has to grow first. Adding a key costs one walk of its run.
  void insert_at(const Probe& probe, std::uint64_t hash, Slot slot) {
    if ((size_ + 1) * 4 > buckets_.size() * 3) return insert(hash, slot);
    buckets_[probe.bucket] = Bucket{tag_of(hash), slot};
    ++size_;
  }
  // Adds an entry; the caller has made sure that the key is not held yet.
  void insert(std::uint64_t hash, Slot slot) {
    if ((size_ + 1) * 4 > buckets_.size() * 3) rehash(std::max<std::size_t>(16, buckets_.size() * 2));
    place({tag_of(hash), slot});
    ++size_;
  }
  // Removes the entry of this slot, whose key has this hash; false when
  // there is none.
  bool erase(std::uint64_t hash, Slot slot) {
    if (buckets_.empty()) return false;
    const std::uint32_t tag = tag_of(hash);
    std::size_t hole = home(tag);
    for (;; hole = (hole + 1) & mask()) {
      if (buckets_[hole].slot == kNone) return false;
      if (buckets_[hole].slot == slot) break;
    }
    // Entries after the hole that may sit nearer their home move back into it.
    for (std::size_t next = (hole + 1) & mask(); buckets_[next].slot != kNone; next = (next + 1) & mask()) {
      const std::size_t want = home(buckets_[next].tag);
      if (((next - want) & mask()) >= ((next - hole) & mask())) {
        buckets_[hole] = buckets_[next];
        hole = next;
      }
    }
    buckets_[hole] = Bucket{};
    --size_;
    return true;
  }
  // Makes room for this many entries without growing again.
  void reserve(std::size_t entries) {
    if (entries * 4 > buckets_.size() * 3) rehash(std::bit_ceil(std::max<std::size_t>(16, (entries * 4 + 2) / 3)));
  }
  void clear() {
    buckets_.clear();
    buckets_.shrink_to_fit();
    size_ = 0;
    bits_ = 0;
  }
  std::size_t size() const { return size_; }

 private:
  struct Bucket {
    std::uint32_t tag = 0;
    Slot slot = kNone;
  };

  static std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t mask() const { return buckets_.size() - 1; }
  // The bucket a tag starts from: its top bits choose a group of eight,
  // its last three the bucket in the group (see mix_grouped).
  std::size_t home(std::uint32_t tag) const {
    return bits_ == 0 ? 0 : ((tag >> (32 - bits_)) & ~std::size_t{7}) | (tag & 7);
  }

  void place(Bucket entry) {
    std::size_t i = home(entry.tag);
    while (buckets_[i].slot != kNone) i = (i + 1) & mask();
    buckets_[i] = entry;
  }
  void rehash(std::size_t buckets) {
    std::vector<Bucket> old(buckets);
    old.swap(buckets_);
    bits_ = static_cast<unsigned>(std::countr_zero(buckets));
    for (const Bucket& b : old)
      if (b.slot != kNone) place(b);
  }

  std::vector<Bucket> buckets_;  // a power of two of them, or none
  std::size_t size_ = 0;
  unsigned bits_ = 0;  // log2 of the bucket count
};

}  // namespace cad
