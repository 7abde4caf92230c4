// What a text draws: its multiline-text codes turned into the characters
// they stand for, the formatting codes hidden and their text kept. The one
// reading of these codes in the engine (its plot and LIST); the page has its
// own for its renderers. The stored text keeps its codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cad {

// The lines `text` draws. A line break, "\P" or "\X" (the dimension text's
// break below the line) ends a line; "\~" is a no-break space; "\\", "\{"
// and "\}" are those characters; a stack "\Sa/b;" draws a, its separator
// ("/", "^" or "#") and b; "\U+XXXX" is that character; the braces of a group
// and the codes "\A \C \c \F \f \H \h \Q \q \T \t \W \w \p" with their
// arguments up to ";" and the switches "\L \l \O \o \K \k" draw nothing; any
// other backslash stays with the character after it, as written. At least
// one line results.
std::vector<std::string> drawn_text_lines(std::string_view text);

// The same lines joined by `separator`.
std::string drawn_text(std::string_view text, std::string_view separator = " ");

}  // namespace cad
