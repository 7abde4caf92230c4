// The keys of a hatch record that say what to draw, so that every renderer
// and plot of the page draws the same hatch: the loops that bound the
// hatched area (filled by the even-odd rule, islands open) and the pattern
// lines already clipped to that area.
#include <cstdint>

#include "cad/core/number_text.h"
#include "cad/geom/hatch_pattern.h"
#include "record_keys.h"

namespace cad::display {

void add_hatch_keys(const Hatch& hatch, Json& keys) {
  constexpr double kDegreesPerRadian = 57.29577951308232;
  Json loops = Json::array();
  for (const auto& loop : hatch.boundaries) loops.push_back(points_json(loop));
  keys["boundaries"] = std::move(loops);
  keys["pattern"] = hatch.pattern_name;
  keys["patternScale"] = hatch.pattern_scale;
  keys["patternAngleDeg"] = hatch.pattern_angle * kDegreesPerRadian;
  keys["hatchStyle"] = hatch.hatch_style;
  keys["areaLoops"] = geom::hatch_area_loops(hatch);

  Json segments = Json::array();
  bool solid = to_upper_ascii(hatch.pattern_name) == "SOLID";
  if (!solid) {
    if (const std::vector<PatternLineDef>* defs = geom::drawn_pattern_defs(hatch)) {
      const geom::PatternLines lines = geom::hatch_pattern_lines(hatch, *defs);
      // Lines closer than any screen can part, or more than a page can take
      // in one record, read as a fill.
      solid = lines.outcome == geom::PatternLines::Outcome::TooMany ||
              lines.segments.size() > kMaxRecordPatternSegments;
      if (!solid)
        for (const geom::PatternSegment& s : lines.segments) {
          segments.push_back(s.x1);
          segments.push_back(s.y1);
          segments.push_back(s.x2);
          segments.push_back(s.y2);
        }
    }
  }
  keys["solidFill"] = solid;
  keys["patternSegments"] = std::move(segments);
}

}  // namespace cad::display
