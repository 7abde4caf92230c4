// What the LISP tests share: evaluating text in a fresh interpreter (with or
// without a drawing for the bindings) and showing the outcome as the printed
// last value or the error message.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cad/core/document.h"
#include "cad/lisp/lisp_bindings.h"
#include "cad/lisp/lisp_interpreter.h"

namespace cad::lisp::testing {

// With a drawing, the drawing bindings work on it for the evaluation.
inline std::string outcome(std::string_view source, Document* drawing = nullptr) {
  try {
    LispInterpreter interpreter;
    std::optional<LispBindingContext> context;
    if (drawing != nullptr) interpreter.set_bindings(&context.emplace(*drawing, interpreter.heap()));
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

inline void expect_outcomes(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(outcome(c.source), c.expected) << c.source;
}

}  // namespace cad::lisp::testing
