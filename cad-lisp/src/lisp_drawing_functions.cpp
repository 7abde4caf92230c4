// LINE, CIRCLE, ARC and POINT as functions: (line x1 y1 x2 y2),
// (circle cx cy r), (arc cx cy r start_deg end_deg), (point x y). Each
// evaluates its arguments like any call, so it works inside progn, loops,
// conditions and user functions, and writes the same record COMMAND writes;
// the records become entities when the run succeeds. An argument that is no
// number, not finite, or a size the kind cannot have is refused by name.
#include <cmath>

#include <fmt/format.h>

#include "cad/lisp/lisp_bindings.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

struct Shape {
  std::string_view function;
  std::string_view type;
  // The arguments by name, in order, and the group code each is stored under.
  std::span<const std::string_view> names;
  std::span<const std::int64_t> codes;
  // The argument that is a radius, or -1.
  int radius_at = -1;
};

LispValue draw(LispInterpreter& in, LispArgs args, const Shape& shape) {
  if (args.size() != shape.names.size()) {
    std::string usage;
    for (const std::string_view name : shape.names) usage += fmt::format(" {}", name);
    throw LispError::eval(fmt::format("{}: expects ({}{}), got {} argument{}", shape.function, shape.function, usage,
                                      args.size(), args.size() == 1 ? "" : "s"));
  }
  LispListBuilder data(in.heap());
  data.push(in.heap().cons(LispValue::integer(0), in.heap().string(std::string(shape.type))));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const LispValue v = args[i];
    const std::string_view name = shape.names[i];
    if (!v.is_number())
      throw LispError::eval(
          fmt::format("{}: argument {} ({}) must be a number, got {}", shape.function, i + 1, name, type_error_name(v)));
    const double n = v.as_number();
    if (!std::isfinite(n))
      throw LispError::eval(fmt::format("{}: argument {} ({}) is not a finite number", shape.function, i + 1, name));
    if (static_cast<int>(i) == shape.radius_at && !(n > 0))
      throw LispError::eval(fmt::format("{}: argument {} ({}) must be greater than 0, got {}", shape.function, i + 1,
                                        name, n));
    data.push(in.heap().cons(LispValue::integer(shape.codes[i]), LispValue::real(n)));
  }
  active_bindings(in).add_record(std::string(shape.type), data.take());
  return {};
}

constexpr std::string_view kLineNames[] = {"x1", "y1", "x2", "y2"};
constexpr std::int64_t kLineCodes[] = {10, 20, 11, 21};
constexpr std::string_view kCircleNames[] = {"cx", "cy", "radius"};
constexpr std::int64_t kCircleCodes[] = {10, 20, 40};
constexpr std::string_view kArcNames[] = {"cx", "cy", "radius", "start_deg", "end_deg"};
constexpr std::int64_t kArcCodes[] = {10, 20, 40, 50, 51};
constexpr std::string_view kPointNames[] = {"x", "y"};
constexpr std::int64_t kPointCodes[] = {10, 20};

LispValue line(LispInterpreter& in, LispArgs args) { return draw(in, args, {"line", "LINE", kLineNames, kLineCodes}); }
LispValue circle(LispInterpreter& in, LispArgs args) {
  return draw(in, args, {"circle", "CIRCLE", kCircleNames, kCircleCodes, 2});
}
LispValue arc(LispInterpreter& in, LispArgs args) { return draw(in, args, {"arc", "ARC", kArcNames, kArcCodes, 2}); }
LispValue point(LispInterpreter& in, LispArgs args) {
  return draw(in, args, {"point", "POINT", kPointNames, kPointCodes});
}

constexpr LispBuiltin kDrawingFunctions[] = {
    {"LINE", line},
    {"CIRCLE", circle},
    {"ARC", arc},
    {"POINT", point},
};

}  // namespace

std::span<const LispBuiltin> drawing_functions() { return kDrawingFunctions; }

}  // namespace cad::lisp
