/*
 * Tests StyleBuckets, which groups appended vertices by style. Buckets appear in the order their
 * styles were first appended, and each bucket's vertices are split into chunks that never pass a
 * vertex limit. clear() forgets all styles, so later appends set a new order. As these tests use
 * it, the constructor takes floats per vertex and then the vertex limit per chunk.
 */
#include "cad/render_webgl/style_buckets.h"

#include <gtest/gtest.h>

#include <functional>

namespace cad::webgl {
namespace {

using Buckets = StyleBuckets<int, std::hash<int>>;

std::vector<int> styles(const Buckets& buckets) {
  std::vector<int> out;
  for (const auto& bucket : buckets.buckets()) out.push_back(bucket.style);
  return out;
}

TEST(StyleBuckets, KeepFirstSeenOrder) {
  Buckets buckets(1, 100);
  // append returns a pointer to the new vertices' floats, one float each here, and the test writes
  // the style's value into it.
  for (int style : {7, 3, 7, 9, 3, 7}) *buckets.append(style, 1) = static_cast<float>(style);
  EXPECT_EQ(styles(buckets), (std::vector<int>{7, 3, 9}));
  EXPECT_EQ(buckets.buckets()[0].vertices, 3u);
  // Style 7 was appended three times, so its first chunk holds three 7s.
  EXPECT_EQ(buckets.buckets()[0].chunks[0], (std::vector<float>{7, 7, 7}));
  EXPECT_EQ(buckets.vertex_count(), 6u);
}

TEST(StyleBuckets, StartANewChunkBeforeOnePassesItsLimit) {
  const struct {
    std::size_t per_addition, additions;
    std::vector<std::size_t> chunk_vertices;
  } cases[] = {
      {2, 5, {10}},           // exactly full
      {2, 6, {10, 2}},        // the next addition starts a chunk
      {3, 4, {9, 3}},         // a chunk may end short of the limit
      {10, 3, {10, 10, 10}},  // one addition per chunk
  };
  for (const auto& c : cases) {
    Buckets buckets(2, 10);
    // An addition never splits across chunks: 3 vertices per addition with a limit of 10 gives
    // chunks of 9 and then 3.
    for (std::size_t i = 0; i < c.additions; ++i) buckets.append(1, c.per_addition);
    std::vector<std::size_t> sizes;
    // Chunks hold 2 floats per vertex here, so halving the size gives vertices.
    for (const auto& chunk : buckets.buckets()[0].chunks) sizes.push_back(chunk.size() / 2);
    EXPECT_EQ(sizes, c.chunk_vertices) << c.per_addition << " × " << c.additions;
    EXPECT_EQ(buckets.chunk_count(), c.chunk_vertices.size());
  }
}

TEST(StyleBuckets, ClearForgetsStylesAndOrder) {
  Buckets buckets(1, 10);
  buckets.append(1, 1);
  buckets.append(2, 1);
  buckets.clear();
  buckets.append(2, 1);
  buckets.append(1, 1);
  EXPECT_EQ(styles(buckets), (std::vector<int>{2, 1}));
  EXPECT_EQ(buckets.vertex_count(), 2u);
}

}  // namespace
}  // namespace cad::webgl
