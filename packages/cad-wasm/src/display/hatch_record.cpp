// The keys of a hatch record that say what to draw, so that every renderer
// and plot of the page draws the same hatch: the loops that bound the
// hatched area (filled by the even-odd rule, islands open) and the pattern
// lines already clipped to that area.
#include "cad/core/number_text.h"
#include "cad/geom/hatch_pattern.h"
#include "record_keys.h"

namespace cad::display {

HatchKeys hatch_keys(const Hatch& hatch) {
  constexpr double kDegreesPerRadian = 57.29577951308232;
  HatchKeys keys;
  for (const auto& loop : hatch.boundaries) keys.boundaries.push_back(record_loop(loop));
  keys.pattern = hatch.pattern_name;
  keys.pattern_scale = hatch.pattern_scale;
  keys.pattern_angle_deg = hatch.pattern_angle * kDegreesPerRadian;
  keys.hatch_style = hatch.hatch_style;
  keys.area_loops = geom::hatch_area_loops(hatch);

  bool solid = to_upper_ascii(hatch.pattern_name) == "SOLID";
  if (!solid) {
    if (const std::vector<PatternLineDef>* defs = geom::drawn_pattern_defs(hatch)) {
      const geom::PatternLines lines = geom::hatch_pattern_lines(hatch, *defs);
      // Lines closer than any screen can part, or more than a page can take
      // in one record, read as a fill.
      solid = lines.outcome == geom::PatternLines::Outcome::TooMany ||
              lines.segments.size() > kMaxRecordPatternSegments;
      if (!solid) {
        keys.pattern_segments.reserve(4 * lines.segments.size());
        for (const geom::PatternSegment& s : lines.segments)
          keys.pattern_segments.insert(keys.pattern_segments.end(), {s.x1, s.y1, s.x2, s.y2});
      }
    }
  }
  keys.solid_fill = solid;
  return keys;
}

}  // namespace cad::display
