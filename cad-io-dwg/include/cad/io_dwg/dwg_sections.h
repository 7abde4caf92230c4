// The section records after the version text, and which of them holds the
// object map. Every position read from the file is checked against the
// file's length before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cad::dwg {

using Bytes = std::span<const std::uint8_t>;

struct SectionRecord {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// The records from byte `begin` on: as many whole 9-byte records as fit, at
// most six. `begin` must not lie past the end of the file.
std::vector<SectionRecord> read_section_records(Bytes file, std::size_t begin);

// True when every record that has a size lies wholly inside the file.
bool records_fit(const std::vector<SectionRecord>& records, std::size_t file_length);

// The bytes of the object map: those of the last record whose size is not
// 0, or nothing. The records must fit (records_fit).
std::optional<Bytes> object_map_bytes(Bytes file, const std::vector<SectionRecord>& records);

}  // namespace cad::dwg
