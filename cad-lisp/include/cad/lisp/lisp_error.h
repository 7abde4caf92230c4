// The failures of reading and evaluating LISP text. Each carries the message
// that a run's error answer shows; inside the interpreter they travel as
// exceptions so the evaluator's ordinary path stays a plain loop, and the
// run turns the first one into its answer.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "cad/lisp/lisp_value.h"

namespace cad::lisp {

enum class LispErrorKind : std::uint8_t {
  Parse,
  Type,
  UndefinedVariable,
  UndefinedFunction,
  WrongArgs,
  NotAFunction,
  Eval,
  StackOverflow,
  DivisionByZero,
  IndexOutOfBounds,
  Io,
};

class LispError : public std::exception {
 public:
  LispErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // "Parse error: {}"
  static LispError parse(std::string_view detail);
  // "Type error: expected {}, got {}" with the type name of the value found.
  static LispError type(std::string_view expected, LispValue got);
  // The same with the found kind given as text.
  static LispError type(std::string_view expected, std::string_view got);
  static LispError undefined_variable(std::string_view name);
  static LispError undefined_function(std::string_view name);
  // "Wrong number of arguments: expected {}, got {}"
  static LispError wrong_args(std::int64_t expected, std::int64_t got);
  // "Not a function: {}" with the printed value, its printing charged to
  // `meter` when there is one.
  static LispError not_a_function(LispValue value, LispWalkMeter* meter = nullptr);
  // "Evaluation error: {}"
  static LispError eval(std::string_view detail);
  static LispError stack_overflow();
  static LispError division_by_zero();
  static LispError index_out_of_bounds(std::string_view detail);
  static LispError io(std::string_view detail);

 private:
  LispError(LispErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  LispErrorKind kind_;
  std::string message_;
};

}  // namespace cad::lisp
