// One DXF entity record turned into one entity of the model: the per-type
// rules, without the common properties or the records that follow a record.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/entities.h"
#include "dxf_pairs.h"

namespace cad::dxf {

struct ConvertedRecord {
  bool known = false;                  // false: a type the reader does not read
  std::optional<EntityRecord> entity;  // empty for a known record that is dropped
};

// Every type read from a record on its own (not POLYLINE, not ATTRIB).
ConvertedRecord convert_record(const Record& record);

// POLYLINE with the VERTEX records that follow it.
EntityRecord polyline_from(const Record& head, const std::vector<Record>& vertices);
AttributeRef attribute_from(const Record& record);
AttDefEntity attdef_from(const Record& record);
// Leaders (dxf_leader_records.cpp): a LEADER as a multileader of one line
// that keeps the LEADER's own values; a MULTILEADER in either of its forms.
EntityRecord leader_from(const Record& record);
EntityRecord multileader_from(const Record& record);

// Bounds on counts a file states, so that a hostile count cannot exhaust memory.
inline constexpr std::uint32_t kMaxTableSide = 10'000;
inline constexpr std::uint64_t kMaxTableCells = 1'000'000;

}  // namespace cad::dxf
