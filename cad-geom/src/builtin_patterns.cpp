// The built-in hatch patterns, for hatches that name a pattern without
// carrying its lines, and the choice between those and a hatch's own.
#include <map>
#include <numbers>

#include "cad/core/number_text.h"
#include "cad/geom/hatch_pattern.h"

namespace cad::geom {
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

const std::vector<PatternLineDef>* drawn_pattern_defs(const Hatch& hatch) {
  const std::string name = to_upper_ascii(hatch.pattern_name);
  if (name == "SOLID") return nullptr;
  return hatch.pattern_defs.empty() ? builtin_hatch_pattern(name) : &hatch.pattern_defs;
}

}  // namespace cad::geom
