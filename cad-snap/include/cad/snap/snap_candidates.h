// Candidate snap points on the entities of a snap scene: by entity kind, the
// points of each enabled snap kind within reach of the pointer, then the
// crossings of pairs of entities, ranked by score.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/snap/snap_candidate.h"
#include "cad/snap/snap_kind.h"

namespace cad {

// Every candidate lies within this distance of the queried point.
inline constexpr double kSnapReach = 12.0;
// An extension candidate must also lie this close to it.
inline constexpr double kExtensionReach = 5.0;

// Whether the entity can give candidates near `at`: a line when `at` lies in
// its bounding box grown by 37, a polyline likewise with the box of its
// vertices, a point when within 37 of it; every other kind passes.
bool passes_coarse_test(const EntityRecord& entity, Point2D at);

// Candidates of the enabled kinds on the scene's entities, in scene order,
// then the intersections when enabled; sorted by score, equal scores keeping
// the order they were found in.
std::vector<SnapCandidate> snap_candidates(const std::vector<EntityRecord>& scene, Point2D at,
                                           const SnapKindSet& kinds);

}  // namespace cad
