/*
 * Tests how SnapKindSet reads OSMODE bits, the six running defaults, and the name and weight of
 * each kind.
 */
#include "cad/snap/snap_kind.h"

#include <gtest/gtest.h>

using namespace cad;

// Bit by bit: 1 endpoint, 2 midpoint, 4 center, 8 node, 16 quadrant, 32 intersection, 64
// insertion, 128 perpendicular, 256 tangent, 512 nearest and 4096 extension.
TEST(SnapKindSet, OsmodeBitsAreTheBitsThePageWrites) {
  struct Case {
    std::int64_t bits;
    std::vector<SnapKind> on;
  } cases[] = {
      {33, {SnapKind::Endpoint, SnapKind::Intersection}},
      {513, {SnapKind::Endpoint, SnapKind::Nearest}},
      {8 | 16 | 64 | 128, {SnapKind::Node, SnapKind::Quadrant, SnapKind::Insertion, SnapKind::Perpendicular}},
      {2 | 4 | 256 | 4096, {SnapKind::Midpoint, SnapKind::Center, SnapKind::Tangent, SnapKind::Extension}},
      {1024 | 2048 | 8192, {}},  // parallel and apparent intersection are never enabled
      {0, {}},
  };
  for (const Case& c : cases) {
    const SnapKindSet set = SnapKindSet::from_osmode(c.bits);
    // Checking every kind, not only the expected ones, catches extra bits being set; this assumes
    // SnapKind values run from 0 to kSnapKindCount - 1.
    for (std::size_t i = 0; i < kSnapKindCount; ++i) {
      const auto kind = static_cast<SnapKind>(i);
      const bool expected = std::find(c.on.begin(), c.on.end(), kind) != c.on.end();
      EXPECT_EQ(set.has(kind), expected) << "OSMODE " << c.bits << ", " << snap_kind_name(kind);
    }
  }
}

TEST(SnapKindSet, RunningKindsAreTheSixDefaults) {
  const SnapKindSet running = SnapKindSet::running();
  EXPECT_EQ(running, SnapKindSet::from_osmode(1 | 2 | 4 | 8 | 16 | 32));
}

// Names are written in camelCase, and weights are plain doubles per kind.
TEST(SnapKind, NamesAndWeights) {
  EXPECT_EQ(snap_kind_name(SnapKind::Endpoint), "endpoint");
  EXPECT_EQ(snap_kind_name(SnapKind::ApparentIntersection), "apparentIntersection");
  EXPECT_EQ(snap_kind_name(SnapKind::Extension), "extension");
  EXPECT_DOUBLE_EQ(snap_kind_weight(SnapKind::Intersection), 1.2);
  EXPECT_DOUBLE_EQ(snap_kind_weight(SnapKind::Quadrant), 2.5);
  EXPECT_DOUBLE_EQ(snap_kind_weight(SnapKind::Extension), 3.5);
}
