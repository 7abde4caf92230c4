// The one table of primitives and drawing bindings, in registration order,
// and the argument checks every primitive shares.
#include "cad/lisp/lisp_builtins.h"

#include <array>

#include "cad/lisp/lisp_error.h"
#include "lisp_integer.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// The names bound as function values in every global environment; the
// special forms among them (MAPCAR, APPLY, REPEAT, SET, FOREACH) are values
// that cannot be called.
constexpr std::array<std::string_view, 73> kFunctionValueNames{
    "+",
    "-",
    "*",
    "/",
    "=",
    "<",
    ">",
    "<=",
    ">=",
    "/=",
    "1+",
    "1-",
    "ABS",
    "MIN",
    "MAX",
    "FIX",
    "FLOAT",
    "CAR",
    "CDR",
    "CONS",
    "LIST",
    "LENGTH",
    "REVERSE",
    "APPEND",
    "ASSOC",
    "MEMBER",
    "NTH",
    "ATOM",
    "NULL",
    "NOT",
    "EQ",
    "EQUAL",
    "NUMBERP",
    "STRINGP",
    "LISTP",
    "STRLEN",
    "SUBSTR",
    "STRCAT",
    "ATOI",
    "ITOA",
    "RTOS",
    "ATOF",
    "TYPE",
    "PRINT",
    "PRINC",
    "PRIN1",
    "TERPRI",
    "CAAR",
    "CDAR",
    "CDDR",
    "CADAR",
    "EVAL",
    "READ",
    "SYMBOLP",
    "INTEGERP",
    "REALP",
    "MINUSP",
    "ZEROP",
    "BOOLE",
    "GENSYM",
    "VL-LIST*",
    "VL-POSITION",
    "VL-STRING-SEARCH",
    "VL-STRING-SUBST",
    "VL-STRING-TRANSLATE",
    "ANGTOS",
    "DISTOF",
    "TRANS",
    "MAPCAR",
    "APPLY",
    "REPEAT",
    "SET",
    "FOREACH",
};

// Registration order: the primitives, then NTH, REVERSE and LISTP a second
// time (the later registration of a name is the one in force), then the
// drawing bindings.
constexpr std::string_view kRegistrationOrder[] = {
    "+",
    "-",
    "*",
    "/",
    "=",
    "/=",
    "<",
    ">",
    "<=",
    ">=",
    "1+",
    "1-",
    "ABS",
    "MIN",
    "MAX",
    "FIX",
    "FLOAT",
    "CAR",
    "CDR",
    "CONS",
    "LIST",
    "LENGTH",
    "REVERSE",
    "LAST",
    "APPEND",
    "ASSOC",
    "MEMBER",
    "NTH",
    "CADR",
    "CADDR",
    "CAAR",
    "CDAR",
    "CDDR",
    "CADAR",
    "ATOM",
    "NULL",
    "NOT",
    "EQ",
    "EQUAL",
    "NUMBERP",
    "STRINGP",
    "LISTP",
    "SYMBOLP",
    "INTEGERP",
    "REALP",
    "MINUSP",
    "ZEROP",
    "STRLEN",
    "SUBSTR",
    "STRCAT",
    "STRCASE",
    "STRFIND",
    "ATOI",
    "ATOF",
    "ITOA",
    "RTOS",
    "ANGTOS",
    "DISTOF",
    "TYPE",
    "PRINT",
    "PRINC",
    "PRIN1",
    "TERPRI",
    "SIN",
    "COS",
    "ATAN",
    "SQRT",
    "EXPT",
    "LOG",
    "REM",
    "EVAL",
    "READ",
    "BOOLE",
    "GENSYM",
    "VL-LIST*",
    "VL-POSITION",
    "VL-STRING-SEARCH",
    "VL-STRING-SUBST",
    "VL-STRING-TRANSLATE",
    "TRANS",
    "NTH",
    "REVERSE",
    "LISTP",
    "LINE",
    "CIRCLE",
    "ARC",
    "POINT",
    "COMMAND",
    "ENTMAKE",
    "ENTGET",
    "ENTMOD",
    "SSGET",
    "SSLENGTH",
    "GETVAR",
    "SETVAR",
    "ENTSEL",
    "SUBST",
    "ENTLAST",
    "ENTNEXT",
    "SSADD",
    "SSDEL",
    "SSMEMB",
    "DISTANCE",
    "ANGLE",
    "ENTDEL",
    "SSNAME",
    "PROMPT",
    "GETPOINT",
    "GETREAL",
    "GETINT",
    "GETSTRING",
    "GETDIST",
    "GETANGLE",
    "GETKWORD",
    "INITGET",
};

// Searches the families in the order of this array and returns the first function whose name
// matches exactly. If two families held the same name, the earlier family would win. A name that
// no family defines gives nullptr, and add stores that null as the entry's function.
LispBuiltinFn family_function(std::string_view name) {
  const std::span<const LispBuiltin> families[] = {
      arithmetic_primitives(), list_primitives(),  string_primitives(), output_primitives(),  reflection_primitives(),
      vl_primitives(),         command_bindings(), entity_bindings(),   selection_bindings(), interaction_bindings(),
      drawing_functions(),
  };
  for (const auto family : families)
    for (const LispBuiltin& builtin : family)
      if (builtin.name == name) return builtin.fn;
  return nullptr;
}

