// A hatch's primitives: its pattern lines loop by loop and its outlines.
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/render/plot_conversion.h"

namespace cad::render {

// The lines of a built-in pattern, by its upper-cased name; none for any
// other name.
const std::vector<PatternLineDef>* builtin_hatch_pattern(std::string_view upper_name);

bool plot_hatch(const Hatch& hatch, std::vector<PlotPrimitive>& out);

}  // namespace cad::render
