// The object map: runs of sections, each a length byte and pairs of 7-bit
// numbers that step a running handle and a running offset. Damaged maps end
// early rather than fail: what was read before the damage is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/io_dwg/dwg_sections.h"

namespace cad::dwg {

struct MapEntry {
  std::uint64_t handle = 0;
  std::uint64_t offset = 0;
  bool operator==(const MapEntry&) const = default;
};

// The (handle, offset) entries of the map, in the order read, with the
// running sums carried across sections.
std::vector<MapEntry> read_object_map(Bytes map);

}  // namespace cad::dwg
