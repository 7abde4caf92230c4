// What the files of primitives share inside the library: each family's
// functions by name (the table puts them in order), and the checks that turn
// a wrong argument count or kind into the error the language answers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "cad/core/geometry_types.h"
#include "cad/lisp/lisp_builtins.h"
#include "cad/lisp/lisp_error.h"
#include "cad/lisp/lisp_interpreter.h"

namespace cad::lisp {

// The families of primitives, each in the order its file lists them.
std::span<const LispBuiltin> arithmetic_primitives();
std::span<const LispBuiltin> list_primitives();
std::span<const LispBuiltin> string_primitives();
std::span<const LispBuiltin> output_primitives();
std::span<const LispBuiltin> reflection_primitives();
std::span<const LispBuiltin> vl_primitives();
// The drawing bindings.
std::span<const LispBuiltin> command_bindings();
std::span<const LispBuiltin> entity_bindings();
std::span<const LispBuiltin> selection_bindings();
std::span<const LispBuiltin> interaction_bindings();
std::span<const LispBuiltin> drawing_functions();

// = and EQUAL, one function: two or more values, the first two compared.
LispValue equal_first_two(LispInterpreter&, LispArgs args);

// Between min and max arguments; the error names max when there are too
// many, min when too few.
void expect_between(LispArgs args, std::size_t min, std::size_t max);
// At most max arguments.
void expect_at_most(LispArgs args, std::size_t max);

std::string_view expect_string(LispValue v, std::string_view kind = "string");
// The same for a primitive that reads the whole text: its bytes are charged
// to the run.
std::string_view expect_read_string(LispInterpreter& in, LispValue v, std::string_view kind = "string");
// An Int, or a Float truncated toward zero (held to the 64-bit range).
std::int64_t expect_integer(LispValue v, std::string_view kind = "integer");
// A proper or dotted chain of pairs, or Nil.
LispValue expect_list(LispValue v, std::string_view kind = "list");

// A proper list of two or three numbers, a missing z being 0.
std::optional<Point3D> read_point(LispValue v);
Point3D expect_point(LispValue v, std::string_view kind);

// What the drawing bindings' arguments must be, as their errors name them.
inline constexpr std::string_view kPointArgument = "point (list of 2 or 3 numbers)";
inline constexpr std::string_view kHandleArgument = "entity handle string";

// One entry of an association list as ENTMAKE, ENTMOD and SSGET's filter
// read it: a (code . value) pair, or a (code value) list as ENTGET writes
// it, with a number first (a float code truncated). Nothing for anything
// else.
struct LispEntry {
  std::int64_t code;
  LispValue value;
};
std::optional<LispEntry> read_entry(LispValue element);

class LispBindingContext;
// The drawing bindings' context of the run; an Eval error outside a run on
// a drawing.
LispBindingContext& active_bindings(LispInterpreter& in);

// Whether byte offset i of a UTF-8 text starts a character (or is its end).
inline bool at_char_boundary(std::string_view text, std::size_t i) {
  return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}

inline LispValue truth(bool v) { return LispValue::boolean(v); }

// Where a walk along a list stopped, after `index` pairs: at the pair whose
// element was found, else at what ends the chain (Nil, or the last value of
// a dotted list).
struct LispListHit {
  LispValue at;
  std::int64_t index;
  bool found() const { return at.is_cons(); }
  // The pair found, or Nil.
  LispValue pair() const { return found() ? at : LispValue(); }
};

// Walks the pairs of `list` up to the first element that `found` accepts,
// and charges the pairs walked to the run: a primitive that walks a whole
// list does work that grows with it in one evaluation.
template <class Found>
LispListHit find_in_list(LispInterpreter& in, LispValue list, Found found) {
  std::int64_t index = 0;
  for (; list.is_cons(); list = list.as_cons().rest, ++index)
    if (found(list.as_cons().first)) break;
  in.charge(static_cast<std::uint64_t>(index) + (list.is_cons() ? 1 : 0), 0);
  return {list, index};
}

// The first place of `needle` in `text` at or after `from` (npos when there
// is none), its bytes charged to the run. Linear in the lengths whatever the
// texts: a plain find may take their product, far more than the bytes say.
std::size_t find_text(LispInterpreter& in, std::string_view text, std::string_view needle, std::size_t from = 0);

// The number of pairs of a list, charged as a walk.
inline std::int64_t list_length(LispInterpreter& in, LispValue list) {
  return find_in_list(in, list, [](LispValue) { return false; }).index;
}

}  // namespace cad::lisp
