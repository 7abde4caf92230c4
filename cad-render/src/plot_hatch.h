// A hatch's primitives: its pattern lines over its area, islands left open,
// and its outlines.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/render/plot_conversion.h"

namespace cad::render {

bool plot_hatch(const Hatch& hatch, std::vector<PlotPrimitive>& out);

}  // namespace cad::render
