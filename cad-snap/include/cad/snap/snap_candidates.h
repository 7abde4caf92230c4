// Candidate snap points on the entities of a snap scene: by entity kind, the
// points of each enabled snap kind within reach of the pointer, then the
// crossings of pairs of entities, ranked by score.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/snap/snap_candidate.h"
#include "cad/snap/snap_kind.h"
#include "cad/snap/snap_scene.h"

namespace cad {

// The reach of a query made without a view, in drawing units: every
// candidate lies within it of the queried point. With a view the engine asks
// within APERTURE pixels at the zoom (cad/geom/pick_reach.h).
inline constexpr double kSnapReach = 12.0;
// An extension candidate must also lie within this share of the reach (5
// of 12).
inline constexpr double kExtensionReach = 5.0;

// The half-side of the square searched at a reach, grown as 37 is to 12: an
// extension point can lie well beyond the box of its line.
inline double scene_half_size(double reach) { return reach * (kSnapSceneHalfSize / kSnapReach); }

// Whether the entity can give candidates near `at`: a line when `at` lies in
// its bounding box grown by `grow`, a polyline likewise with the box of its
// vertices, a point when within `grow` of it; every other kind passes.
bool passes_coarse_test(const EntityRecord& entity, Point2D at, double grow = kSnapSceneHalfSize);

// Candidates of the enabled kinds within `reach` on the scene's entities, in
// scene order, then the intersections when enabled; sorted by score, equal
// scores keeping the order they were found in.
std::vector<SnapCandidate> snap_candidates(const std::vector<EntityRecord>& scene, Point2D at,
                                           const SnapKindSet& kinds, double reach = kSnapReach);

}  // namespace cad
