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
  // The next entry, or false once the map ends. Inline: a load calls it
  // twice per entry, once to count and once to read.
  bool next(MapEntry& entry) {
    // A pair needs two bytes at least; a handle that fills what is left of
    // the section leaves no room for its offset, and the pair is dropped.
    while (section_.size() - at_ < 2 || !read_pair(entry))
      if (!enter_next_section()) return false;
    return true;
  }

 private:
  static constexpr int kMostNumberBytes = 4;

  // A number of 7-bit groups, least significant first; a set high bit asks
  // for another byte. It ends after its fourth byte whatever that byte says,
  // and a number cut short by the end of its section keeps the bytes it has.
  std::uint64_t read_number() {
    std::uint64_t value = 0;
    for (int group = 0; group < kMostNumberBytes && at_ < section_.size(); ++group) {
      const std::uint8_t byte = section_[at_++];
      value |= std::uint64_t(byte & 0x7F) << (7 * group);
      if ((byte & 0x80) == 0) break;
    }
    return value;
  }
  bool read_pair(MapEntry& entry) {
    const std::uint64_t handle_step = read_number();
    if (at_ >= section_.size()) return false;
    const std::uint64_t offset_step = read_number();
    handle_ += handle_step;
    offset_ += offset_step;
    entry = {handle_, offset_};
    return true;
  }
  // Moves to the next section; false where the map ends (no length byte, a
  // length 0, or a section running past the end).
  bool enter_next_section();

  Bytes map_;
  std::size_t next_section_ = 0;  // where the next section's length byte lies
  Bytes section_;                 // the pairs of the section being read
  std::size_t at_ = 0;            // in section_
  std::uint64_t handle_ = 0, offset_ = 0;
};

// The entries a cursor walks, as a list.
std::vector<MapEntry> read_object_map(Bytes map);

}  // namespace cad::dwg
