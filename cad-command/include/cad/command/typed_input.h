// How text typed at a command prompt becomes a number or a point: Unicode
// white space (typed Chinese input often carries U+3000), the D and S number
// prefixes, and the point forms @dx,dy, @d<a, a lone distance and x,y.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/geometry_types.h"

namespace cad {

// UTF-8 text without Unicode white space at either end.
std::string_view trim_unicode(std::string_view text);
// Byte length of the Unicode white-space character the text starts with, 0
// when it starts with anything else.
std::size_t leading_space_length(std::string_view text);

// The text before its first Unicode white-space character (trimmed) and,
// when there is such a character, the trimmed text after it.
struct FirstWord {
  std::string_view word;
  std::optional<std::string_view> rest;
};
FirstWord split_first_word(std::string_view text);

// The words of the text, split at runs of Unicode white space.
std::vector<std::string_view> split_words(std::string_view text);

// A number typed where the prompt expects one.
struct TypedNumber {
  enum class Kind { Value, Halved, ScaleText };
  Kind kind = Kind::Value;
  double value = 0.0;  // Value: as typed; Halved: already halved
  std::string text;    // ScaleText: "S" and the number in its shortest form
};
// "10" → 10; "D10" → 5 (a diameter typed where a radius is asked);
// "S2.5" → the text "S2.5". Nothing when the text is not such a number.
std::optional<TypedNumber> parse_typed_number(std::string_view text);

// A typed point: "@dx,dy" and "@d<a" (degrees) relative to the last point,
// a lone number as a distance from the last point towards the cursor, or
// absolute "x,y". Nothing when the text is none of these, or "@" comes
// without a last point.
std::optional<Point2D> parse_typed_point(std::string_view text, std::optional<Point2D> last_point,
                                         std::optional<Point2D> cursor);

// Whether the text has a typed point's own form, "x,y" or "@…", whatever the
// last point: a prompt that reads keywords first leaves such text to be
// taken as a point. A lone number is not counted: it is a value first.
bool reads_as_typed_point(std::string_view text);

}  // namespace cad
