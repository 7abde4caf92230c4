// Keeping the entity records of kinds the drawing does not model, and
// where a kept record lies.
#include "dxf_kept_entities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "cad/io_dxf/dxf_kept_extents.h"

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

namespace cad::dxf {

std::optional<KeptBox> kept_entity_box(const DxfKeptEntity& kept) {
  std::optional<KeptBox> box;
  // An x waits for the y of its point (the code 10 above), which follows it.
  std::optional<double> xs[9];
  for (const auto& [code, value] : kept.pairs) {
    if (code >= 10 && code <= 18) {
      xs[code - 10] = parse_real_value(value);
    } else if (code >= 20 && code <= 28 && xs[code - 20]) {
      const auto y = parse_real_value(value);
      const double x = *xs[code - 20];
      xs[code - 20].reset();
      if (!y || !std::isfinite(x) || !std::isfinite(*y)) continue;
      if (!box) box = KeptBox{x, *y, x, *y};
      box->min_x = std::min(box->min_x, x);
      box->max_x = std::max(box->max_x, x);
      box->min_y = std::min(box->min_y, *y);
      box->max_y = std::max(box->max_y, *y);
    }
  }
  return box;
}

const DxfKeptEntity* kept_entity_at(const DxfFileExtras& extras, double x, double y, double reach, bool paper_space) {
  const DxfKeptEntity* found = nullptr;
  for (const DxfKeptEntity& kept : extras.kept_entities) {
    if (!kept.block.empty() || kept.paper_space != paper_space) continue;
    const auto box = kept_entity_box(kept);
    if (box && x >= box->min_x - reach && x <= box->max_x + reach && y >= box->min_y - reach &&
        y <= box->max_y + reach)
      found = &kept;
  }
  return found;
}

}  // namespace cad::dxf
