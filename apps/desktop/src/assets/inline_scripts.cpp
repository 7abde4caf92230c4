/*
 * Collects the bodies of inline script elements from HTML text by a lexical scan. It searches for
 * "<script" without regard to case, then walks to the tag's '>' while skipping quoted values. It
 * checks the tag's attributes for src and then searches for the next "</script". The body between
 * the two tags is copied byte for byte.
 */
#include "assets/inline_scripts.h"

#include <algorithm>
#include <cctype>

namespace vantrel::assets {
namespace {

// Converting to unsigned char first keeps bytes above 0x7f from reaching tolower as negative
// values.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::size_t find_ci(std::string_view text, std::string_view needle, std::size_t from) {
  // Clamping from to the text size lets a caller pass an offset past the end, which then finds
  // nothing.
  auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                        needle.begin(), needle.end(), [](char a, char b) { return lower(a) == lower(b); });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// Every character except whitespace, '=', '>' and '/' continues an attribute name, so names are
// split only at those characters.
bool is_name_char(char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != '=' && c != '>' && c != '/'; }

// True when the attributes of a start tag (the text between "<script" and ">")
// name a src attribute; quoted values are skipped so a value mentioning "src"
// does not count.
bool has_src_attribute(std::string_view attributes) {
  // Each pass reads one attribute: its name, then an optional '=' and a quoted or unquoted value
  // that is skipped.
  std::size_t i = 0;
  while (i < attributes.size()) {
    char c = attributes[i];
    if (!is_name_char(c)) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < attributes.size() && is_name_char(attributes[i])) ++i;
    std::string name;
    for (char n : attributes.substr(start, i - start)) name += lower(n);
    // Names are compared in lowercase, so "SRC" or "Src" also count.
    if (name == "src") return true;
    while (i < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
    if (i < attributes.size() && attributes[i] == '=') {
      ++i;
      while (i < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
      if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
        char quote = attributes[i];
        auto end = attributes.find(quote, i + 1);
        // An unclosed quote consumes the rest of the attributes.
        i = end == std::string_view::npos ? attributes.size() : end + 1;
      } else {
        while (i < attributes.size() && !std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
      }
    }
  }
  return false;
}

// The end of a start tag: the first ">" outside a quoted attribute value.
std::size_t find_tag_end(std::string_view html, std::size_t from) {
  // quote holds the opening quote character, or 0 outside a value, so the '>' in a value such as
  // "a>b" is passed over.
  char quote = 0;
  for (std::size_t i = from; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> scripts;
  std::size_t pos = 0;
  while ((pos = find_ci(html, "<script", pos)) != std::string_view::npos) {
    // 7 is the length of "<script".
    std::size_t after_name = pos + 7;
    // "<scripts>" or "<script-x>" is another element.
    if (after_name < html.size() && is_name_char(html[after_name])) {
      pos = after_name;
      continue;
    }
    std::size_t tag_end = find_tag_end(html, after_name);
    // A start tag or closing tag that is never finished ends the scan, and the scripts found so
    // far are kept.
    if (tag_end == std::string_view::npos) break;
    std::size_t close = find_ci(html, "</script", tag_end + 1);
    if (close == std::string_view::npos) break;
    if (!has_src_attribute(html.substr(after_name, tag_end - after_name))) {
      // Example: for "<script>x()</script>", tag_end is 7 and close is 11, which gives the body
      // "x()".
      scripts.emplace_back(html.substr(tag_end + 1, close - tag_end - 1));
    }
    // 8 is the length of "</script"; the closing '>' is left for the next search to pass over.
    pos = close + 8;
  }
  return scripts;
}

}  // namespace vantrel::assets
