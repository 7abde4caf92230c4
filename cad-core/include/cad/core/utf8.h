// UTF-8 as the engine's texts carry it: a code point written out, and the
// well-formed sequence at the start of a text read back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cad {

// Appends the UTF-8 form of `code_point` (at most U+10FFFF).
void append_utf8(std::string& out, char32_t code_point);

// The well-formed UTF-8 sequence at the start of `text`: its code point and
// byte length, or length 0 when the text is empty or starts with bytes that
// are not one (stray continuation bytes, overlong forms, surrogates, code
// points past U+10FFFF, a sequence cut short).
struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 0;
};
Utf8Char decode_utf8(std::string_view text);

}  // namespace cad
