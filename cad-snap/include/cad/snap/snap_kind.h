// The kinds of object snap, their names and weights, and the sets of kinds a
// search enables: the kinds the OSMODE bits choose, and the running kinds a
// drawing without OSMODE snaps to.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cad {

// The order is the kind's code (the OSMODE bits number the kinds otherwise).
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
  // The OSMODE bits as the page's snap panel and override menu write them:
  // endpoint 1, midpoint 2, center 4, node 8, quadrant 16, intersection 32,
  // insertion 64, perpendicular 128, tangent 256, nearest 512, extension
  // 4096. Other bits are ignored, so parallel and apparent intersection are
  // never enabled.
  static SnapKindSet from_osmode(std::int64_t bits);

  bool has(SnapKind kind) const { return flags_.test(static_cast<std::size_t>(kind)); }
  void set(SnapKind kind, bool on) { flags_.set(static_cast<std::size_t>(kind), on); }
  bool any() const { return flags_.any(); }
  bool operator==(const SnapKindSet&) const = default;

 private:
  std::bitset<kSnapKindCount> flags_;
};

}  // namespace cad
