// The arithmetic, comparison and math primitives, and BOOLE. When every
// argument is an Int, + - * / work in 64-bit integers (exact above 2^53,
// held to the 64-bit range instead of wrapping); any Float argument makes
// the whole computation floating point.
#include <cmath>
#include <cstdint>

#include "lisp_integer.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// Every argument goes through expect_number before the && so the loop never short-circuits: a
// non-number anywhere throws its type error even after a Float has already made the answer false.
// No arguments counts as all Ints.
bool all_ints(LispArgs args) {
  bool ints = true;
  for (std::size_t i = 0; i < args.size(); ++i) ints = expect_number(args[i]).kind() == LispKind::Int && ints;
  return ints;
}

template <class IntOp, class FloatOp>
LispValue fold(LispArgs args, std::int64_t empty, IntOp int_op, FloatOp float_op) {
  if (all_ints(args)) {
    std::int64_t acc = args.empty() ? empty : args[0].as_int();
    for (std::size_t i = 1; i < args.size(); ++i) acc = int_op(acc, args[i].as_int());
    return LispValue::integer(acc);
  }
  double acc = args[0].as_number();
  for (std::size_t i = 1; i < args.size(); ++i) acc = float_op(acc, args[i].as_number());
  return LispValue::real(acc);
}

// (+) answers 0 and (+ 5) answers 5.
LispValue add(LispInterpreter&, LispArgs args) {
  return fold(args, 0, held_add, [](double a, double b) { return a + b; });
}

LispValue multiply(LispInterpreter&, LispArgs args) {
  return fold(args, 1, held_mul, [](double a, double b) { return a * b; });
}

// A single argument is negated rather than folded: (- 4) is -4. With two or more, (- 10 3 2) is 10
// - 3 - 2 = 5.
LispValue subtract(LispInterpreter&, LispArgs args) {
  if (args.size() == 1) {
    const LispValue v = expect_number(args[0]);
    return v.kind() == LispKind::Int ? LispValue::integer(held_neg(v.as_int())) : LispValue::real(-v.as_float());
  }
  return fold(args, 0, held_sub, [](double a, double b) { return a - b; });
}

// Every divisor is checked for zero before any division, so a Float 0.0 raises the same error as
// an Int 0 and / never yields an infinity. Only the first argument may be 0: (/ 0 5) passes, while
// (/ 5 0) throws. The zero check for a divisor comes before that divisor's type check.
LispValue divide(LispInterpreter&, LispArgs args) {
  expect_at_least(args, 1);
  for (std::size_t i = 0; i < args.size(); ++i)
    if (expect_number(args[i]).as_number() == 0 && i > 0) throw LispError::division_by_zero();
  return fold(args, 0, held_div, [](double a, double b) { return a / b; });
}

LispValue not_equal(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  return truth(!lisp_equal(args[0], args[1], &in));
}

// -1, 0 or 1; Ints compare exactly.
int compare(LispValue a, LispValue b) {
  if (a.kind() == LispKind::Int && b.kind() == LispKind::Int)
    return (a.as_int() > b.as_int()) - (a.as_int() < b.as_int());
  const double x = a.as_number(), y = b.as_number();
  return (x > y) - (x < y);
}

template <bool (*Holds)(int)>
LispValue ordered(LispInterpreter&, LispArgs args) {
  for (std::size_t i = 0; i < args.size(); ++i) expect_number(args[i]);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const LispValue a = args[i - 1], b = args[i];
    // NaN is ordered with nothing.
    if (std::isnan(a.as_number()) || std::isnan(b.as_number()) || !Holds(compare(a, b))) return truth(false);
  }
  return truth(true);
}

bool is_less(int c) { return c < 0; }
bool is_greater(int c) { return c > 0; }
bool is_less_equal(int c) { return c <= 0; }
bool is_greater_equal(int c) { return c >= 0; }

LispValue one_number(LispArgs args) {
  expect_count(args, 1);
  return expect_number(args[0]);
}

// An Int stays an Int via held_add; a Float has 1.0 added.
LispValue plus_one(LispInterpreter&, LispArgs args) {
  const LispValue v = one_number(args);
  return v.kind() == LispKind::Int ? LispValue::integer(held_add(v.as_int(), 1)) : LispValue::real(v.as_float() + 1);
}

LispValue minus_one(LispInterpreter&, LispArgs args) {
  const LispValue v = one_number(args);
  return v.kind() == LispKind::Int ? LispValue::integer(held_sub(v.as_int(), 1)) : LispValue::real(v.as_float() - 1);
}

LispValue absolute(LispInterpreter&, LispArgs args) {
  const LispValue v = one_number(args);
  return v.kind() == LispKind::Int ? LispValue::integer(held_abs(v.as_int()))
                                   : LispValue::real(std::fabs(v.as_float()));
}

template <int Sign>
LispValue extreme(LispInterpreter&, LispArgs args) {
  expect_at_least(args, 1);
  LispValue best = expect_number(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i)
    if (compare(expect_number(args[i]), best) == Sign) best = args[i];
  return best;
}

LispValue fix(LispInterpreter&, LispArgs args) {
  const LispValue v = one_number(args);
  return v.kind() == LispKind::Int ? v : LispValue::integer(held_trunc(v.as_float()));
}

