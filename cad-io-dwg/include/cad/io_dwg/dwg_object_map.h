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

// Walks the map entry by entry, in the order read, with the running sums
// carried across sections. A load walks it rather than holding a list: the
// map of a large drawing has millions of entries, each used once.
class ObjectMapCursor {
 public:
  explicit ObjectMapCursor(Bytes map) : map_(map) {}
  // The next entry, or false once the map ends.
  bool next(MapEntry& entry);

 private:
  Bytes map_;
  std::size_t next_section_ = 0;  // where the next section's length byte lies
  Bytes section_;                 // the pairs of the section being read
  std::size_t at_ = 0;            // in section_
  std::uint64_t handle_ = 0, offset_ = 0;
};

// The entries a cursor walks, as a list.
std::vector<MapEntry> read_object_map(Bytes map);

}  // namespace cad::dwg
