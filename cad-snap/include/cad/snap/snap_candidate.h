// One point an object snap offers: where it is, what it lies on, and how it
// ranks against the others found at the same pointer position.
#pragma once

#include "cad/core/geometry_types.h"
#include "cad/core/uuid.h"
#include "cad/snap/snap_kind.h"

namespace cad {

struct SnapCandidate {
  Point2D point;
  EntityId entity;
  double distance = 0.0;  // to the queried point
  double score = 0.0;     // distance times the kind's weight; lower is better
  SnapKind kind = SnapKind::Endpoint;
  bool operator==(const SnapCandidate&) const = default;
};

}  // namespace cad
