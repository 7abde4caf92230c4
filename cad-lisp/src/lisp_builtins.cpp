#include "cad/lisp/lisp_builtins.h"

#include <array>

#include "cad/lisp/lisp_error.h"

namespace cad::lisp {
namespace {

// The names bound as function values in every global environment (a name
// without a primitive in the table is skipped).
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

LispBuiltinTable build_table() {
  LispBuiltinTable table;
  register_arithmetic(table);
  // The list, text, conversion and drawing primitives register here, in
  // this order, after the arithmetic ones.
  table.bind_as_values(kFunctionValueNames);
  return table;
}

}  // namespace

void LispBuiltinTable::add(std::string_view name, LispBuiltinFn fn) {
  for (LispBuiltin& entry : entries_) {
    if (entry.name == name) {
      entry.fn = fn;
      return;
    }
  }
  entries_.push_back({name, fn});
}

const LispBuiltin* LispBuiltinTable::find(std::string_view name) const {
  for (const LispBuiltin& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

void LispBuiltinTable::bind_as_values(std::span<const std::string_view> names) {
  value_names_.assign(names.begin(), names.end());
}

const LispBuiltinTable& lisp_builtins() {
  static const LispBuiltinTable table = build_table();
  return table;
}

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

}  // namespace cad::lisp
