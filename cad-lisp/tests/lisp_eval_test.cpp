/*
 * Checks the evaluator core by the printed outcome of each text: atoms and calls, arithmetic, the
 * rules and error messages of every special form, where SETQ binds, and the recursion limit. Most
 * rows go through expect_outcomes, which evaluates a text and compares the printed value or error
 * message. Two tests drive LispInterpreter directly: they read forms with read_all, evaluate them
 * with eval and catch LispError. One shows that a function value cannot be evaluated, the other
 * that an interpreter still works after a stack overflow.
 */
#include <gtest/gtest.h>

#include "lisp_test_support.h"

using namespace cad::lisp;
using cad::lisp::testing::Case;
using cad::lisp::testing::expect_outcomes;
using cad::lisp::testing::outcome;

namespace {

// Symbols are folded to upper case when read, so FOO finds Foo. A call whose head is an unbound
// symbol reports an undefined variable, a head that evaluates to a non-function is printed in the
// message, and nil among numbers is reported by name. Adding two of the largest 64-bit integers
// prints that largest value again, so integer addition clamps rather than wraps.
TEST(LispEval, EvaluatesAtomsCallsAndArithmetic) {
  expect_outcomes({
      {"42", "42"},
      {"\"s\"", "\"s\""},
      {"(+ 1 2)", "3"},
      {"(+ 1 2.5)", "3.5"},
      {"(+)", "0"},
      {"(- 5)", "-5"},
      {"(- 5.5)", "-5.5"},
      {"(- 10 3 2)", "5"},
      {"(* 2 3)", "6"},
      {"(* 2 1.5)", "3"},
      {"(+ 9223372036854775807 9223372036854775807)", "9223372036854775807"},
      {"(= 1 1.0)", "T"},
      {"(= '(1 \"a\") '(1 \"a\") 5)", "T"},
      {"(< 1 2 3)", "T"},
      {"(< 1 3 2)", "nil"},
      {"(setq Foo 1) FOO", "1"},
      {"x", "Undefined variable: X"},
      {"(foo)", "Undefined variable: FOO"},
      {"(1 2)", "Not a function: 1"},
      {"('(1 2) 3)", "Not a function: (1 2)"},
      {"(+ 1 . 2)", "Evaluation error: bad function call"},
      {"(+ 1 \"a\")", "Type error: expected number, got STR"},
      {"(+ 1 nil)", "Type error: expected number, got nil"},
      {"(+ 1 (= 1 2))", "Type error: expected number, got nil"},
      {"(= 1)", "Wrong number of arguments: expected 2, got 1"},
  });
}

// IF, COND, AND and OR stop at the first deciding form, so an undefined call after it is never
// reached. IF ignores forms past its else branch, and its arity message names 3. Only nil is
// false, so 0 takes the then branch. AND and OR give T rather than the deciding value. A COND
// clause with only a test yields the test's value, REPEAT truncates its count (2.9 runs twice),
// and FOREACH leaves its variable unbound after the loop.
TEST(LispEval, SpecialFormsFollowTheirRules) {
  expect_outcomes({
      {"(quote a)", "A"},
      {"'(1 . 2)", "(1 . 2)"},
      // IF
      {"(if nil 1 2)", "2"},
      {"(if 0 1 2)", "1"},
      {"(if nil 1)", "nil"},
      {"(if t 1 (undefined))", "1"},
      {"(if nil 1 2 (undefined))", "2"},
      {"(if)", "Wrong number of arguments: expected 3, got 0"},
      {"(if t)", "Wrong number of arguments: expected 3, got 1"},
      {"(if t . 1)", "Evaluation error: if: bad syntax"},
      // COND
      {"(cond ((= 1 2) 1) ((= 1 1) 2 (undefined)))", "2"},
      {"(cond (5))", "5"},
      {"(cond (nil 1))", "nil"},
      {"(cond)", "nil"},
      {"(cond 5)", "Evaluation error: cond: bad clause"},
      {"(cond ())", "Evaluation error: cond: bad clause"},
      {"(cond (t 1) . 5)", "Evaluation error: cond: bad syntax"},
      // WHILE
      {"(setq i 0) (while (< i 5) (setq i (+ i 1)))", "5"},
      {"(while nil 1)", "nil"},
      {"(while)", "Evaluation error: while: bad syntax"},
      // SETQ
      {"(setq a 1 b (+ a 1)) (+ a b)", "3"},
      {"(setq a 1 b)", "Evaluation error: setq: requires even number of arguments"},
      {"(setq)", "Evaluation error: setq: bad syntax"},
      {"(setq 1 2)", "Evaluation error: setq: first arg must be symbol"},
      {"(setq t 2)", "Evaluation error: setq: first arg must be symbol"},
      // SET
      {"(set 'a 5) a", "5"},
      {"(set 1 2)", "Evaluation error: set: bad syntax"},
      {"(set 'a)", "Evaluation error: set: bad syntax"},
      // FOREACH
      {"(setq s 0) (foreach v '(1 2 3) (setq s (+ s v))) s", "6"},
      {"(foreach v '(1 2 3) v)", "3"},
      {"(foreach v nil v)", "nil"},
      {"(foreach v '(1) v) v", "Undefined variable: V"},
      {"(foreach 1 '(1) 1)", "Evaluation error: foreach: first arg must be symbol"},
      {"(foreach v)", "Evaluation error: foreach: bad syntax"},
      {"(foreach v '(1 . 2) v)", "Evaluation error: foreach: bad syntax"},
      // REPEAT
      {"(setq n 0) (repeat 4 (setq n (+ n 2)))", "8"},
      {"(setq n 0) (repeat 2.9 (setq n (+ n 1)))", "2"},
      {"(repeat 0 1)", "nil"},
      {"(repeat)", "Evaluation error: repeat: bad syntax"},
      {"(repeat \"a\" 1)", "Evaluation error: repeat: bad syntax"},
      // AND, OR
      {"(and)", "T"},
      {"(or)", "nil"},
      {"(and 1 2)", "T"},
      {"(and 1 nil (undefined))", "nil"},
      {"(or nil 2 (undefined))", "T"},
      {"(or nil nil)", "nil"},
      {"(and 1 . 2)", "Evaluation error: and: bad syntax"},
      {"(or . 2)", "Evaluation error: or: bad syntax"},
      // PROGN
      {"(progn 1 2 3)", "3"},
      {"(progn)", "nil"},
      {"(progn 1 . 2)", "Evaluation error: progn: bad syntax"},
      // LAMBDA
      {"((lambda (x y) (+ x y)) 1 2)", "3"},
      {"((lambda () 7))", "7"},
      {"((lambda (x) x))", "Wrong number of arguments: expected 1, got 0"},
      {"(lambda (x))", "Evaluation error: lambda: requires params and body"},
      {"(lambda 5 1)", "Evaluation error: lambda: bad param list"},
      {"(lambda (x . y) 1)", "Evaluation error: lambda: bad param list"},
      {"(lambda (1) 1)", "Evaluation error: lambda: params must be symbols"},
      {"(lambda (x) . 1)", "Evaluation error: lambda: bad syntax"},
      // DEFUN
      {"(defun f (x) x)", "F"},
      {"(defun f (x) (* x 2)) (f 3)", "6"},
      {"(defun f (x) (* x 2)) (f 3 4)", "Wrong number of arguments: expected 1, got 2"},
      {"(defun f)", "Evaluation error: defun: requires name, params, and body"},
      {"(defun f ())", "Evaluation error: defun: requires name, params, and body"},
      {"(defun 1 () 1)", "Evaluation error: defun: first arg must be symbol"},
      {"(defun f 5 1)", "Evaluation error: defun: bad param list"},
      {"(defun f (1) 1)", "Evaluation error: defun: params must be symbols"},
      {"(defun f () 1 . 2)", "Evaluation error: defun: bad syntax"},
      {"(defun add (n) (lambda (x) (+ x n))) ((add 3) 4)", "7"},
      // MAPCAR, APPLY: elements are passed as they are, never evaluated again
      {"(mapcar (lambda (x) (* x x)) '(1 2 3))", "(1 4 9)"},
      {"(mapcar '- '(1 2))", "(-1 -2)"},
      {"(mapcar - '(1 2))", "(-1 -2)"},
      {"(mapcar (lambda (x) x) '(a (b c)))", "(A (B C))"},
      {"(mapcar '- '(1 2) '(3 4))", "(-1 -2)"},
      {"(mapcar '- nil)", "nil"},
      {"(mapcar '+)", "Evaluation error: mapcar: bad syntax"},
      {"(mapcar '+ 5)", "Evaluation error: mapcar: bad syntax"},
      {"(mapcar 'nope '(1))", "Undefined variable: NOPE"},
      {"(mapcar 5 '(1))", "Not a function: 5"},
      {"(apply '+ '(1 2 3))", "6"},
      {"(apply (lambda (a b) b) '(x (y)))", "(Y)"},
      {"(apply '+ nil)", "0"},
      {"(apply '+)", "Evaluation error: apply: bad syntax"},
      {"(apply '+ 1)", "Evaluation error: apply: bad syntax"},
  });
}

// SETQ updates the nearest existing binding, and a parameter shadows the global: (f 0) gives 5
// while the global x stays 1, summing to 6. With no binding it binds in the current call's
// environment, so the name is gone once the call returns. In the counter row each call adds 1 to
// the captured n, so 10 becomes 11, then 12.
TEST(LispEval, SetqBindsWhereTheRulesSay) {
  expect_outcomes({
      // an enclosing binding is updated
      {"(setq x 1) (defun f () (setq x 2)) (f) x", "2"},
      // a parameter shadows the global
      {"(setq x 1) (defun f (x) (setq x 5) x) (+ (f 0) x)", "6"},
      // an unbound name is bound in the call's own environment
      {"(defun f () (setq y 2) y) (f)", "2"},
      {"(defun f () (setq y 2)) (f) y", "Undefined variable: Y"},
      // a closure keeps and updates its captured environment
      {"(defun counter (n) (lambda () (setq n (+ n 1)))) (setq c (counter 10)) (c) (c)", "12"},
  });
}

// Evaluating the symbol + yields the builtin itself. Passing that value back to eval throws
// instead of returning it, and the message prints the builtin as <builtin:+>.
TEST(LispEval, RefusesToEvaluateFunctionValues) {
  LispInterpreter interpreter;
  const LispValue plus = interpreter.eval(interpreter.heap().symbol("+"));
  try {
    interpreter.eval(plus);
    // Reached only if eval returns normally.
    FAIL() << "a builtin was evaluated";
  } catch (const LispError& e) {
    EXPECT_EQ(e.message(), "Evaluation error: Cannot eval: <builtin:+>");
  }
}

// Non-tail recursion is bounded: 1000 nested calls succeed and 100000 end in a Stack overflow
// result. Calls in tail position run 100000 deep, so they add nothing to the depth. Tail position
// here means the last branch of IF, a COND clause, or a PROGN inside one.
TEST(LispEval, LimitsDepthButNotTailCalls) {
  const char* count_down = "(defun down (n) (if (= n 0) 0 (+ 1 (down (- n 1))))) ";
  EXPECT_EQ(outcome(std::string(count_down) + "(down 1000)"), "1000");
  EXPECT_EQ(outcome(std::string(count_down) + "(down 100000)"), "Stack overflow");
  expect_outcomes({
      {"(defun loop (n) (if (= n 0) 'done (loop (- n 1)))) (loop 100000)", "DONE"},
      {"(defun g (n) (cond ((= n 0) 'ok) (t (progn (g (- n 1)))))) (g 100000)", "OK"},
      {"(defun h (n a) (if (< n 1) a (h (- n 1) (+ a 1)))) (h 100000 0)", "100000"},
  });
  // The interpreter is usable after the overflow.
  LispInterpreter interpreter;
  // Defines down in this interpreter; read_all returns every top-level form and each is evaluated
  // in turn.
  for (const LispValue e : interpreter.read_all(std::string(count_down))) interpreter.eval(e);
  // 20000 nested calls exceed the limit, and because eval is called directly rather than through
  // outcome, the overflow arrives as a thrown LispError.
  EXPECT_THROW(interpreter.eval(interpreter.read_all("(down 20000)")[0]), LispError);
  // The same interpreter then evaluates a shallow call normally, so the overflow left no depth
  // behind.
  EXPECT_EQ(print_value(interpreter.eval(interpreter.read_all("(down 50)")[0])), "50");
}

}  // namespace
