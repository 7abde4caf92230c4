// Hatch pattern expansion: the straight dashes that a hatch's pattern line
// definitions lay over its first boundary loop, family after family in the
// order of the definitions. Reads the hatch only.
#pragma once

#include <cstddef>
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

// The segments of every pattern line definition inside the hatch's first
// boundary loop (at least three points; islands are not cut out). Spacing is
// the definition's times `pattern_scale`, at least 0.001; directions are the
// definition's angle plus `pattern_angle`; dash offsets are fractions of
// their largest value, laid along each inside stretch of a line. Nothing
// without definitions.
PatternLines hatch_pattern_lines(const Hatch& hatch);

}  // namespace cad::geom
