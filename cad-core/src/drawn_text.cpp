/*
 * Reduces formatted text to plain lines. drawn_text_lines walks the string once: it splits at CR,
 * LF, CRLF, \P and \X, drops braces, skips formatting codes along with their arguments, keeps the
 * body of \S, decodes \U+XXXX and unescapes \\, \{ and \}. drawn_text joins the lines with a
 * caller-given separator.
 */
#include "cad/core/drawn_text.h"

#include "cad/core/utf8.h"

namespace cad {
namespace {

int code_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code point of "\U+XXXX" at the start of `text` when it names a
// Unicode scalar value, else -1.
long unicode_escape(std::string_view text) {
  // Needs seven characters: the backslash, U or u, a plus sign and four hex digits. For example,
  // "\U+00E9" gives 0xE9.
  if (text.size() < 7 || (text[1] != 'U' && text[1] != 'u') || text[2] != '+') return -1;
  long value = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    const int digit = code_hex_digit(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  // Surrogate code points are rejected, so a lone half never reaches append_utf8.
  return value >= 0xD800 && value <= 0xDFFF ? -1 : value;
}

// These codes run up to the next semicolon. Only the lowercase p takes an argument; P is a line
// break.
bool takes_argument(char code) {
  switch (code) {
    case 'A': case 'a': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h':
    case 'Q': case 'q': case 'T': case 't': case 'W': case 'w': case 'p':
      return true;
    default:
      return false;
  }
}

// Two-character codes with no argument, dropped entirely.
bool is_switch(char code) {
  switch (code) {
    case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': return true;
    default: return false;
  }
}

}  // namespace

std::vector<std::string> drawn_text_lines(std::string_view text) {
  std::vector<std::string> lines(1);
  const auto end_line = [&] { lines.emplace_back(); };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CRLF counts as a single break.
      i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
      end_line();
      continue;
    }
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    // A backslash that ends the text is kept as a plain character.
    if (c != '\\' || i + 1 == text.size()) {
      lines.back() += c;
      ++i;
      continue;
    }
    const char code = text[i + 1];
    const std::string_view rest = text.substr(i);
    // The semicolon is searched for anywhere after the code, not just nearby.
    const std::size_t semicolon = text.find(';', i + 2);
    if (code == 'P' || code == 'X') {
      end_line();
      i += 2;
    } else if (code == '~') {
      lines.back() += "\u00A0";
      i += 2;
    } else if (const long escaped = unicode_escape(rest); escaped >= 0) {
      append_utf8(lines.back(), static_cast<char32_t>(escaped));
      i += 7;
    } else if ((code == 'S' || code == 's') && semicolon != std::string_view::npos) {
      // The stacked text is copied verbatim up to the semicolon, so "\S1/2;" becomes "1/2".
      lines.back() += text.substr(i + 2, semicolon - i - 2);
      i = semicolon + 1;
    } else if (takes_argument(code) && semicolon != std::string_view::npos) {
      // When there is no semicolon, a code like \H falls through to the last branch and is kept
      // literally.
      i = semicolon + 1;
    } else if (is_switch(code)) {
      i += 2;
    } else if (code == '\\' || code == '{' || code == '}') {
      lines.back() += code;
      i += 2;
    } else {
      // No code: the text as written ("C:\temp").
      lines.back() += c;
      lines.back() += code;
      i += 2;
    }
  }
  return lines;
}

std::string drawn_text(std::string_view text, std::string_view separator) {
  const std::vector<std::string> lines = drawn_text_lines(text);
  // lines always holds at least one entry, so front() is valid. For example, "a\Pb" with separator
  // ", " gives "a, b".
  std::string out = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) out.append(separator).append(lines[i]);
  return out;
}

}  // namespace cad
