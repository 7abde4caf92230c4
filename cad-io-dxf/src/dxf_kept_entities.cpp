// Keeping the entity records of kinds the drawing does not model.
#include "dxf_kept_entities.h"

#include <algorithm>
#include <array>

namespace cad::dxf {

bool is_kept_entity_type(std::string_view type) {
  // Records that belong to the record before them or delimit sections and
  // blocks; and the annotation kinds whose records are read by their own rules.
  static constexpr std::array<std::string_view, 14> kNotKept = {
      "SEQEND", "VERTEX", "ATTRIB",      "ATTDEF",        "BLOCK",    "ENDBLK", "SECTION",
      "ENDSEC", "EOF",    "MULTILEADER", "ARC_DIMENSION", "POLYLINE", "LEADER", "VIEWPORT"};
  if (type.empty()) return false;
  return std::find(kNotKept.begin(), kNotKept.end(), type) == kNotKept.end();
}

DxfKeptEntity kept_entity_from(const Record& record) {
  DxfKeptEntity kept;
  kept.type = std::string(record.type());
  const Pairs body = record.body();
  kept.pairs.reserve(body.size());
  for (const Pair& pair : body) kept.pairs.emplace_back(pair.code, std::string(pair.value));
  kept.paper_space = record.int_or(67, 0) == 1;
  if (kept.paper_space) kept.layout_name = record.text_or(410, "");
  return kept;
}

}  // namespace cad::dxf
