#include "dxf_pairs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "cad/core/number_text.h"
#include "cad/core/utf8.h"
#include "cad/io_dxf/dxf_code_page.h"

namespace cad::dxf {
namespace {

// Length of a multi-byte UTF-8 white-space character ending at text's end, or 0.
std::size_t wide_blank_suffix(std::string_view t) {
  const auto at = [&](std::size_t back) { return static_cast<unsigned char>(t[t.size() - back]); };
  if (t.size() >= 2 && at(2) == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
  if (t.size() < 3) return 0;
  const unsigned a = at(3), b = at(2), c = at(1);
  if (a == 0xE1 && b == 0x9A && c == 0x80) return 3;                          // U+1680
  if (a == 0xE2 && b == 0x80 && (c <= 0x8A || c == 0xA8 || c == 0xA9 || c == 0xAF) && c >= 0x80) return 3;
  if (a == 0xE2 && b == 0x81 && c == 0x9F) return 3;                          // U+205F
  if (a == 0xE3 && b == 0x80 && c == 0x80) return 3;                          // U+3000
  return 0;
}

std::size_t wide_blank_prefix(std::string_view t) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  if (t.size() >= 2 && at(0) == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
  if (t.size() < 3) return 0;
  return wide_blank_suffix(t.substr(0, 3)) == 3 ? 3 : 0;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code point of a "\U+XXXX" escape at the start of text, or -1.
long escape_at(std::string_view text) {
  if (text.size() < 7 || text[0] != '\\' || (text[1] != 'U' && text[1] != 'u') || text[2] != '+') return -1;
  long value = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    const int d = hex_digit(text[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// The character of a "\M+nXXXX" escape at the start of text (the two bytes
// XXXX of the East Asian code page n), or empty when there is none or the
// code page does not define those bytes.
std::string multibyte_escape_at(std::string_view text) {
  if (text.size() < 8 || text[0] != '\\' || (text[1] != 'M' && text[1] != 'm') || text[2] != '+') return {};
  const CodePage* page = multibyte_escape_code_page(text[3]);
  if (!page) return {};
  int digits[4];
  for (std::size_t i = 0; i < 4; ++i)
    if ((digits[i] = hex_digit(text[4 + i])) < 0) return {};
  const char bytes[2] = {static_cast<char>(digits[0] * 16 + digits[1]), static_cast<char>(digits[2] * 16 + digits[3])};
  // A lead byte is never ASCII.
  if (static_cast<unsigned char>(bytes[0]) < 0x80) return {};
  auto decoded = decode_code_page(std::string_view(bytes, 2), *page);
  if (!decoded || decoded->empty() || decoded->find("\xEF\xBF\xBD") != std::string::npos) return {};
  return std::move(*decoded);
}

}  // namespace

std::string_view trim_wide_blanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && ascii_blank(text.front())) text.remove_prefix(1);
    else if (std::size_t n = wide_blank_prefix(text)) text.remove_prefix(n);
    else break;
  }
  for (;;) {
    if (!text.empty() && ascii_blank(text.back())) text.remove_suffix(1);
    else if (std::size_t n = wide_blank_suffix(text)) text.remove_suffix(n);
    else break;
  }
  return text;
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
  // Group codes and most values are a few plain digits: read those here,
  // where the lexer's loop can inline it; signs and long runs go the
  // checked way.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t digits = 0;
    bool plain = true;
    for (char c : text) {
      if (c < '0' || c > '9') {
        plain = false;
        break;
      }
      digits = digits * 10 + (c - '0');
    }
    if (plain) return digits;
  }
  const auto value = cad::parse_int(text);
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::string_view PairLexer::raw_line_at(std::size_t& pos) const {
  // DXF lines are a few bytes long: a plain loop beats a call per line.
  const char* const begin = text_.data() + pos;
  const char* const text_end = text_.data() + text_.size();
  const char* end = begin;
  while (end != text_end && *end != '\n') ++end;
  pos = static_cast<std::size_t>(end - text_.data()) + 1;
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

bool PairLexer::next(Pair& pair) {
  if (!next_untrimmed(pair)) return false;
  std::string_view line = pair.value;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pair.value = trim_unicode(pair.value);
  // Blanks of more than 64 KiB at one end are not given back.
  const auto lead = std::min(static_cast<std::size_t>(pair.value.data() - line.data()), line.size());
  const std::size_t trail = line.size() >= lead + pair.value.size() ? line.size() - lead - pair.value.size() : 0;
  pair.lead_blanks = static_cast<std::uint16_t>(lead <= 0xFFFF ? lead : 0);
  pair.trail_blanks = static_cast<std::uint16_t>(trail <= 0xFFFF ? trail : 0);
  return true;
}

bool PairLexer::take_slice() {
  if (!source_) return false;
  const std::size_t from = taken();
  if (from >= end_) return false;
  // The slice before may still hold values in use: it is kept aside, not reused.
  if (current_) held_.push_back(std::move(current_));
  if (spare_.empty()) {
    current_ = std::make_unique<std::string>();
  } else {
    current_ = std::move(spare_.back());
    spare_.pop_back();
  }
  const std::string_view slice = source_->read(from, *current_);
  if (slice.empty()) {
    end_ = from;  // the text ended before the place it was asked for
    return false;
  }
  base_ = from;
  text_ = slice.substr(0, end_ - from);
  pos_ = 0;
  return true;
}

bool PairLexer::next_untrimmed(Pair& pair) {
  // A slice ends at the end of a line: a new one is taken only where a line
  // begins, and a value never lies across two slices.
  while (pos_ < text_.size() || take_slice()) {
    const std::size_t start = position();
    const std::string_view code_line = trim_unicode(raw_line_at(pos_));
    if (code_line.empty()) continue;
    if (pos_ >= text_.size() && !take_slice()) return false;  // a code line without its value
    const std::string_view value = raw_line_at(pos_);
    const auto code = parse_int32(code_line);
    if (!code) {
      error_ = "'" + std::string(code_line) + "' is not a group code";
      error_at_ = start;
      pos_ = text_.size();
      end_ = taken();
      return false;
    }
    pair = {*code, value};
    pair_start_ = start;
    return true;
  }
  return false;
}

namespace {

// Fewer than two lines: no line break, or only one at the very end.
bool too_short(TextSource& source) {
  std::string buffer;
  const std::string_view first = source.read(0, buffer);
  const std::size_t first_break = first.find('\n');
  if (first_break == std::string_view::npos) return true;
  return first_break + 1 == first.size() && source.read(first.size(), buffer).empty();
}

// The number of the line that begins at byte `at` of the text, counting
// from 1: looked for only when a file is refused, so counted then.
std::size_t line_number_at(TextSource& source, std::size_t at) {
  std::size_t line = 1, pos = 0;
  std::string buffer;
  while (pos < at) {
    const std::string_view slice = source.read(pos, buffer);
    if (slice.empty()) break;
    const std::string_view part = slice.substr(0, std::min(slice.size(), at - pos));
    line += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
    pos += slice.size();
  }
  return line;
}

}  // namespace

std::vector<Pair> pairs_of(std::string_view text) {
  // Two lines make a pair: counting them first sizes the list once, where
  // growing it would copy it and briefly hold it twice.
  std::vector<Pair> pairs;
  pairs.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) / 2 + 1);
  PairLexer lexer(text);
  Pair pair;
  while (lexer.next(pair)) pairs.push_back(pair);
  return pairs;
}

std::variant<SectionPlaces, std::string> find_sections(TextSource& source) {
  if (too_short(source)) return std::string("File too short");
  constexpr std::size_t kToTheEnd = static_cast<std::size_t>(-1);
  SectionPlaces places;
  PairLexer lexer(source, 0, kToTheEnd);
  Pair pair;
  // This pass looks only at code-0 values and section names, each before the
  // next pair is read: the other values are passed over untrimmed, and no
  // slice is kept once read.
  const auto next = [&](Pair& out) {
    lexer.release_earlier_slices();
    if (!lexer.next_untrimmed(out)) return false;
    if (out.code == 0 || out.code == 2) out.value = trim_unicode(out.value);
    return true;
  };
  // A section opens with "0 SECTION" directly followed by its "2 name".
  std::optional<Pair> held;  // a pair read ahead and not yet looked at
  const auto next_held = [&](Pair& out) {
    if (held) {
      out = *held;
      held.reset();
      return true;
    }
    return next(out);
  };
  const auto is_end_marker = [](const Pair& p) { return p.code == 0 && p.value == "EOF"; };
  while (next_held(pair)) {
    if (is_end_marker(pair)) places.end_marker = true;
    if (pair.code != 0 || pair.value != "SECTION") continue;
    Pair name;
    if (!next_held(name)) break;
    if (name.code != 2) {
      held = name;
      continue;
    }
    std::string section_name(name.value);
    const std::size_t body = lexer.position();
    std::size_t end = kToTheEnd;
    std::size_t records = 0;
    while (next(pair)) {
      if (pair.code != 0) continue;
      if (pair.value == "ENDSEC") {
        end = lexer.pair_start();
        break;
      }
      // A section that lacks its ENDSEC: the text still reached its end.
      if (is_end_marker(pair)) places.end_marker = true;
      ++records;
    }
    places.sections[std::move(section_name)] = {body, end, records};
  }
  if (!lexer.error().empty())
    return "line " + std::to_string(line_number_at(source, lexer.error_at())) + ": " + lexer.error();
  // Only now is the text's length known: a body without its ENDSEC runs to it.
  places.text_size = lexer.taken();
  for (auto& [name, place] : places.sections) {
    place.end = std::min(place.end, places.text_size);
    place.begin = std::min(place.begin, place.end);
  }
  return places;
}

std::variant<SectionTexts, std::string> find_section_texts(std::string_view text) {
  WholeText source(text);
  auto found = find_sections(source);
  if (auto* error = std::get_if<std::string>(&found)) return std::move(*error);
  SectionTexts sections;
  for (auto& [name, place] : std::get<SectionPlaces>(found).sections)
    sections.emplace(name, SectionText{text.substr(place.begin, place.end - place.begin), place.records});
  return sections;
}

std::optional<double> parse_real_value(std::string_view text) { return cad::parse_real(text); }

std::optional<std::uint64_t> parse_hex_handle(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
  }
  return value;
}

std::string unescape(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const long cp = escape_at(text.substr(i));
    if (cp >= 0 && (cp < 0xD800 || cp > 0xDFFF)) {
      append_utf8(out, static_cast<char32_t>(cp));
      i += 7;
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const long low = escape_at(text.substr(i + 7));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        append_utf8(out, static_cast<char32_t>(0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00)));
        i += 14;
        continue;
      }
    }
    if (std::string character = multibyte_escape_at(text.substr(i)); !character.empty()) {
      out += character;
      i += 8;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

const Pair* Record::first(std::int32_t code) const {
  for (std::size_t i = 1; i < pairs_.size(); ++i)
    if (pairs_[i].code == code) return &pairs_[i];
  return nullptr;
}

const Pair* Record::last(std::int32_t code) const {
  for (std::size_t i = pairs_.size(); i > 1; --i)
    if (pairs_[i - 1].code == code) return &pairs_[i - 1];
  return nullptr;
}

std::optional<std::int32_t> Record::int_of(std::int32_t code) const {
  const Pair* p = first(code);
  return p ? parse_int32(p->value) : std::nullopt;
}

std::int32_t Record::int_or(std::int32_t code, std::int32_t fallback) const { return int_of(code).value_or(fallback); }

std::optional<double> Record::real_of(std::int32_t code) const {
  const Pair* p = first(code);
  return p ? parse_real_value(p->value) : std::nullopt;
}

double Record::real_or(std::int32_t code, double fallback) const { return real_of(code).value_or(fallback); }

double Record::angle_or(std::int32_t code, double fallback_radians) const {
  const auto degrees = real_of(code);
  return degrees ? *degrees * kDegreesToRadians : fallback_radians;
}

std::optional<std::string> Record::text_of(std::int32_t code) const {
  const Pair* p = first(code);
  if (!p) return std::nullopt;
  return unescape(p->value);
}

std::string Record::text_or(std::int32_t code, std::string_view fallback) const {
  const Pair* p = first(code);
  return p ? unescape(p->value) : std::string(fallback);
}

Point3D Record::point_or(std::int32_t x, Point3D fallback) const {
  return {real_or(x, fallback.x), real_or(x + 10, fallback.y), real_or(x + 20, fallback.z)};
}

std::vector<double> Record::reals_of(std::int32_t code) const {
  std::vector<double> out;
  for (std::size_t i = 1; i < pairs_.size(); ++i)
    if (pairs_[i].code == code)
      if (auto v = parse_real_value(pairs_[i].value)) out.push_back(*v);
  return out;
}

}  // namespace cad::dxf
