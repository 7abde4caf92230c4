// What the LISP tests share: evaluating text in a fresh interpreter and
// showing the outcome as the printed last value or the error message.
#pragma once

#include <string>
#include <string_view>

#include "cad/lisp/lisp_interpreter.h"

namespace cad::lisp::testing {

inline std::string outcome(std::string_view source) {
  try {
    LispInterpreter interpreter;
    LispValue last;
    for (const LispValue expression : interpreter.read_all(source)) last = interpreter.eval(expression);
    return print_value(last);
  } catch (const LispError& e) {
    return e.message();
  }
}

struct Case {
  const char* source;
  const char* expected;
};

}  // namespace cad::lisp::testing
