/*
 * Maps each entity kind to its display name and lists every kind in enumerator order. Both rely on
 * EntityKind's values running from 0 to kEntityKindCount - 1 without gaps.
 */
#include "cad/core/entities.h"

namespace cad {

std::string_view entity_kind_name(EntityKind kind) {
  static constexpr std::array<std::string_view, kEntityKindCount> names = {
      "Line",   "Circle",    "Arc",       "Polyline",  "Point",     "Text",     "Block",
      "Ellipse", "Spline",   "XLine",     "Hatch",     "Ray",       "Dimension", "Mline",
      "Region", "Wipeout",   "Tolerance", "Underlay",  "Viewport",  "AttDef",   "PolyFace",
      "PolyMesh", "Solid",   "MLeader",   "TABLE"};
  // The enumerator's value is the array index, so the names above must stay in enumerator order.
  return names[static_cast<std::size_t>(kind)];
}

const std::array<EntityKind, kEntityKindCount>& all_entity_kinds() {
  static const auto kinds = [] {
    std::array<EntityKind, kEntityKindCount> out{};
    for (std::size_t i = 0; i < kEntityKindCount; ++i) out[i] = static_cast<EntityKind>(i);
    return out;
  }();
  return kinds;
}

}  // namespace cad
