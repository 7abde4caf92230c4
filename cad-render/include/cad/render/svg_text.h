// A text entity's content as SVG character data: its "%%" codes replaced,
// the characters XML 1.0 cannot carry left out, and "&", "<", ">" escaped.
#pragma once

#include <string>
#include <string_view>

namespace cad::render {

// Appends the plotted form of `text` to `out`. Codes are matched left to
// right on "%%" and a third character: "%%%" → "%", "%%c" → "⌀", "%%d" →
// "°", "%%p" → "±", "%%o" and "%%u" switch an overline and an underline
// (the characters they cover in a <tspan> with that text-decoration),
// "%%" and three digits of a
// value from 1 to 255 → that code point; any other "%" stays. Control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF
// and bytes that do not form UTF-8 (surrogates included) are dropped,
// whether the text held them or a code made them.
void append_svg_text(std::string& out, std::string_view text);

}  // namespace cad::render