LispValue to_float(LispInterpreter&, LispArgs args) { return LispValue::real(one_number(args).as_number()); }

template <double (*Fn)(double)>
LispValue unary_math(LispInterpreter&, LispArgs args) {
  return LispValue::real(Fn(one_number(args).as_number()));
}

// With two arguments, atan2 takes the quadrant from both signs: (atan 1 -1) is about 2.356, not
// -0.785.
LispValue arc_tangent(LispInterpreter&, LispArgs args) {
  expect_between(args, 1, 2);
  const double y = expect_number(args[0]).as_number();
  if (args.size() == 1) return LispValue::real(std::atan(y));
  return LispValue::real(std::atan2(y, expect_number(args[1]).as_number()));
}

LispValue square_root(LispInterpreter&, LispArgs args) {
  const double v = one_number(args).as_number();
  if (v < 0) throw LispError::eval("sqrt: negative argument");
  return LispValue::real(std::sqrt(v));
}

LispValue logarithm(LispInterpreter&, LispArgs args) {
  const double v = one_number(args).as_number();
  // Written as !(v > 0) so that NaN is rejected along with zero and negatives.
  if (!(v > 0)) throw LispError::eval("log: non-positive argument");
  return LispValue::real(std::log(v));
}

LispValue power(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  const LispValue base = expect_number(args[0]), exponent = expect_number(args[1]);
  // Only an Int base with a non-negative Int exponent stays an integer. (expt 2 -1) goes through
  // std::pow and answers 0.5.
  if (base.kind() == LispKind::Int && exponent.kind() == LispKind::Int && exponent.as_int() >= 0)
    return LispValue::integer(held_pow(base.as_int(), exponent.as_int()));
  return LispValue::real(std::pow(base.as_number(), exponent.as_number()));
}

LispValue remainder(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  const LispValue a = expect_number(args[0]), b = expect_number(args[1]);
  // The zero test uses the numeric value, so a divisor of 0.0 is refused as well. Two Ints use
  // int_rem; any other pair uses fmod.
  if (b.as_number() == 0) throw LispError::division_by_zero();
  if (a.kind() == LispKind::Int && b.kind() == LispKind::Int)
    return LispValue::integer(int_rem(a.as_int(), b.as_int()));
  return LispValue::real(std::fmod(a.as_number(), b.as_number()));
}

// `a` is the running accumulator and `b` the next argument. Code 1 is AND, 7 is OR and 9 is XOR,
// and codes 3 and 5 invert a single operand.
std::int64_t boole_step(std::int64_t code, std::int64_t a, std::int64_t b) {
  switch (code) {
    case 0:
      return 0;
    case 1:
      return a & b;
    case 2:
      return b & ~a;
    case 3:
      return ~a;
    case 4:
      return ~(a & b);
    case 5:
      return ~b;
    case 6:
      return a & ~b;
    case 7:
      return a | b;
    case 8:
      return ~(a | b);
    case 9:
      return a ^ b;
    case 10:
      return ~b;
    case 11:
    case 12:
    case 13:
    case 14:
      return a | b;
    case 15:
      return -1;
    default:
      return code;
  }
}

// The code comes first and the rest fold left to right. (boole 1 12 10) is 12 & 10 = 8, and (boole
// 6 12 10) is 12 & ~10 = 4.
LispValue boole(LispInterpreter&, LispArgs args) {
  expect_at_least(args, 3);
  const std::int64_t code = expect_integer(args[0], "integer function code");
  std::int64_t acc = expect_integer(args[1]);
  for (std::size_t i = 2; i < args.size(); ++i) acc = boole_step(code, acc, expect_integer(args[i]));
  return LispValue::integer(acc);
}

// These wrappers give unary_math a plain double(double) function to take as a template argument,
// because std::sin and std::cos are overloaded.
double sine(double v) { return std::sin(v); }
double cosine(double v) { return std::cos(v); }

constexpr LispBuiltin kArithmetic[] = {
    {"+", add},
    {"-", subtract},
    {"*", multiply},
    {"/", divide},
    {"=", equal_first_two},
    {"/=", not_equal},
    {"<", ordered<is_less>},
    {">", ordered<is_greater>},
    {"<=", ordered<is_less_equal>},
    {">=", ordered<is_greater_equal>},
    {"1+", plus_one},
    {"1-", minus_one},
    {"ABS", absolute},
    {"MIN", extreme<-1>},
    {"MAX", extreme<1>},
    {"FIX", fix},
    {"FLOAT", to_float},
    {"SIN", unary_math<sine>},
    {"COS", unary_math<cosine>},
    {"ATAN", arc_tangent},
    {"SQRT", square_root},
    {"EXPT", power},
    {"LOG", logarithm},
    {"REM", remainder},
    {"BOOLE", boole},
};

}  // namespace

// Only the first two arguments are compared, through structural equality, so (= 2 2.0) is true.
// The walk is charged to the interpreter's step budget.
LispValue equal_first_two(LispInterpreter& in, LispArgs args) {
  expect_at_least(args, 2);
  return truth(lisp_equal(args[0], args[1], &in));
}

std::span<const LispBuiltin> arithmetic_primitives() { return kArithmetic; }

}  // namespace cad::lisp
