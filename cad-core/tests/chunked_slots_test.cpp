/*
 * Tests ChunkedSlots, an indexed store whose objects stay in place once added. Addresses taken at
 * emplace stay valid as the store grows to 20000 entries. Erased slots are handed out again before
 * any fresh index is used, and a moved-from store is left empty but still usable. Counted tracks
 * live objects through a shared counter, so the last test can show that each object is destroyed
 * once.
 */
#include "cad/core/chunked_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cad {
namespace {

// Counts the objects alive, so a test sees every one destroyed exactly once.
struct Counted {
  explicit Counted(int v, int& alive) : value(v), alive(&alive) { ++alive; }
  ~Counted() { --*alive; }
  Counted(const Counted&) = delete;
  int value;
  int* alive;
};

TEST(ChunkedSlots, ObjectsKeepTheirAddressWhileTheStorageGrows) {
  ChunkedSlots<std::string> slots;
  std::vector<const std::string*> where;
  for (int i = 0; i < 20000; ++i) {
    const auto n = slots.emplace(std::to_string(i));
    ASSERT_EQ(n, static_cast<ChunkedSlots<std::string>::Index>(i));
    where.push_back(&slots[n]);
  }
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(&slots[i], where[i]) << "slot " << i << " moved";
    ASSERT_EQ(slots[i], std::to_string(i));
  }
  EXPECT_EQ(slots.size(), 20000u);
}

TEST(ChunkedSlots, AnErasedSlotIsReusedBeforeANewOneIsTaken) {
  ChunkedSlots<std::string> slots;
  for (int i = 0; i < 5; ++i) slots.emplace("x");
  slots.erase(1);
  slots.erase(3);
  EXPECT_EQ(slots.size(), 3u);
  // Freed slots come back most recently erased first: 3, then 1, and only then the new index 5.
  EXPECT_EQ(slots.emplace("again"), 3u);
  EXPECT_EQ(slots.emplace("again"), 1u);
  EXPECT_EQ(slots.emplace("new"), 5u);
}

TEST(ChunkedSlots, EveryObjectIsDestroyedOnceWhetherErasedClearedOrLeft) {
  int alive = 0;
  {
    ChunkedSlots<Counted> slots;
    for (int i = 0; i < 5000; ++i) slots.emplace(i, alive);
    for (ChunkedSlots<Counted>::Index i = 0; i < 5000; i += 3) slots.erase(i);
    // Erasing every third index from 0 removes 1667 objects (0, 3, ..., 4998), leaving 3333.
    EXPECT_EQ(alive, 5000 - 1667);
    ChunkedSlots<Counted> moved = std::move(slots);
    EXPECT_EQ(slots.size(), 0u);
    EXPECT_EQ(moved.size(), 3333u);
    // The storage moved from stays usable.
    slots.emplace(7, alive);
    EXPECT_EQ(slots[0].value, 7);
    moved.clear();
    EXPECT_EQ(alive, 1);
    // After clear, indices are handed out from 0 again.
    EXPECT_EQ(moved.emplace(9, alive), 0u);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace cad
