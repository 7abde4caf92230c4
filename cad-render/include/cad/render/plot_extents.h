// The box a plot fits onto the sheet: the drawing extents, widened by the
// content each block reference places (its definition's entity boxes,
// corners carried through the reference's scale, rotation and insertion
// point relative to the block's base point). A reference's own box is only
// its insertion point.
#pragma once

#include <optional>

#include "cad/core/document.h"

namespace cad::render {

std::optional<Box3> plot_extents(const Document& doc);

}  // namespace cad::render
