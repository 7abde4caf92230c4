/*
 * Builds each LispError as a kind plus a message with a fixed prefix for that kind, followed by
 * the detail; stack overflow and division by zero have fixed messages. For example, wrong_args(2,
 * 3) gives "Wrong number of arguments: expected 2, got 3".
 */
#include "cad/lisp/lisp_error.h"

#include <fmt/format.h>

namespace cad::lisp {

LispError LispError::parse(std::string_view detail) {
  return {LispErrorKind::Parse, fmt::format("Parse error: {}", detail)};
}

// Names the offending value's type with type_error_name, then formats as the string overload does.
LispError LispError::type(std::string_view expected, LispValue got) { return type(expected, type_error_name(got)); }

LispError LispError::type(std::string_view expected, std::string_view got) {
  return {LispErrorKind::Type, fmt::format("Type error: expected {}, got {}", expected, got)};
}

LispError LispError::undefined_variable(std::string_view name) {
  return {LispErrorKind::UndefinedVariable, fmt::format("Undefined variable: {}", name)};
}

LispError LispError::undefined_function(std::string_view name) {
  return {LispErrorKind::UndefinedFunction, fmt::format("Undefined function: {}", name)};
}

LispError LispError::wrong_args(std::int64_t expected, std::int64_t got) {
  return {LispErrorKind::WrongArgs, fmt::format("Wrong number of arguments: expected {}, got {}", expected, got)};
}

// The meter is passed on to print_value; the interpreter passes itself here.
LispError LispError::not_a_function(LispValue value, LispWalkMeter* meter) {
  return {LispErrorKind::NotAFunction, "Not a function: " + print_value(value, meter)};
}

LispError LispError::eval(std::string_view detail) {
  return {LispErrorKind::Eval, fmt::format("Evaluation error: {}", detail)};
}

LispError LispError::stack_overflow() { return {LispErrorKind::StackOverflow, "Stack overflow"}; }

LispError LispError::division_by_zero() { return {LispErrorKind::DivisionByZero, "Division by zero"}; }

LispError LispError::index_out_of_bounds(std::string_view detail) {
  return {LispErrorKind::IndexOutOfBounds, fmt::format("Index out of bounds: {}", detail)};
}

LispError LispError::io(std::string_view detail) { return {LispErrorKind::Io, fmt::format("IO error: {}", detail)}; }

}  // namespace cad::lisp
