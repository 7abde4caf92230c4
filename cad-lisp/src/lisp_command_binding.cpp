// COMMAND: one entity record per call, by command name. LINE, CIRCLE, ARC
// and POINT records become entities when the run succeeds; TEXT and MTEXT
// records and those of any other name stay records.
#include "cad/core/number_text.h"
#include "cad/lisp/lisp_bindings.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// Collects one record's (code . value) pairs in the order they are added. A point stores x under
// its code, y under code + 10 and z under code + 20, so code 10 fills 10, 20 and 30, and code 11
// fills 11, 21 and 31.
class RecordWriter {
 public:
  explicit RecordWriter(LispHeap& heap) : heap_(heap), data_(heap) {}
  void add(std::int64_t code, LispValue value) { data_.push(heap_.cons(LispValue::integer(code), value)); }
  // An integer is stored as a real (5 becomes 5.0). A non-number throws a "number" type error.
  void number(std::int64_t code, LispValue v) { add(code, LispValue::real(expect_number(v).as_number())); }
  void point(std::int64_t x_code, LispValue v, bool with_z = true) {
    const Point3D p = expect_point(v, kPointArgument);
    add(x_code, LispValue::real(p.x));
    add(x_code + 10, LispValue::real(p.y));
    if (with_z) add(x_code + 20, LispValue::real(p.z));
  }
  LispValue take() const { return data_.take(); }

 private:
  LispHeap& heap_;
  LispListBuilder data_;
};

// Checks only a minimum, so extra arguments pass and are ignored. A shortfall throws an evaluation
// error carrying the usage text, not a wrong_args error.
void require(LispArgs args, std::size_t count, std::string_view usage) {
  if (args.size() < count) throw LispError::eval(usage);
}

LispValue command(LispInterpreter& in, LispArgs args) {
  expect_at_least(args, 1);
  const LispValue name_value = args[0];
  std::string name;
  // A string or a symbol both work, and both are upper-cased, so "line", 'line and "LINE" all
  // select the LINE branch.
  if (name_value.kind() == LispKind::Str) {
    name = to_upper_ascii(name_value.as_str());
  } else if (name_value.is_sym()) {
    name = to_upper_ascii(name_value.as_sym().name);
  } else {
    throw LispError::type("string", name_value);
  }
  // This runs before any argument is checked, so with no drawing the call fails here whatever the
  // arguments are.
  LispBindingContext& context = active_bindings(in);
  RecordWriter record(in.heap());
  // The type handed to add_record is the upper-cased name, except that TEXT and MTEXT are both
  // recorded as TEXT.
  std::string type = name;
  if (name == "LINE") {
    // The terminator the command line needs is optional here.
    require(args, 3, "LINE requires command, p1, p2, and terminator");
    record.add(0, in.heap().string("LINE"));
    record.point(10, args[1]);
    record.point(11, args[2]);
  } else if (name == "CIRCLE") {
    require(args, 3, "CIRCLE requires command, center, radius");
    record.add(0, in.heap().string("CIRCLE"));
    record.point(10, args[1]);
    record.number(40, args[2]);
  } else if (name == "ARC") {
    require(args, 5, "ARC requires command, center, radius, start_deg, end_deg");
    record.add(0, in.heap().string("ARC"));
    record.point(10, args[1]);
    record.number(40, args[2]);
    record.number(50, args[3]);
    record.number(51, args[4]);
  } else if (name == "POINT") {
    require(args, 2, "POINT requires command, point");
    record.add(0, in.heap().string("POINT"));
    record.point(10, args[1]);
  } else if (name == "TEXT" || name == "MTEXT") {
    require(args, 4, "TEXT requires command, point, height, string");
    type = "TEXT";
    record.add(0, in.heap().string("TEXT"));
    // TEXT keeps only x and y, under codes 10 and 20.
    record.point(10, args[1], false);
    record.number(40, args[2]);
    record.add(1, in.heap().string(expect_string(args[3])));
  } else {
    // For any other command the record holds only (0 . name); the remaining arguments are neither
    // checked nor stored.
    record.add(0, in.heap().string(name));
  }
  context.add_record(std::move(type), record.take());
  // COMMAND always answers nil.
  return {};
}

constexpr LispBuiltin kCommandBindings[] = {
    {"COMMAND", command},
};

}  // namespace

std::span<const LispBuiltin> command_bindings() { return kCommandBindings; }

}  // namespace cad::lisp
