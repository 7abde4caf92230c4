/*
 * Reads the text a user types at the command line: Unicode-aware trimming and word splitting over
 * UTF-8, and parsing of numbers and points. decode reads one code point, and the space helpers
 * build on it so that multi-byte spaces count as white space while a broken byte sequence never
 * does. parse_typed_point accepts relative polar (@d<a), relative (@dx,dy), a bare distance along
 * the cursor direction, and absolute x,y forms.
 */
#include "cad/command/typed_input.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "cad/core/number_text.h"

namespace cad {
namespace {

bool is_white_space(char32_t c) {
  // Tests a decoded code point, not a byte, so spaces that take several UTF-8 bytes are
  // recognised.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point at the start of the text and its length in bytes; a byte
// that starts no valid sequence counts as one non-space character.
std::pair<char32_t, std::size_t> decode(std::string_view text) {
  // Callers pass non-empty text.
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return {b0, 1};
  // The lead byte sets the length: 0xC0 and up starts 2 bytes, 0xE0 and up 3, 0xF0 and up 4; a
  // continuation byte (0x80 to 0xBF) starts nothing.
  const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return {0xFFFD, 1};
  // Masks off the length marker: for a 3-byte lead 0xE3, 0x7F >> 3 is 0x0F, keeping the low four
  // bits, 3.
  char32_t c = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (b & 0x3F);
  }
  return {c, length};
}

// Length of the white-space character ending the text, or 0.
std::size_t trailing_space(std::string_view text) {
  // Steps back one to four bytes to the last byte that is not a continuation byte and decodes from
  // there; it counts only if it decodes to exactly that length.
  for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
    const std::string_view tail = text.substr(text.size() - length);
    if ((static_cast<unsigned char>(tail[0]) & 0xC0) == 0x80) continue;
    const auto [c, used] = decode(tail);
    return used == length && is_white_space(c) ? length : 0;
  }
  return 0;
}

// Byte offset of the first white-space character at or after `from`, and its length.
std::pair<std::size_t, std::size_t> find_space(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size();) {
    const auto [c, length] = decode(text.substr(i));
    if (is_white_space(c)) return {i, length};
    i += length;
  }
  return {std::string_view::npos, 0};
}

// Numbers inside a pair or after a prefix may carry spaces, as in "3, 4".
std::optional<double> number(std::string_view text) { return parse_real(trim_unicode(text)); }

// "a,b" split at the first comma, both parts numbers.
std::optional<Point2D> pair_of_numbers(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto a = number(text.substr(0, comma));
  const auto b = number(text.substr(comma + 1));
  if (!a || !b) return std::nullopt;
  return Point2D{*a, *b};
}

}  // namespace

std::string_view trim_unicode(std::string_view text) {
  while (!text.empty()) {
    const auto [c, length] = decode(text);
    if (!is_white_space(c)) break;
    text.remove_prefix(length);
  }
  while (const std::size_t length = trailing_space(text)) text.remove_suffix(length);
  return text;
}

std::size_t leading_space_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto [c, length] = decode(text);
  return is_white_space(c) ? length : 0;
}

FirstWord split_first_word(std::string_view text) {
  const auto [at, length] = find_space(text, 0);
  // With no space the whole trimmed text is the first word and there is no rest.
  if (at == std::string_view::npos) return {trim_unicode(text), std::nullopt};
  return {trim_unicode(text.substr(0, at)), trim_unicode(text.substr(at + length))};
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto [at, length] = find_space(text, start);
    const std::size_t end = at == std::string_view::npos ? text.size() : at;
    // Runs of spaces leave empty gaps, which are skipped, so "a  b" gives two words.
    if (end > start) words.push_back(text.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + length;
  }
  return words;
}

std::optional<TypedNumber> parse_typed_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  if (first == 'D' || first == 'd') {
    // D halves the number after it: "D10" gives 5 with kind Halved.
    const auto n = number(text.substr(1));
    if (!n) return std::nullopt;
    return TypedNumber{TypedNumber::Kind::Halved, *n / 2.0, {}};
  }
  if (first == 'S' || first == 's') {
    const auto n = number(text.substr(1));
    if (!n) return std::nullopt;
    // S keeps the scale both as the number and as "S" plus its re-formatted text, so "S2" gives 2
    // and "S" followed by format_real(2).
    std::string scale_text = "S";
    scale_text += format_real(*n);
    return TypedNumber{TypedNumber::Kind::ScaleText, *n, std::move(scale_text)};
  }
  const auto n = parse_real(text);
  if (!n) return std::nullopt;
  return TypedNumber{TypedNumber::Kind::Value, *n, {}};
}

std::optional<Point2D> parse_typed_point(std::string_view text, std::optional<Point2D> last_point,
                                         std::optional<Point2D> cursor) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '@') {
    // Relative forms need a last point; without one they parse to nothing.
    if (!last_point) return std::nullopt;
    const std::string_view rest = text.substr(1);
    if (const auto angle_at = rest.find('<'); angle_at != std::string_view::npos) {
      const auto d = number(rest.substr(0, angle_at));
      const auto degrees = number(rest.substr(angle_at + 1));
      if (!d || !degrees) return std::nullopt;
      // Angles are in degrees counter-clockwise from +x: @10<90 from (1,1) gives (1,11), up to
      // rounding.
      const double a = *degrees * std::numbers::pi / 180.0;
      return Point2D{last_point->x + *d * std::cos(a), last_point->y + *d * std::sin(a)};
    }
    const auto offset = pair_of_numbers(rest);
    if (!offset) return std::nullopt;
    return Point2D{last_point->x + offset->x, last_point->y + offset->y};
  }
  // A bare number is a distance from the last point toward the cursor, or from the origin along +x
  // when either is missing; with last point (0,0), cursor (3,4) and 10 the point is (6,8).
  if (const auto d = parse_real(text)) {
    const Point2D base = last_point.value_or(Point2D{});
    Point2D direction{1.0, 0.0};
    if (last_point && cursor) {
      const double dx = cursor->x - last_point->x, dy = cursor->y - last_point->y;
      const double length = std::hypot(dx, dy);
      // A cursor on the last point gives no direction, so +x is kept.
      if (length > 1e-9) direction = {dx / length, dy / length};
    }
    return Point2D{base.x + *d * direction.x, base.y + *d * direction.y};
  }
  // Anything else must be an absolute x,y pair.
  return pair_of_numbers(text);
}

bool reads_as_typed_point(std::string_view text) {
  text = trim_unicode(text);
  // A bare number is excluded, since with a last point it reads as a distance; other text is tried
  // with the origin as last point, so the @ forms count as points.
  return !parse_real(text) && parse_typed_point(text, Point2D{}, std::nullopt).has_value();
}

}  // namespace cad
