/*
 * Turns a text entity into one plot text per drawn line, each stepped further along the text's
 * rotated downward direction.
 */
#include "plot_text.h"

#include <cmath>

#include "cad/core/drawn_text.h"
#include "cad/geom/vec.h"

namespace cad::render {

namespace {
constexpr double kLineSpacing = 5.0 / 3.0;
}

void plot_text(const TextEntity& text, std::vector<PlotPrimitive>& out) {
  const Point2D origin = geom::to_2d(text.position);
  // Lines step down the text's own vertical, which its rotation turns.
  const Point2D down{std::sin(text.rotation), -std::cos(text.rotation)};
  std::vector<std::string> lines = drawn_text_lines(text.text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line i sits i·5/3·height below the first; with height 3 and rotation 0, the second line is
    // at (x, y − 5).
    const double step = static_cast<double>(i) * kLineSpacing * text.height;
    out.push_back(PlotText{{origin.x + down.x * step, origin.y + down.y * step}, text.height, std::move(lines[i])});
  }
}

}  // namespace cad::render
