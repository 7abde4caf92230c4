// Plotting a drawing to SVG: the current layout's paper, the drawing
// extents fitted into its printable area, and every plottable entity in
// drawing order drawn with its pen. Reads the document only.
#pragma once

#include <string>
#include <variant>

#include "cad/core/document.h"
#include "cad/core/result.h"

namespace cad::render {

struct SvgPlot {
  std::string svg;
};

// The document, or the refusal (kMarginsExceedPaper, kDrawingEmpty).
// Entities inside block definitions, on layers that are off, frozen or not
// plotted, and those with numbers that are not finite are left out.
std::variant<SvgPlot, OpResult> plot_to_svg(const Document& doc);

}  // namespace cad::render
