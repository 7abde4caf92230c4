#include "plot_hatch.h"

#include "cad/core/number_text.h"
#include "cad/geom/hatch_pattern.h"

namespace cad::render {

bool plot_hatch(const Hatch& hatch, std::vector<PlotPrimitive>& out) {
  if (to_upper_ascii(hatch.pattern_name) == "SOLID") return true;

  if (const std::vector<PatternLineDef>* defs = geom::drawn_pattern_defs(hatch)) {
    const geom::PatternLines pattern = geom::hatch_pattern_lines(hatch, *defs);
    if (pattern.outcome == geom::PatternLines::Outcome::NotFinite) return false;
    // A pattern too fine for its boundary would take the plot's time and
    // memory: the outlines stand for it (it then has no segments).
    for (const geom::PatternSegment& s : pattern.segments) out.push_back(PlotLine{{s.x1, s.y1}, {s.x2, s.y2}});
  }

  for (const std::vector<Point3D>& loop : hatch.boundaries) {
    if (loop.size() < 3) continue;
    PlotPath outline;
    outline.points.reserve(loop.size() + 1);
    for (const Point3D& p : loop) outline.points.push_back({p.x, p.y});
    outline.points.push_back(outline.points.front());
    out.push_back(std::move(outline));
  }
  return true;
}

}  // namespace cad::render
