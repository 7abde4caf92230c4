#include "cad/render/svg_text.h"

#include <cstdint>

namespace cad::render {
namespace {

bool xml_allows(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return c != 0xFFFE && c != 0xFFFF;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// One character of content, escaped, or nothing when XML cannot carry it.
void append_char(std::string& out, char32_t c) {
  switch (c) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    default:
      if (xml_allows(c)) append_utf8(out, c);
  }
}

// The well-formed UTF-8 sequence at the start of `text`: its code point and
// length, or length 0. Overlong forms, surrogates and code points past
// U+10FFFF are not well formed.
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};
Decoded decode_utf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t b = byte(i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {};
    code = (code << 6) | (b & 0x3F);
  }
  return {code, length};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The code at the start of `text` (which starts with "%%"): how many bytes
// it takes and what it stands for, or 0 bytes when it is none.
struct TextCode {
  std::size_t length = 0;
  bool removed = false;
  char32_t code = 0;
};
TextCode text_code(std::string_view text) {
  if (text.size() < 3) return {};
  switch (text[2]) {
    case '%': return {3, false, U'%'};
    case 'c': case 'C': return {3, false, U'\u2300'};
    case 'd': case 'D': return {3, false, U'\u00B0'};
    case 'p': case 'P': return {3, false, U'\u00B1'};
    case 'o': case 'O': case 'u': case 'U': return {3, true, 0};
    default: break;
  }
  if (text.size() >= 5 && is_digit(text[2]) && is_digit(text[3]) && is_digit(text[4])) {
    const int value = (text[2] - '0') * 100 + (text[3] - '0') * 10 + (text[4] - '0');
    if (value >= 1 && value <= 255) return {5, false, static_cast<char32_t>(value)};
  }
  return {};
}

}  // namespace

void append_svg_text(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("%%")) {
      if (const TextCode code = text_code(rest); code.length > 0) {
        if (!code.removed) append_char(out, code.code);
        i += code.length;
        continue;
      }
    }
    const Decoded decoded = decode_utf8(rest);
    if (decoded.length == 0) {
      ++i;  // a byte that is not UTF-8
      continue;
    }
    append_char(out, decoded.code);
    i += decoded.length;
  }
}

}  // namespace cad::render
