// The arithmetic and comparison primitives. Sums, differences and products
// are computed in floating point; when every argument is an Int the result
// is one again, truncated toward zero and held to the 64-bit range.
#include <cmath>
#include <cstdint>
#include <limits>

#include "cad/lisp/lisp_builtins.h"
#include "cad/lisp/lisp_error.h"

namespace cad::lisp {
namespace {

LispValue to_int_result(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(value)) return LispValue::integer(0);
  if (value >= kLimit) return LispValue::integer(std::numeric_limits<std::int64_t>::max());
  if (value < -kLimit) return LispValue::integer(std::numeric_limits<std::int64_t>::min());
  return LispValue::integer(static_cast<std::int64_t>(value));
}

template <class Op>
LispValue fold(LispArgs args, double start, Op op) {
  bool all_int = true;
  double acc = start;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const LispValue v = expect_number(args[i]);
    all_int = all_int && v.kind() == LispKind::Int;
    acc = i == 0 ? v.as_number() : op(acc, v.as_number());
  }
  return all_int ? to_int_result(acc) : LispValue::real(acc);
}

LispValue add(LispInterpreter&, LispArgs args) {
  return fold(args, 0.0, [](double a, double b) { return a + b; });
}

LispValue multiply(LispInterpreter&, LispArgs args) {
  return fold(args, 1.0, [](double a, double b) { return a * b; });
}

LispValue subtract(LispInterpreter&, LispArgs args) {
  if (args.size() == 1) {
    const LispValue v = expect_number(args[0]);
    if (v.kind() == LispKind::Float) return LispValue::real(-v.as_float());
    if (v.as_int() == std::numeric_limits<std::int64_t>::min())
      return LispValue::integer(std::numeric_limits<std::int64_t>::max());
    return LispValue::integer(-v.as_int());
  }
  return fold(args, 0.0, [](double a, double b) { return a - b; });
}

LispValue equal(LispInterpreter&, LispArgs args) {
  expect_at_least(args, 2);
  return LispValue::boolean(lisp_equal(args[0], args[1]));
}

LispValue less(LispInterpreter&, LispArgs args) {
  for (std::size_t i = 0; i < args.size(); ++i) expect_number(args[i]);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const LispValue a = args[i - 1], b = args[i];
    const bool ordered = a.kind() == LispKind::Int && b.kind() == LispKind::Int ? a.as_int() < b.as_int()
                                                                                : a.as_number() < b.as_number();
    if (!ordered) return LispValue::boolean(false);
  }
  return LispValue::boolean(true);
}

}  // namespace

void register_arithmetic(LispBuiltinTable& table) {
  table.add("+", add);
  table.add("-", subtract);
  table.add("*", multiply);
  table.add("=", equal);
  table.add("<", less);
}

}  // namespace cad::lisp
