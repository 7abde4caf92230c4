// The dimensions the dimension commands and the engine's one-call dimension
// operations make: each built from its picked points with its measurement,
// and where the text of a dimension sits when it is put back home. A Linear
// dimension runs along the direction from its start to its end, so what is
// drawn is what is measured.
#pragma once

#include "cad/core/document.h"

namespace cad::dimensions {

// The text and definition point of a dimension made here both sit at `at`
// unless said otherwise.
DimensionEntity linear(Point2D start, Point2D end, Point2D at);
// Aligned with the measurement given (the command leaves it to the display).
DimensionEntity aligned(Point2D start, Point2D end, Point2D at, double measurement);
// The angle at `center` from the direction to `first` to that to `second`.
DimensionEntity angular(Point2D center, Point2D first, Point2D second, Point2D at);
DimensionEntity radial(Point2D center, double radius, Point2D at);
// Stores the radius, not the diameter.
DimensionEntity diametric(Point2D center, double radius, Point2D at);

// Where DIMEDIT's home option puts the text: Linear and Aligned 2.5 above
// the midpoint of start and end, Radial 1.5 radii and Diametric 2 radii right
// of the centre; other kinds keep theirs.
Point3D home_text_position(const DimensionEntity& dim);

// Gives a new dimension, leader or tolerance the current properties and adds
// it; answers its id.
EntityId add_annotation(Document& doc, EntityRecord entity);

}  // namespace cad::dimensions
