#include "cad/io_dwg/dwg_layout.h"

#include <algorithm>

#include "dwg_numbers.h"

namespace cad::dwg {

namespace {
constexpr std::size_t kRecordSize = 9;
constexpr std::size_t kMostRecords = 6;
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

std::vector<SectionRecord> read_section_records(Bytes file, std::size_t begin) {
  const std::size_t count = std::min(kMostRecords, (file.size() - begin) / kRecordSize);
  std::vector<SectionRecord> records(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = begin + i * kRecordSize;  // byte 0 of a record, its number, is not read
    records[i] = {read_u32(file, at + 1), read_u32(file, at + 5)};
  }
  return records;
}

bool records_fit(const std::vector<SectionRecord>& records, std::size_t file_length) {
  // Both are 32-bit: their sum cannot wrap in 64 bits.
  return std::none_of(records.begin(), records.end(), [&](const SectionRecord& r) {
    return r.size > 0 && std::uint64_t(r.offset) + r.size > file_length;
  });
}

std::optional<Bytes> object_map_bytes(Bytes file, const std::vector<SectionRecord>& records) {
  for (auto r = records.rbegin(); r != records.rend(); ++r)
    if (r->size != 0) return file.subspan(r->offset, r->size);
  return std::nullopt;
}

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
