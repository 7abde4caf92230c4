#include "cad/core/slot_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace cad {
namespace {

// Keys live beside the slots, as in the store: slot n holds keys[n].
struct Keyed {
  bool grouped = false;
  std::vector<std::uint64_t> keys;
  SlotTable table;
  std::uint64_t hash(std::uint64_t key) const { return grouped ? SlotTable::mix_grouped(key) : SlotTable::mix(key); }
  SlotTable::Slot find(std::uint64_t key) const {
    return table.find(hash(key), [&](SlotTable::Slot s) { return keys[s] == key; });
  }
};

// Random adds and removals checked against std::unordered_map, with keys
// counting up (as handles do), strided by a power of two and random, spread
// bucket by bucket and in groups; the strides and removals exercise the
// probe runs and the back-shift.
TEST(SlotTable, AgreesWithAReferenceMapThroughAddsAndRemovals) {
  for (const bool grouped : {false, true})
  for (const std::uint64_t stride : {std::uint64_t{1}, std::uint64_t{8}, std::uint64_t{1} << 20, std::uint64_t{0}}) {
    std::mt19937_64 random(stride + 7);
    Keyed keyed;
    keyed.grouped = grouped;
    std::unordered_map<std::uint64_t, SlotTable::Slot> reference;
    std::vector<std::uint64_t> held;
    for (int step = 0; step < 60000; ++step) {
      if (held.empty() || random() % 3 != 0) {
        const std::uint64_t key = stride == 0 ? random() : (keyed.keys.size() + 1) * stride;
        if (reference.count(key)) continue;
        const auto slot = static_cast<SlotTable::Slot>(keyed.keys.size());
        keyed.keys.push_back(key);
        if (step % 2 == 0) {
          keyed.table.insert(keyed.hash(key), slot);
        } else {
          // Filed where a look-up that missed ended, as a batch of adds does.
          const SlotTable::Probe probe =
              keyed.table.probe(keyed.hash(key), [&](SlotTable::Slot s) { return keyed.keys[s] == key; });
          ASSERT_EQ(probe.slot, SlotTable::kNone);
          keyed.table.insert_at(probe, keyed.hash(key), slot);
        }
        reference[key] = slot;
        held.push_back(key);
      } else {
        const std::size_t at = random() % held.size();
        const std::uint64_t key = held[at];
        held[at] = held.back();
        held.pop_back();
        ASSERT_TRUE(keyed.table.erase(keyed.hash(key), reference[key]));
        reference.erase(key);
      }
    }
    ASSERT_EQ(keyed.table.size(), reference.size());
    for (const auto& [key, slot] : reference) ASSERT_EQ(keyed.find(key), slot) << "stride " << stride << (grouped ? ", grouped" : "");
    for (std::uint64_t k = 0; k < 1000; ++k) {
      const std::uint64_t absent = (std::uint64_t{1} << 63) + k;
      ASSERT_EQ(keyed.find(absent), SlotTable::kNone);
    }
  }
}

TEST(SlotTable, ErasingAnAbsentSlotChangesNothing) {
  Keyed keyed;
  keyed.keys = {10, 20};
  keyed.table.insert(SlotTable::mix(10), 0);
  EXPECT_FALSE(keyed.table.erase(SlotTable::mix(20), 1));
  EXPECT_EQ(keyed.table.size(), 1u);
  EXPECT_EQ(keyed.find(10), 0u);
  SlotTable empty;
  EXPECT_FALSE(empty.erase(SlotTable::mix(10), 0));
  EXPECT_EQ(empty.find(SlotTable::mix(10), [](SlotTable::Slot) { return true; }), SlotTable::kNone);
}

TEST(SlotTable, AMovedFromTableIsEmptyAndUsable) {
  Keyed keyed;
  keyed.keys = {1, 2, 3};
  for (SlotTable::Slot s = 0; s < 3; ++s) keyed.table.insert(SlotTable::mix(keyed.keys[s]), s);
  SlotTable moved = std::move(keyed.table);
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_EQ(keyed.table.size(), 0u);
  EXPECT_EQ(keyed.find(2), SlotTable::kNone);
  keyed.table.insert(SlotTable::mix(2), 1);
  EXPECT_EQ(keyed.find(2), 1u);
}

}  // namespace
}  // namespace cad
