/*
 * Checks the node pools and the allocator built on them. The raw tests call allocate and
 * deallocate with a size and an alignment. They expect a freed node to be handed back before new
 * memory is used, each size to keep its own free list, and thousands of live nodes never to
 * overlap. The Map alias plugs PoolAllocator into std::unordered_map, and make_map gives each map
 * an allocator holding a shared NodePools. The last test uses these maps to check moves,
 * move-assignment between maps on different pools, and maps that outlive the caller's own pointer.
 */
#include "cad/core/node_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cad {
namespace {

using Map = std::unordered_map<int, std::string, std::hash<int>, std::equal_to<int>,
                               PoolAllocator<std::pair<const int, std::string>>>;

// Bucket count 0 with the default hash and equality, so the allocator built from pools is the only
// argument that matters; every map made here draws its nodes from that shared NodePools.
Map make_map(const std::shared_ptr<NodePools>& pools) {
  return Map(0, std::hash<int>{}, std::equal_to<int>{}, Map::allocator_type(pools));
}

TEST(NodePools, AnErasedNodeIsReusedBeforeTheBlockGrows) {
  NodePools pools;
  void* a = pools.allocate(48, 8);
  void* b = pools.allocate(48, 8);
  EXPECT_NE(a, b);
  pools.deallocate(a, 48, 8);
  // The freed 48-byte node is expected back on the very next 48-byte request, not a fresh one.
  EXPECT_EQ(pools.allocate(48, 8), a);
  // Another size has a list of its own.
  void* small = pools.allocate(16, 8);
  pools.deallocate(small, 16, 8);
  // The 16-byte node freed just above must not be used to satisfy a 48-byte request.
  EXPECT_NE(pools.allocate(48, 8), small);
}

TEST(NodePools, NodesOfABlockDoNotOverlap) {
  NodePools pools;
  std::vector<char*> nodes;
  for (int i = 0; i < 5000; ++i) {  // several blocks
    nodes.push_back(static_cast<char*>(pools.allocate(40, 8)));
    // Each node is filled with its own byte, i mod 100 (node 137 gets 37), so a node overlapping a
    // neighbour would overwrite some byte and fail the check below.
    std::fill(nodes.back(), nodes.back() + 40, static_cast<char>(i % 100));
  }
  for (int i = 0; i < 5000; ++i)
    for (int k = 0; k < 40; ++k) ASSERT_EQ(nodes[static_cast<std::size_t>(i)][k], static_cast<char>(i % 100));
}

TEST(PoolAllocator, ContainersKeepWorkingWhenMovedAndMovedFrom) {
  auto pools = std::make_shared<NodePools>();
  Map first = make_map(pools);
  for (int i = 0; i < 1000; ++i) first.emplace(i, std::to_string(i));
  Map second = std::move(first);
  first.emplace(7, "again");  // a moved-from map still allocates
  EXPECT_EQ(first.at(7), "again");
  EXPECT_EQ(second.size(), 1000u);
  EXPECT_EQ(second.at(999), "999");

  Map third = make_map(std::make_shared<NodePools>());
  third.emplace(1, "one");
  third = std::move(second);  // its own nodes go back to its own pools first
  EXPECT_EQ(third.size(), 1000u);
  // Erasing every even key and adding it again frees and reallocates 500 nodes after the
  // move-assignment, checking that the moved-in nodes can be released and replaced.
  for (int i = 0; i < 1000; i += 2) third.erase(i);
  for (int i = 0; i < 1000; i += 2) third.emplace(i, "back");
  EXPECT_EQ(third.at(998), "back");
  EXPECT_EQ(third.at(999), "999");
  pools.reset();  // the maps still hold the pools they use
  third.clear();
  EXPECT_TRUE(third.empty());
}

}  // namespace
}  // namespace cad