LispBuiltinTable build_table() {
  LispBuiltinTable table;
  // add keeps one entry per name, so the second NTH, REVERSE and LISTP update their existing
  // entries in place instead of adding new ones. family_function gives the same pointer both
  // times.
  for (const std::string_view name : kRegistrationOrder) table.add(name, family_function(name));
  // This has to come after every add, because it keeps pointers that find returns into entries_.
  // Of the value names, MAPCAR, APPLY, REPEAT, SET and FOREACH are never registered, so they are
  // the ones that become value-only entries.
  table.bind_as_values(kFunctionValueNames);
  return table;
}

}  // namespace

// Linear scan over the entries. A name already present keeps its position and takes the new
// function; a new name is appended.
void LispBuiltinTable::add(std::string_view name, LispBuiltinFn fn) {
  for (LispBuiltin& entry : entries_) {
    if (entry.name == name) {
      entry.fn = fn;
      return;
    }
  }
  entries_.push_back({name, fn});
}

// The pointer points into entries_. Calling add later could reallocate the entries and leave the
// pointers held in values_ dangling, so every add comes before bind_as_values, as build_table
// does.
const LispBuiltin* LispBuiltinTable::find(std::string_view name) const {
  for (const LispBuiltin& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

// Clearing first means a second call replaces the bound names rather than adding to them. At most
// names.size() value-only entries can be added, so that reserve keeps every emplace_back from
// reallocating.
void LispBuiltinTable::bind_as_values(std::span<const std::string_view> names) {
  value_only_.clear();
  value_only_.reserve(names.size());  // the values point into it
  values_.clear();
  for (const std::string_view name : names) {
    if (const LispBuiltin* builtin = find(name)) {
      values_.push_back(builtin);
    } else {
      // The entry has a null function, so the symbol has a value, but calling it reaches the null
      // check in apply_values and throws undefined_function.
      values_.push_back(&value_only_.emplace_back(LispBuiltin{name, nullptr}));
    }
  }
}

// A function-local static is built on the first call only, and concurrent first calls wait for
// that one initialization.
const LispBuiltinTable& lisp_builtins() {
  static const LispBuiltinTable table = build_table();
  return table;
}

// Counts must match exactly. For example, two arguments where one is expected report "expected 1,
// got 2".
void expect_count(LispArgs args, std::size_t count) {
  if (args.size() != count)
    throw LispError::wrong_args(static_cast<std::int64_t>(count), static_cast<std::int64_t>(args.size()));
}

void expect_at_least(LispArgs args, std::size_t count) {
  if (args.size() < count)
    throw LispError::wrong_args(static_cast<std::int64_t>(count), static_cast<std::int64_t>(args.size()));
}

LispValue expect_number(LispValue v) {
  if (!v.is_number()) throw LispError::type("number", v);
  return v;
}

// Too many arguments report the maximum and too few report the minimum. With min 1 and max 3, five
// arguments give "expected 3, got 5" and zero arguments give "expected 1, got 0".
void expect_between(LispArgs args, std::size_t min, std::size_t max) {
  if (args.size() > max) expect_count(args, max);
  expect_at_least(args, min);
}

// Zero arguments always pass.
void expect_at_most(LispArgs args, std::size_t max) {
  if (args.size() > max) expect_count(args, max);
}

std::string_view expect_string(LispValue v, std::string_view kind) {
  if (v.kind() != LispKind::Str) throw LispError::type(kind, v);
  return v.as_str();
}

// The string's length is charged to the step budget as text bytes read, with no pairs walked. A
// long string can therefore throw "step limit exceeded" here.
std::string_view expect_read_string(LispInterpreter& in, LispValue v, std::string_view kind) {
  const std::string_view text = expect_string(v, kind);
  in.charge(0, text.size());
  return text;
}

// A float is truncated toward zero and held to the 64-bit range: 2.9 gives 2, -2.9 gives -2, and
// NaN gives 0.
std::int64_t expect_integer(LispValue v, std::string_view kind) {
  if (v.kind() == LispKind::Int) return v.as_int();
  if (v.kind() == LispKind::Float) return held_trunc(v.as_float());
  throw LispError::type(kind, v);
}

// Only the head is checked, so nil passes as the empty list, and so does an improper list such as
// (1 . 2).
LispValue expect_list(LispValue v, std::string_view kind) {
  if (!v.is_cons() && !v.is_nil()) throw LispError::type(kind, v);
  return v;
}

// Accepts a proper list of two or three numbers, and z defaults to 0: (1 2) gives (1, 2, 0). The
// list (1 2 3 4) fails at its fourth item, (1 . 2) fails on its non-nil tail, and (1 "a") fails on
// the string.
std::optional<Point3D> read_point(LispValue v) {
  double xyz[3] = {0, 0, 0};
  int n = 0;
  for (; v.is_cons(); v = v.as_cons().rest) {
    const LispValue item = v.as_cons().first;
    // Checking n == 3 before the write keeps a fourth number from landing past the end of xyz.
    if (n == 3 || !item.is_number()) return std::nullopt;
    xyz[n++] = item.as_number();
  }
  if (!v.is_nil() || n < 2) return std::nullopt;
  return Point3D{xyz[0], xyz[1], xyz[2]};
}

Point3D expect_point(LispValue v, std::string_view kind) {
  if (const auto p = read_point(v)) return *p;
  throw LispError::type(kind, v);
}

}  // namespace cad::lisp
