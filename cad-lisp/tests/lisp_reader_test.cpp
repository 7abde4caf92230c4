/*
 * Checks that LispReader turns source text into values and refuses malformed text with the right
 * parse error. The helper read_text reads every expression into a fresh heap and joins their
 * printed forms with " | ", or returns the error message, so one string compares both outcomes.
 * The nesting test ties the reader's depth bound to LispInterpreter::kMaxDepth.
 */
#include "cad/lisp/lisp_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "lisp_test_support.h"

using namespace cad::lisp;
using cad::lisp::testing::Case;

namespace {

// Every expression of the text, printed and joined by " | ", or the error.
std::string read_text(std::string_view source) {
  try {
    LispHeap heap(lisp_builtins());
    std::string out;
    for (const LispValue v : LispReader(heap, source).read_all()) {
      if (!out.empty()) out += " | ";
      out += print_value(v);
    }
    return out;
  } catch (const LispError& e) {
    return e.message();
  }
}

// A token starting with a dot, such as .5 or .b, stays a symbol, printed as written rather than as
// 0.5. So do 1e and 12abc, which are not numbers. Ideographic and no-break spaces separate tokens
// like ASCII whitespace, and an unknown escape such as backslash-q keeps its backslash.
TEST(LispReader, ReadsTheForms) {
  const Case cases[] = {
      {"(1 . 2)", "(1 . 2)"},
      {"(1 \"a\" b)", "(1 \"a\" B)"},
      {"(a b . c)", "(A B . C)"},
      {"(a .b)", "(A .B)"},
      {"()", "nil"},
      {"nil t Nil T", "nil | T | nil | T"},
      {"'x", "(QUOTE X)"},
      {"'(1 . 2)", "(QUOTE (1 . 2))"},
      {"abc 中文 -x .5 1+ 1- + -", "ABC | 中文 | -X | .5 | 1+ | 1- | + | -"},
      {"12 -3.5 +5 1e3 1. 2.5E-1", "12 | -3.5 | 5 | 1000 | 1 | 0.25"},
      {"1e 1.5.2 12abc", "1E | 1.5.2 | 12ABC"},
      {"(1\xe3\x80\x80 2\xc2\xa0"
       "3\t\r\n\v\f4)",
       "(1 2 3 4)"},
      {"a ; a comment (with a paren\n b", "A | B"},
      {"(+ 1 2);c", "(+ 1 2)"},
      {"\"a;b\"", "\"a;b\""},
      {"\"(\" x", "\"(\" | X"},
      {"\"a\\nb\\tc\\\\d\\\"e\\qf\\rg\"", "\"a\nb\tc\\d\"e\\qf\rg\""},
      {"", ""},
      {"  ; only a comment", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.source), c.expected) << c.source;
}

TEST(LispReader, RefusesBrokenText) {
  const Case cases[] = {
      {"(1 2", "Parse error: Unclosed list"},
      {"(a . b c)", "Parse error: Expected ')' after dotted pair"},
      {"(a . )", "Parse error: Expected ')' after dotted pair"},
      {"(a . b", "Parse error: Unclosed list"},
      {"'", "Parse error: Unexpected end of input"},
      {"(quote ')", "Parse error: Unexpected ')'"},
      {")", "Parse error: Unexpected ')'"},
      {"\"abc", "Parse error: Unclosed string"},
      {"\"abc\\", "Parse error: Unclosed escape"},
      {"99999999999999999999", "Parse error: Invalid integer: 99999999999999999999"},
      {"-9223372036854775809", "Parse error: Invalid integer: -9223372036854775809"},
      {"1e999", "Parse error: Invalid float: 1e999"},
      {"(1 2) (3", "Parse error: Unclosed list"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.source), c.expected) << c.source;
  // The two ends of the signed 64-bit range are read; one past either end fails as an invalid
  // integer.
  EXPECT_EQ(read_text("9223372036854775807 -9223372036854775808"), "9223372036854775807 | -9223372036854775808");
}

// Exactly kMaxDepth parens or quotes are read, and one more gives Stack overflow. A long run of
// opening parens with no close also reports Stack overflow rather than Unclosed list, because the
// depth bound is hit before the end of input.
TEST(LispReader, RefusesNestingDeeperThanEvaluationCanGo) {
  const int limit = LispInterpreter::kMaxDepth;
  const std::string deepest = std::string(limit, '(') + std::string(limit, ')');
  EXPECT_EQ(read_text(deepest).substr(0, 4), "((((");
  EXPECT_EQ(read_text(std::string(limit, '\'') + "x").substr(0, 7), "(QUOTE ");
  EXPECT_EQ(read_text(std::string(limit + 1, '(') + std::string(limit + 1, ')')), "Stack overflow");
  EXPECT_EQ(read_text(std::string(100'000, '(')), "Stack overflow");
  EXPECT_EQ(read_text(std::string(100'000, '\'') + "x"), "Stack overflow");
}

}  // namespace
