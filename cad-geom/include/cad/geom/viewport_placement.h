// How a paper-space viewport places the model on its sheet: the matrix from
// model coordinates to the sheet (about the view's target, turned by the
// twist, scaled by frame height over view height, the view centre at the
// frame's centre), the clip on the sheet (the frame, or the viewport's own
// clip shape), and the box of the model its clip reaches. Shared by the
// display and the plot, so a sheet prints as it shows.
#pragma once

#include <optional>
#include <vector>

#include "cad/core/entities.h"
#include "cad/core/entity_store.h"
#include "cad/geom/matrix.h"

namespace cad::geom {

struct ViewportPlacement {
  Mat4 to_paper;
  std::vector<Point2D> clip;  // a polygon on the sheet
  Box2 model_window;
};

// Nothing for the sheet itself (viewport id 1), a viewport switched off, or
// one without a size or a view height.
std::optional<ViewportPlacement> viewport_placement(const ViewportEntity& viewport);

}  // namespace cad::geom
