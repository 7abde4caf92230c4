// Hatch pattern expansion: the straight dashes that a hatch's pattern line
// definitions lay over the area its boundary loops enclose, family after
// family in the order of the definitions. Reads the hatch only. Every view
// of a hatch (screen, plots) takes its lines and its area from here, so all
// of them leave the same islands open.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "cad/core/entities.h"

namespace cad::geom {

// One family may ask for this many candidate lines, and a hatch for this
// many segments in all; past either the hatch yields nothing and says so.
// A fine pattern over a huge boundary would otherwise take the time and
// memory of billions of lines.
inline constexpr std::size_t kMaxPatternFamilyLines = 100'000;
inline constexpr std::size_t kMaxPatternSegments = 1'000'000;

struct PatternSegment {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  bool operator==(const PatternSegment&) const = default;
};

struct PatternLines {
  enum class Outcome : unsigned char {
    Complete,
    // The pattern is too fine for its boundary: no segments (the caller
    // draws the outline only).
    TooMany,
    // A boundary point, a definition value, the pattern angle or scale is
    // not a finite number: no segments.
    NotFinite,
  };
  std::vector<PatternSegment> segments;
  Outcome outcome = Outcome::Complete;
};

// `Hatch::hatch_style` that hatches everything inside the outermost loops.
inline constexpr std::int32_t kHatchStyleIgnore = 2;

// The loops (by index, each of three or more points) whose even-odd area the
// hatch covers: a point is hatched when a ray from it crosses these loops an
// odd number of times. All loops, so that islands stay open; with the style
// that ignores islands, only the loops that lie inside no other loop.
std::vector<std::size_t> hatch_area_loops(const Hatch& hatch);

// The segments of every pattern line definition inside the hatch's area
// (`hatch_area_loops`). Spacing is the definition's times `pattern_scale`,
// at least 0.001; directions are the definition's angle plus
// `pattern_angle`; dash offsets are fractions of their largest value, laid
// along each inside stretch of a line. Nothing without definitions.
PatternLines hatch_pattern_lines(const Hatch& hatch);
// The same with other definitions than the hatch's own.
PatternLines hatch_pattern_lines(const Hatch& hatch, const std::vector<PatternLineDef>& defs);

// The lines of a built-in pattern, by its upper-cased name; none for any
// other name.
const std::vector<PatternLineDef>* builtin_hatch_pattern(std::string_view upper_name);

// What a hatch is drawn with: nothing for a "SOLID" hatch (it is filled),
// else its own definitions, else those of the built-in pattern of its name
// (none for an unknown name).
const std::vector<PatternLineDef>* drawn_pattern_defs(const Hatch& hatch);

}  // namespace cad::geom
