// The run's variable store (GETVAR, SETVAR), PROMPT, the input functions,
// which answer nil because a run never waits for the user, and the point
// measures DISTANCE and ANGLE.
#include <cmath>
#include <numbers>

#include "cad/core/number_text.h"
#include "cad/lisp/lisp_bindings.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

LispValue getvar(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  const std::string name = to_upper_ascii(expect_read_string(in, args[0], "string variable name"));
  auto& variables = active_bindings(in).variables();
  const auto it = variables.find(name);
  return it != variables.end() ? it->second : LispValue();
}

// The run's own store only; the drawing's variables are never touched.
LispValue setvar(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  const std::string name = to_upper_ascii(expect_read_string(in, args[0], "string variable name"));
  active_bindings(in).variables()[name] = args[1];
  return args[1];
}

LispValue prompt(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  active_bindings(in).prompts().emplace_back(expect_string(args[0]));
  return {};
}

// A function that would ask the user: nil, after checking the count.
template <std::size_t MaxArgs>
LispValue no_input(LispInterpreter&, LispArgs args) {
  if (args.size() > MaxArgs) throw LispError::wrong_args(1, static_cast<std::int64_t>(args.size()));
  return {};
}

LispValue initget(LispInterpreter&, LispArgs) { return {}; }

LispValue distance(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  const Point3D a = expect_point(args[0], kPointArgument), b = expect_point(args[1], kPointArgument);
  return LispValue::real(std::hypot(b.x - a.x, b.y - a.y, b.z - a.z));
}

// In [0, 2 pi), counter-clockwise from the x axis.
LispValue angle(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  const Point3D a = expect_point(args[0], kPointArgument), b = expect_point(args[1], kPointArgument);
  double radians = std::atan2(b.y - a.y, b.x - a.x);
  if (radians < 0) radians += 2 * std::numbers::pi;
  if (radians >= 2 * std::numbers::pi) radians = 0;  // -0 and a tiny negative angle round up to a full turn
  return LispValue::real(radians);
}

constexpr LispBuiltin kInteractionBindings[] = {
    {"GETVAR", getvar},        {"SETVAR", setvar},         {"ENTSEL", no_input<1>},   {"DISTANCE", distance},
    {"ANGLE", angle},          {"PROMPT", prompt},         {"GETPOINT", no_input<2>}, {"GETREAL", no_input<1>},
    {"GETINT", no_input<1>},   {"GETSTRING", no_input<1>}, {"GETDIST", no_input<2>},  {"GETANGLE", no_input<2>},
    {"GETKWORD", no_input<2>}, {"INITGET", initget},
};

}  // namespace

std::span<const LispBuiltin> interaction_bindings() { return kInteractionBindings; }

}  // namespace cad::lisp
