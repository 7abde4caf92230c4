// The reader: LISP text to values. Whitespace includes the Unicode spaces,
// ";" starts a comment to the end of the line, atoms are upper-cased, and a
// token is a number only when all of it reads as one ("12", "-3.5", "1e3";
// "1+", ".5" and "-x" are symbols). Numbers go through the engine's strict
// number reader, so an overflowing literal is an error, never an infinity.
// Nesting deeper than the evaluator's depth limit is refused the same way,
// with "Stack overflow", before anything is evaluated.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

class LispReader {
 public:
  LispReader(LispHeap& heap, std::string_view text) : heap_(heap), text_(text) {}

  // The next expression; nothing at the end of the text. Throws LispError.
  std::optional<LispValue> next();
  // Every expression of the text, all read before any is used.
  std::vector<LispValue> read_all();

 private:
  void skip_blanks();
  LispValue read();
  LispValue read_string();
  LispValue read_atom();

  LispHeap& heap_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

// What a token means when it is a number: nothing when it is not one.
// Throws the parse error of a number literal that does not convert
// ("Invalid integer: 99999999999999999999", "Invalid float: 1e999").
std::optional<LispValue> read_number_token(std::string_view token);

// The bytes that end an atom: whitespace, parentheses, a double quote or ";".
bool ends_atom(std::string_view rest);

}  // namespace cad::lisp
