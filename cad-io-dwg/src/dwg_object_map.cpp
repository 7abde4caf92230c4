/*
 * Walks an object map made of sections, each a length byte followed by that many bytes;
 * read_object_map gathers every entry the cursor yields.
 */
#include "cad/io_dwg/dwg_object_map.h"

namespace cad::dwg {

bool ObjectMapCursor::enter_next_section() {
  if (next_section_ >= map_.size()) return false;
  const std::size_t length = map_[next_section_];
  // A zero or overrunning length ends the walk for good.
  if (length == 0 || length > map_.size() - next_section_ - 1) {
    next_section_ = map_.size();
    return false;
  }
  section_ = map_.subspan(next_section_ + 1, length);
  at_ = 0;
  next_section_ += 1 + length;
  return true;
}

std::vector<MapEntry> read_object_map(Bytes map) {
  std::vector<MapEntry> entries;
  ObjectMapCursor cursor(map);
  for (MapEntry entry; cursor.next(entry);) entries.push_back(entry);
  return entries;
}

}  // namespace cad::dwg
