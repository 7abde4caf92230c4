/*
 * Reads the section records that follow the version text and picks the object map's bytes; each
 * 9-byte record holds a number byte, then a 32-bit offset and a 32-bit size. records_fit must pass
 * before object_map_bytes is called, because its subspan is unchecked.
 */
#include "cad/io_dwg/dwg_sections.h"

#include <algorithm>

#include "dwg_numbers.h"

namespace cad::dwg {

namespace {
constexpr std::size_t kRecordSize = 9;
constexpr std::size_t kMostRecords = 6;
}  // namespace

std::vector<SectionRecord> read_section_records(Bytes file, std::size_t begin) {
  // Example: 40 bytes past begin give four records, and the four bytes left over are ignored.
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
    // A record of size 0 is never checked, whatever its offset.
    return r.size > 0 && std::uint64_t(r.offset) + r.size > file_length;
  });
}

std::optional<Bytes> object_map_bytes(Bytes file, const std::vector<SectionRecord>& records) {
  for (auto r = records.rbegin(); r != records.rend(); ++r)
    if (r->size != 0) return file.subspan(r->offset, r->size);
  return std::nullopt;
}

}  // namespace cad::dwg
