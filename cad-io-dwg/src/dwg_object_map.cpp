#include "cad/io_dwg/dwg_object_map.h"

namespace cad::dwg {

namespace {
constexpr int kMostNumberBytes = 4;

// A number of 7-bit groups, least significant first; a set high bit asks for
// another byte. It ends after its fourth byte whatever that byte says, and a
// number cut short by the end of its section keeps the bytes it has.
std::uint64_t read_map_number(Bytes content, std::size_t& at) {
  std::uint64_t value = 0;
  for (int group = 0; group < kMostNumberBytes && at < content.size(); ++group) {
    const std::uint8_t byte = content[at++];
    value |= std::uint64_t(byte & 0x7F) << (7 * group);
    if ((byte & 0x80) == 0) break;
  }
  return value;
}
}  // namespace

bool ObjectMapCursor::next(MapEntry& entry) {
  for (;;) {
    // A pair needs two bytes at least; a handle that fills what is left of
    // the section leaves no room for its offset, and the pair is dropped.
    if (section_.size() - at_ >= 2) {
      const std::uint64_t handle_step = read_map_number(section_, at_);
      if (at_ < section_.size()) {
        const std::uint64_t offset_step = read_map_number(section_, at_);
        handle_ += handle_step;
        offset_ += offset_step;
        entry = {handle_, offset_};
        return true;
      }
    }
    if (next_section_ >= map_.size()) return false;
    const std::size_t length = map_[next_section_];
    if (length == 0 || length > map_.size() - next_section_ - 1) {
      next_section_ = map_.size();  // the map ends here
      return false;
    }
    section_ = map_.subspan(next_section_ + 1, length);
    at_ = 0;
    next_section_ += 1 + length;
  }
}

std::vector<MapEntry> read_object_map(Bytes map) {
  std::vector<MapEntry> entries;
  ObjectMapCursor cursor(map);
  for (MapEntry entry; cursor.next(entry);) entries.push_back(entry);
  return entries;
}

}  // namespace cad::dwg
