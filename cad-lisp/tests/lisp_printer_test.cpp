/*
 * Checks how values print, how their types are named in type errors, how each error kind words its
 * message, and how structural equality behaves. The first test goes through outcome, which reads
 * and evaluates text in a fresh interpreter and prints the last value. The others build values
 * directly on a LispHeap made from lisp_builtins and call print_value, type_name, lisp_equal and
 * the LispError factories themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "cad/lisp/lisp_builtins.h"
#include "lisp_test_support.h"

using namespace cad::lisp;
using cad::lisp::testing::Case;
using cad::lisp::testing::outcome;

namespace {

// Symbols print upper-cased while nil stays lower-case, and a real with no fraction prints as an
// integer. Large or tiny reals print in full decimal with no exponent, so 1e20 becomes twenty-one
// digits. Inner quotes of a string come back unescaped, and a lambda shows only its parameters
// followed by "...".
TEST(LispPrinter, PrintsEveryKind) {
  const Case cases[] = {
      {"'(1 . 2)", "(1 . 2)"},
      {"'(1 \"a\" b)", "(1 \"a\" B)"},
      {"'(1 (2 3) . 4)", "(1 (2 3) . 4)"},
      {"'((nil))", "((nil))"},
      {"nil", "nil"},
      {"t", "T"},
      {"(= 1 2)", "nil"},
      {"2.0", "2"},
      {"-0.5", "-0.5"},
      {"0.1", "0.1"},
      {"1e20", "100000000000000000000"},
      {"1e-7", "0.0000001"},
      {"\"say \\\"hi\\\"\"", "\"say \"hi\"\""},
      {"(lambda (x y) x)", "(lambda (X Y) ...)"},
      {"(lambda () 1)", "(lambda () ...)"},
      {"+", "<builtin:+>"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.source), c.expected) << c.source;
}

TEST(LispPrinter, NamesTypes) {
  LispHeap heap(lisp_builtins());
  struct TypeCase {
    LispValue value;
    const char* type;
    const char* in_errors;
  };
  const LispBuiltin* plus = lisp_builtins().find("+");
  // Type names and error wording differ only for false and the empty value: both are named NIL,
  // yet a type error prints them as nil. A lambda, even one with a null environment, and a builtin
  // share the name SUBR.
  const TypeCase cases[] = {
      {LispValue::integer(1), "INT", "INT"},
      {LispValue::real(1.5), "REAL", "REAL"},
      {heap.string("a"), "STR", "STR"},
      {heap.symbol("A"), "SYM", "SYM"},
      {LispValue::boolean(true), "T", "T"},
      {LispValue::boolean(false), "NIL", "nil"},
      {heap.cons(LispValue::integer(1), LispValue()), "LIST", "LIST"},
      {LispValue(), "NIL", "nil"},
      {heap.lambda({}, LispValue(), nullptr), "SUBR", "SUBR"},
      {LispValue::builtin(plus), "SUBR", "SUBR"},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(type_name(c.value), c.type);
    EXPECT_EQ(LispError::type("number", c.value).message(),
              std::string("Type error: expected number, got ") + c.in_errors);
  }
}

TEST(LispPrinter, GivesEveryErrorItsMessage) {
  LispHeap heap(lisp_builtins());
  const std::pair<LispError, const char*> cases[] = {
      {LispError::parse("Unclosed list"), "Parse error: Unclosed list"},
      {LispError::type("string", LispValue::integer(3)), "Type error: expected string, got INT"},
      {LispError::undefined_variable("X"), "Undefined variable: X"},
      {LispError::undefined_function("F"), "Undefined function: F"},
      {LispError::wrong_args(1, 2), "Wrong number of arguments: expected 1, got 2"},
      {LispError::not_a_function(heap.cons(LispValue::integer(1), LispValue())), "Not a function: (1)"},
      {LispError::eval("setq: bad syntax"), "Evaluation error: setq: bad syntax"},
      {LispError::stack_overflow(), "Stack overflow"},
      {LispError::division_by_zero(), "Division by zero"},
      {LispError::index_out_of_bounds("5"), "Index out of bounds: 5"},
      {LispError::io("closed"), "IO error: closed"},
  };
  for (const auto& [error, message] : cases) EXPECT_EQ(error.message(), message);
}

// Values a run builds can be nested or long far beyond any native stack;
// printing and comparing them must not recurse per level.
TEST(LispPrinter, PrintsAndComparesDeepAndLongValues) {
  LispHeap heap(lisp_builtins());
  const int n = 1'000'000;
  LispValue deep, deep_twin, long_list;
  for (int i = 0; i < n; ++i) {
    deep = heap.cons(deep, LispValue());
    deep_twin = heap.cons(deep_twin, LispValue());
    long_list = heap.cons(LispValue::integer(i % 10), long_list);
  }
  // Each cons wraps the previous value, so after n rounds the text is n opening parens, nil and n
  // closing parens: 2n + 3 characters, with ((nil)) starting at offset n - 2. The long list holds
  // n one-digit numbers and n - 1 spaces inside two parens, giving 2n + 1.
  const std::string printed = print_value(deep);
  EXPECT_EQ(printed.size(), static_cast<std::size_t>(2 * n + 3));
  EXPECT_EQ(printed.substr(n - 2, 7), "((nil))");
  EXPECT_EQ(print_value(long_list).size(), static_cast<std::size_t>(2 * n + 1));
  EXPECT_TRUE(lisp_equal(deep, deep_twin));
  EXPECT_FALSE(lisp_equal(deep, long_list));
  EXPECT_TRUE(lisp_equal(long_list, long_list));
}

// Equality compares by value across number kinds and across separately made strings. Yet (A nil)
// differs from (A), false differs from the empty value, and a builtin is not equal even to itself.
TEST(LispPrinter, ComparesStructurally) {
  LispHeap heap(lisp_builtins());
  const auto list = [&](LispValue a, LispValue b) { return heap.cons(a, heap.cons(b, LispValue())); };
  EXPECT_TRUE(lisp_equal(LispValue::integer(1), LispValue::real(1.0)));
  EXPECT_TRUE(lisp_equal(heap.string("a"), heap.string("a")));
  EXPECT_TRUE(lisp_equal(list(heap.symbol("A"), LispValue()), list(heap.symbol("A"), LispValue())));
  EXPECT_FALSE(lisp_equal(list(heap.symbol("A"), LispValue()), heap.cons(heap.symbol("A"), LispValue())));
  EXPECT_FALSE(lisp_equal(LispValue::boolean(false), LispValue()));
  const LispValue fn = LispValue::builtin(lisp_builtins().find("+"));
  EXPECT_FALSE(lisp_equal(fn, fn));
}

}  // namespace
