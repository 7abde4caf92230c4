// Where the drawing lands on the sheet: the paper of a page setup and the
// transform that fits the drawing extents into its printable area, centred
// and upright. Sheet units are millimetres with y growing downward, as SVG
// user units are.
#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "cad/core/geometry_types.h"
#include "cad/core/layouts.h"
#include "cad/core/result.h"

namespace cad::render {

inline constexpr std::string_view kMarginsExceedPaper = "margins exceed paper size";
inline constexpr std::string_view kDrawingEmpty = "drawing is empty";

// Width and height of the paper as it lies (landscape swaps them), in mm.
struct SheetSize {
  double width = 0.0;
  double height = 0.0;
};
SheetSize sheet_size(const PageSetup& setup);

struct PlotTransform {
  double scale = 1.0;     // sheet millimetres per drawing unit
  double offset_x = 0.0;  // where the extents' lower-left corner lands, from the
  double offset_y = 0.0;  // sheet's left and bottom edges
  double min_x = 0.0, min_y = 0.0;
  double sheet_height = 0.0;

  Point2D map(Point2D p) const {
    return {offset_x + scale * (p.x - min_x), sheet_height - (offset_y + scale * (p.y - min_y))};
  }
  double length(double drawing_length) const { return drawing_length * scale; }
};

struct PlotFrame {
  SheetSize sheet;
  PlotTransform transform;
};

// The sheet and the transform that fits `extents` into the printable area;
// refused with kMarginsExceedPaper when the margins leave no area (checked
// first), with kDrawingEmpty without extents or when they are not wider
// and taller than nothing.
std::variant<PlotFrame, OpResult> fit_to_sheet(const PageSetup& setup, const std::optional<Box3>& extents);

}  // namespace cad::render
