// The kinds of object snap, their names and weights, and the sets of kinds a
// search enables: the fixed running kinds that clicks and pointer moves use,
// and the kinds the OSMODE bits choose for the candidate list.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cad {

// The order is the kind's code and its OSMODE bit number.
enum class SnapKind : std::uint8_t {
  Endpoint,
  Midpoint,
  Center,
  Intersection,
  Perpendicular,
  Tangent,
  Nearest,
  Quadrant,
  Insertion,
  Node,
  Extension,
  Parallel,
  ApparentIntersection,
};
inline constexpr std::size_t kSnapKindCount = 13;

// "endpoint", "midpoint", ..., "apparentIntersection".
std::string_view snap_kind_name(SnapKind kind);

// Multiplies a candidate's distance into its score; lower scores win.
double snap_kind_weight(SnapKind kind);

class SnapKindSet {
 public:
  SnapKindSet() = default;

  // Endpoint, midpoint, center, intersection, quadrant and node.
  static SnapKindSet running();
  // Bit i of OSMODE enables kind i for i = 0 to 10; higher bits are ignored,
  // so parallel and apparent intersection are never enabled.
  static SnapKindSet from_osmode(std::int64_t bits);

  bool has(SnapKind kind) const { return flags_.test(static_cast<std::size_t>(kind)); }
  void set(SnapKind kind, bool on) { flags_.set(static_cast<std::size_t>(kind), on); }
  bool any() const { return flags_.any(); }
  bool operator==(const SnapKindSet&) const = default;

 private:
  std::bitset<kSnapKindCount> flags_;
};

}  // namespace cad
