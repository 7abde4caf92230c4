// The snap scene: copies of the entities near the pointer that may give snap
// points, found through the drawing's spatial index so that the cost of a
// pointer move does not grow with the size of the drawing.
#pragma once

#include <vector>

#include "cad/core/document.h"

namespace cad {

// Half the side of the square around the pointer whose entities are searched
// at the reach of a query without a view (snap_candidates.h).
inline constexpr double kSnapSceneHalfSize = 37.0;

// The entities whose bounding box meets the square of the given half-side
// around `at`, in draw order. Entities that are not shown (their own flag, or a
// layer that is off or frozen) and members of block definitions never snap,
// so they are left out. A point that is not finite has no scene.
std::vector<EntityRecord> collect_snap_scene(const Document& doc, Point2D at, double half_size = kSnapSceneHalfSize);

}  // namespace cad
