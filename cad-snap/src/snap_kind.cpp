/*
 * Maps each snap kind to its name and ranking weight through a table indexed by the enum's numeric
 * value. It builds kind sets either from a fixed running list or from an OSMODE bit mask.
 */
#include "cad/snap/snap_kind.h"

#include <array>

namespace cad {
namespace {

// Rows must stay in the enum's order, since both lookups index the table by the kind's numeric
// value.
struct KindInfo {
  std::string_view name;
  double weight;
};

// Parallel and apparent intersection produce no candidates; their weight is
// never used.
constexpr std::array<KindInfo, kSnapKindCount> kKinds{{
    {"endpoint", 1.0},
    {"midpoint", 2.0},
    {"center", 1.5},
    {"intersection", 1.2},
    {"perpendicular", 3.0},
    {"tangent", 3.0},
    {"nearest", 4.0},
    {"quadrant", 2.5},
    {"insertion", 2.0},
    {"node", 1.5},
    {"extension", 3.5},
    {"parallel", 1.0},
    {"apparentIntersection", 1.0},
}};

struct OsmodeBit {
  std::uint64_t bit;
  SnapKind kind;
};
// Bits absent from this table, such as 1024 and 2048, are ignored by from_osmode.
constexpr OsmodeBit kOsmodeBits[] = {
    {1, SnapKind::Endpoint},       {2, SnapKind::Midpoint},  {4, SnapKind::Center},
    {8, SnapKind::Node},           {16, SnapKind::Quadrant}, {32, SnapKind::Intersection},
    {64, SnapKind::Insertion},     {128, SnapKind::Perpendicular}, {256, SnapKind::Tangent},
    {512, SnapKind::Nearest},      {4096, SnapKind::Extension},
};

}  // namespace

std::string_view snap_kind_name(SnapKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }

double snap_kind_weight(SnapKind kind) { return kKinds[static_cast<std::size_t>(kind)].weight; }

// Six kinds are on; nearest, perpendicular, tangent, insertion and extension stay off.
SnapKindSet SnapKindSet::running() {
  SnapKindSet set;
  for (SnapKind k : {SnapKind::Endpoint, SnapKind::Midpoint, SnapKind::Center, SnapKind::Intersection,
                     SnapKind::Quadrant, SnapKind::Node})
    set.set(k, true);
  return set;
}

// Every listed kind is set from its own bit, so kinds missing from the mask are off. A negative
// value is read through its two's-complement bits, so -1 enables all 11 listed kinds.
SnapKindSet SnapKindSet::from_osmode(std::int64_t bits) {
  const auto value = static_cast<std::uint64_t>(bits);
  SnapKindSet set;
  for (const OsmodeBit& b : kOsmodeBits) set.set(b.kind, (value & b.bit) != 0);
  return set;
}

}  // namespace cad
