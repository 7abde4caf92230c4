// The lexical layer of DXF text: lines into group pairs, pairs into named
// sections and records, and the strict value readers every section uses.
// Pair values are views into the caller's text, which must outlive them, or
// into the slice of it that the lexer holds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/io_dxf/dxf_text_source.h"

namespace cad::dxf {

struct Pair {
  Pair() = default;
  Pair(std::int32_t c, std::string_view v) : code(c), value(v) {}

  std::int32_t code = 0;
  // Blanks trimmed from each end of the value line (the line end's "\r"
  // not counted), where a text split over several values needs them back.
  std::uint16_t lead_blanks = 0, trail_blanks = 0;
  std::string_view value;  // trimmed

  // The value as its line holds it, blanks and all.
  std::string_view untrimmed() const { return {value.data() - lead_blanks, value.size() + lead_blanks + trail_blanks}; }
};

using Pairs = std::span<const Pair>;

// Splits text into group pairs one at a time: a code line (an integer) and
// the value line after it, both trimmed; an empty line where a code belongs
// is passed over, and a last code line without its value is dropped.
class PairLexer {
 public:
  explicit PairLexer(std::string_view text) : text_(text), end_(text.size()) {}
  // The bytes [begin, end) of a source's text, taken from it a slice at a
  // time. A value handed out stays valid until release_earlier_slices().
  PairLexer(TextSource& source, std::size_t begin, std::size_t end) : base_(begin), end_(end), source_(&source) {}
  // Reads the next pair; false at the end of the text or at a code line that
  // is no integer (then error() gives the detail).
  bool next(Pair& pair);
  // The same with the value line as it stands, for a pass that looks at few
  // values.
  bool next_untrimmed(Pair& pair);
  // Where the code line of the pair last read begins (a byte of the whole text).
  std::size_t pair_start() const { return pair_start_; }
  // Where the next pair's code line begins (or empty lines before it).
  std::size_t position() const { return base_ + pos_; }
  // How far the text has been taken from its source: the text's length once
  // every pair has been read.
  std::size_t taken() const { return base_ + text_.size(); }
  // Lets go of the slices that held only values handed out before the last
  // pair read; the last pair's value stays valid.
  void release_earlier_slices() {
    while (!held_.empty()) {
      if (spare_.size() < 2) spare_.push_back(std::move(held_.back()));
      held_.pop_back();
    }
  }
  const std::string& error() const { return error_; }
  // Where the code line that error() names begins (a byte of the whole text).
  std::size_t error_at() const { return error_at_; }

 private:
  std::string_view raw_line_at(std::size_t& pos) const;
  // Takes the next slice from the source; false at the end.
  bool take_slice();

  std::string_view text_;  // the slice being read
  std::size_t base_ = 0;   // where the slice begins in the whole text
  std::size_t end_ = 0;
  std::size_t pos_ = 0;    // in the slice
  std::size_t pair_start_ = 0;
  std::string error_;
  std::size_t error_at_ = 0;
  TextSource* source_ = nullptr;
  // The slice being read, those before it whose values may still be in use,
  // and spare room for the next ones.
  std::unique_ptr<std::string> current_;
  std::vector<std::unique_ptr<std::string>> held_, spare_;
};

// The pairs of text already known to be valid (a section body of a checked
// file).
std::vector<Pair> pairs_of(std::string_view text);

// A section's body: the text from the pair after its name up to the pair
// "0 ENDSEC" (or the end of the text), and how many code-0 pairs it holds.
struct SectionText {
  std::string_view body;
  std::size_t records = 0;
};

// Section name -> its body; a later section of the same name wins. Checks
// every pair of the text on the way, so a file that loads has no invalid
// code anywhere. Otherwise the parse error's detail.
using SectionTexts = std::unordered_map<std::string, SectionText>;
std::variant<SectionTexts, std::string> find_section_texts(std::string_view text);

// The same for a text read from a source: where each body lies, [begin,
// end) in bytes of the text, and the text's whole length.
struct SectionPlace {
  std::size_t begin = 0, end = 0, records = 0;
};
struct SectionPlaces {
  std::unordered_map<std::string, SectionPlace> sections;
  std::size_t text_size = 0;
  // Whether the text reaches its end-of-file marker ("0 EOF"); a text that
  // stops before it, inside a section or after the last, was cut short.
  bool end_marker = false;
};
std::variant<SectionPlaces, std::string> find_sections(TextSource& source);

// Trims Unicode white space from both ends of UTF-8 text. Inline: the lexer
// trims every line of a file, nearly all of them plain ASCII.
std::string_view trim_wide_blanks(std::string_view text);  // the whole trim, for the rest
inline bool ascii_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline std::string_view trim_unicode(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && ascii_blank(text[begin])) ++begin;
  while (end > begin && ascii_blank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  // Every wide blank starts and ends with a byte above 0x7F.
  if (text.empty() || (static_cast<unsigned char>(text.front()) < 0x80 && static_cast<unsigned char>(text.back()) < 0x80))
    return text;
  return trim_wide_blanks(text);
}

// A signed 32-bit decimal integer: optional sign, digits only.
std::optional<std::int32_t> parse_int32(std::string_view text);
// A finite decimal real ("inf", "nan" and overflow such as "1e999" refused).
std::optional<double> parse_real_value(std::string_view text);
// Optional '+', then 1 to 16 hexadecimal digits.
std::optional<std::uint64_t> parse_hex_handle(std::string_view text);
// Replaces each "\U+XXXX" naming a Unicode scalar value by that character in
// UTF-8; a high and a low surrogate escape in a row make one character. So
// too each "\M+nXXXX" of older files: the two bytes XXXX of the code page
// that n names (1 ANSI_932, 2 ANSI_950, 3 ANSI_949, 4 ANSI_1361, 5 ANSI_936),
// where that code page defines them.
std::string unescape(std::string_view text);

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kTwoPi = 6.283185307179586;

// One record: its type pair (code 0) and the pairs up to the next code 0.
class Record {
 public:
  explicit Record(Pairs pairs) : pairs_(pairs) {}

  std::string_view type() const { return pairs_.empty() ? std::string_view{} : pairs_[0].value; }
  Pairs pairs() const { return pairs_; }
  // The pairs after the type pair.
  Pairs body() const { return pairs_.empty() ? pairs_ : pairs_.subspan(1); }

  const Pair* first(std::int32_t code) const;
  const Pair* last(std::int32_t code) const;
  bool has(std::int32_t code) const { return first(code) != nullptr; }

  std::optional<std::int32_t> int_of(std::int32_t code) const;
  std::int32_t int_or(std::int32_t code, std::int32_t fallback) const;
  std::optional<double> real_of(std::int32_t code) const;
  double real_or(std::int32_t code, double fallback) const;
  double angle_or(std::int32_t code, double fallback_radians) const;
  // Unescaped text of the first pair with the code.
  std::optional<std::string> text_of(std::int32_t code) const;
  std::string text_or(std::int32_t code, std::string_view fallback) const;
  Point3D point_or(std::int32_t x, Point3D fallback) const;  // x, x + 10, x + 20
  std::vector<double> reals_of(std::int32_t code) const;      // every parsable value

 private:
  Pairs pairs_;
};

}  // namespace cad::dxf
