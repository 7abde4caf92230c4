#include "cad/render/plot_transform.h"

#include <algorithm>
#include <utility>

namespace cad::render {

SheetSize sheet_size(const PageSetup& setup) {
  auto [width, height] = setup.paper.size_mm();
  if (setup.orientation == Orientation::Landscape) std::swap(width, height);
  return {width, height};
}

std::variant<PlotFrame, OpResult> fit_to_sheet(const PageSetup& setup, const std::optional<Box3>& extents) {
  const auto printable = setup.printable_area();
  if (!printable) return OpResult::refused(std::string(kMarginsExceedPaper));
  if (!extents) return OpResult::refused(std::string(kDrawingEmpty));
  const double width = extents->max.x - extents->min.x;
  const double height = extents->max.y - extents->min.y;
  if (!(width > 0) || !(height > 0)) return OpResult::refused(std::string(kDrawingEmpty));

  const auto [printable_width, printable_height] = *printable;
  const SheetSize sheet = sheet_size(setup);
  PlotTransform t;
  // The whole drawing always fits the paper and sits in the middle of the
  // printable area; a page setup keeps no plot offsets to do otherwise.
  t.scale = std::min(printable_width / width, printable_height / height);
  t.offset_x = setup.margins.left + (printable_width - width * t.scale) / 2;
  t.offset_y = setup.margins.bottom + (printable_height - height * t.scale) / 2;
  t.min_x = extents->min.x;
  t.min_y = extents->min.y;
  t.sheet_height = sheet.height;
  return PlotFrame{sheet, t};
}

}  // namespace cad::render
