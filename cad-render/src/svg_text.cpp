#include "cad/render/svg_text.h"

#include "cad/core/utf8.h"

namespace cad::render {
namespace {

bool xml_allows(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return c != 0xFFFE && c != 0xFFFF;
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
  bool underline = false, overline = false;
  bool open = false;  // a decorated span holds what follows
  const auto put = [&](char32_t c) {
    if (!open && (underline || overline)) {
      out += "<tspan text-decoration=\"";
      out += underline && overline ? "underline overline" : underline ? "underline" : "overline";
      out += "\">";
      open = true;
    }
    append_char(out, c);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("%%")) {
      if (const TextCode code = text_code(rest); code.length > 0) {
        if (code.removed) {
          if (open) out += "</tspan>";
          open = false;
          bool& mark = rest[2] == 'u' || rest[2] == 'U' ? underline : overline;
          mark = !mark;
        } else {
          put(code.code);
        }
        i += code.length;
        continue;
      }
    }
    const Utf8Char decoded = decode_utf8(rest);
    if (decoded.length == 0) {
      ++i;  // a byte that is not UTF-8
      continue;
    }
    put(decoded.code_point);
    i += decoded.length;
  }
  if (open) out += "</tspan>";
}

}  // namespace cad::render
