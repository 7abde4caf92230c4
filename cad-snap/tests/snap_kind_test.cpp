#include "cad/snap/snap_kind.h"

#include <gtest/gtest.h>

using namespace cad;

TEST(SnapKindSet, OsmodeBitsFollowTheKindOrder) {
  struct Case {
    std::int64_t bits;
    std::vector<SnapKind> on;
  } cases[] = {
      {33, {SnapKind::Endpoint, SnapKind::Tangent}},
      {65, {SnapKind::Endpoint, SnapKind::Nearest}},
      {16 | 128 | 256 | 512, {SnapKind::Perpendicular, SnapKind::Quadrant, SnapKind::Insertion, SnapKind::Node}},
      {2 | 4 | 8 | 1024, {SnapKind::Midpoint, SnapKind::Center, SnapKind::Intersection, SnapKind::Extension}},
      {2048 | 4096, {}},  // parallel and apparent intersection are never enabled
      {0, {}},
  };
  for (const Case& c : cases) {
    const SnapKindSet set = SnapKindSet::from_osmode(c.bits);
    for (std::size_t i = 0; i < kSnapKindCount; ++i) {
      const auto kind = static_cast<SnapKind>(i);
      const bool expected = std::find(c.on.begin(), c.on.end(), kind) != c.on.end();
      EXPECT_EQ(set.has(kind), expected) << "OSMODE " << c.bits << ", " << snap_kind_name(kind);
    }
  }
}

TEST(SnapKindSet, RunningKindsAreTheSixDefaults) {
  const SnapKindSet running = SnapKindSet::running();
  EXPECT_EQ(running, SnapKindSet::from_osmode(1 | 2 | 4 | 8 | 128 | 512));
}

TEST(SnapKind, NamesAndWeights) {
  EXPECT_EQ(snap_kind_name(SnapKind::Endpoint), "endpoint");
  EXPECT_EQ(snap_kind_name(SnapKind::ApparentIntersection), "apparentIntersection");
  EXPECT_EQ(snap_kind_name(SnapKind::Extension), "extension");
  EXPECT_DOUBLE_EQ(snap_kind_weight(SnapKind::Intersection), 1.2);
  EXPECT_DOUBLE_EQ(snap_kind_weight(SnapKind::Quadrant), 2.5);
  EXPECT_DOUBLE_EQ(snap_kind_weight(SnapKind::Extension), 3.5);
}
