#include "plot_hatch.h"

#include <map>
#include <numbers>
#include <string>

#include "cad/core/number_text.h"
#include "cad/geom/hatch_pattern.h"

namespace cad::render {
namespace {

PatternLineDef family(double angle, double spacing, std::vector<double> dashes = {}) {
  PatternLineDef def;
  def.angle = angle;
  def.spacing = spacing;
  def.dash_offsets = std::move(dashes);
  return def;
}

}  // namespace

const std::vector<PatternLineDef>* builtin_hatch_pattern(std::string_view upper_name) {
  constexpr double pi = std::numbers::pi;
  static const std::map<std::string_view, std::vector<PatternLineDef>> patterns = {
      {"ANSI31", {family(pi / 4, 0.125)}},
      {"ANSI32", {family(pi / 4, 0.0625)}},
      {"ANSI33", {family(pi / 4, 0.25)}},
      {"ANSI34", {family(pi / 4, 0.125, {0.25, -0.125})}},
      {"ANSI37", {family(pi / 4, 0.25), family(3 * pi / 4, 0.25)}},
      {"ANSI38", {family(0, 0.25), family(pi / 2, 0.25)}},
  };
  const auto found = patterns.find(upper_name);
  return found == patterns.end() ? nullptr : &found->second;
}

bool plot_hatch(const Hatch& hatch, std::vector<PlotPrimitive>& out) {
  const std::string name = to_upper_ascii(hatch.pattern_name);
  if (name == "SOLID") return true;

  const std::vector<PatternLineDef>* defs =
      hatch.pattern_defs.empty() ? builtin_hatch_pattern(name) : &hatch.pattern_defs;
  if (defs && !defs->empty()) {
    // Each loop is filled as if it were the hatch's only one.
    Hatch one_loop;
    one_loop.pattern_defs = *defs;
    one_loop.pattern_angle = hatch.pattern_angle;
    one_loop.pattern_scale = hatch.pattern_scale;
    one_loop.boundaries.resize(1);
    const std::size_t first_line = out.size();
    std::size_t lines = 0;
    for (const std::vector<Point3D>& loop : hatch.boundaries) {
      if (loop.size() < 3) continue;
      one_loop.boundaries[0] = loop;
      const geom::PatternLines pattern = geom::hatch_pattern_lines(one_loop);
      if (pattern.outcome == geom::PatternLines::Outcome::NotFinite) return false;
      lines += pattern.segments.size();
      // A pattern too fine for its boundary (in one loop or over all of
      // them) would take the plot's time and memory: the outlines stand
      // for it.
      if (pattern.outcome == geom::PatternLines::Outcome::TooMany || lines > geom::kMaxPatternSegments) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(first_line), out.end());
        break;
      }
      for (const geom::PatternSegment& s : pattern.segments) out.push_back(PlotLine{{s.x1, s.y1}, {s.x2, s.y2}});
    }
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
