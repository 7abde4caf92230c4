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

std::vector<MapEntry> read_object_map(Bytes map) {
  std::vector<MapEntry> entries;
  std::uint64_t handle = 0, offset = 0;
  std::size_t at = 0;
  while (at < map.size()) {
    const std::size_t length = map[at];
    if (length == 0 || length > map.size() - at - 1) break;
    const Bytes content = map.subspan(at + 1, length);
    at += 1 + length;
    std::size_t i = 0;
    while (content.size() - i >= 2) {
      const std::uint64_t handle_step = read_map_number(content, i);
      if (i >= content.size()) break;  // no room for the offset: the pair is dropped
      const std::uint64_t offset_step = read_map_number(content, i);
      handle += handle_step;
      offset += offset_step;
      entries.push_back({handle, offset});
    }
  }
  return entries;
}

}  // namespace cad::dwg
