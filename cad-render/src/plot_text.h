// A text's primitives: one per line it draws, its codes turned into what
// they mean, each line 5/3 of the text height below the one before (the
// page's line spacing).
#pragma once

#include <vector>

#include "cad/core/entities.h"
#include "cad/render/plot_conversion.h"

namespace cad::render {

void plot_text(const TextEntity& text, std::vector<PlotPrimitive>& out);

}  // namespace cad::render
