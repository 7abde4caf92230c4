// How the shape-editing commands read typed keywords: trimmed and in upper
// case, and an option chosen from the prompt's list ("添加(A)") as the key in
// its brackets.
#pragma once

#include <string>
#include <string_view>

#include "cad/core/number_text.h"

namespace cad::modify {

inline std::string typed_keyword(std::string_view text) {
  std::string word = to_upper_ascii(trim(text));
  const std::size_t open = word.rfind('(');
  if (open != std::string::npos && open > 0 && word.size() > open + 2 && word.back() == ')')
    return word.substr(open + 1, word.size() - open - 2);
  return word;
}

}  // namespace cad::modify
