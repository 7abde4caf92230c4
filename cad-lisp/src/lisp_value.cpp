#include "cad/lisp/lisp_value.h"

#include <fmt/format.h>

#include <vector>

#include "cad/core/number_text.h"
#include "cad/lisp/lisp_builtins.h"
#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

std::int64_t proper_length(LispValue list) {
  std::int64_t n = 0;
  for (; list.is_cons(); list = list.as_cons().rest) ++n;
  return list.is_nil() ? n : -1;
}

std::string_view type_name(LispValue v) {
  switch (v.kind()) {
    case LispKind::Int:
      return "INT";
    case LispKind::Float:
      return "REAL";
    case LispKind::Str:
      return "STR";
    case LispKind::Sym:
      return "SYM";
    case LispKind::Bool:
      return v.as_bool() ? "T" : "NIL";
    case LispKind::Cons:
      return "LIST";
    case LispKind::Nil:
      return "NIL";
    case LispKind::Lambda:
    case LispKind::Builtin:
      return "SUBR";
  }
  return "NIL";
}

std::string_view type_error_name(LispValue v) { return v.truthy() ? type_name(v) : "nil"; }

namespace {

bool equal_atoms(LispValue a, LispValue b) {
  if (a.is_number() && b.is_number()) {
    if (a.kind() == LispKind::Int && b.kind() == LispKind::Int) return a.as_int() == b.as_int();
    return a.as_number() == b.as_number();
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case LispKind::Str:
      return a.as_str() == b.as_str();
    case LispKind::Sym:
      return a.as_sym().name == b.as_sym().name;
    case LispKind::Bool:
      return a.as_bool() == b.as_bool();
    case LispKind::Nil:
      return true;
    default:
      return false;  // functions equal nothing
  }
}

void print_atom(std::string& out, LispValue v) {
  switch (v.kind()) {
    case LispKind::Int:
      fmt::format_to(std::back_inserter(out), "{}", v.as_int());
      return;
    case LispKind::Float:
      out += format_real_fixed(v.as_float());
      return;
    case LispKind::Str:
      out += '"';
      out += v.as_str();
      out += '"';
      return;
    case LispKind::Sym:
      out += v.as_sym().name;
      return;
    case LispKind::Bool:
      out += v.as_bool() ? "T" : "nil";
      return;
    case LispKind::Nil:
      out += "nil";
      return;
    case LispKind::Lambda: {
      out += "(lambda (";
      bool first = true;
      for (const LispSymbol* p : v.as_lambda().params) {
        if (!first) out += ' ';
        first = false;
        out += p->name;
      }
      out += ") ...)";
      return;
    }
    case LispKind::Builtin:
      out += "<builtin:";
      out += v.as_builtin().name;
      out += '>';
      return;
    case LispKind::Cons:
      return;  // printed by print_value
  }
}

}  // namespace

bool lisp_equal(LispValue a, LispValue b) {
  // Pairs still to compare; the rest of a list is followed in the loop, the
  // first values of nested lists wait here.
  std::vector<std::pair<LispValue, LispValue>> pending;
  for (;;) {
    if (a.is_cons() && b.is_cons()) {
      pending.emplace_back(a.as_cons().rest, b.as_cons().rest);
      a = a.as_cons().first;
      b = b.as_cons().first;
      continue;
    }
    if (a.is_cons() || b.is_cons() || !equal_atoms(a, b)) return false;
    if (pending.empty()) return true;
    std::tie(a, b) = pending.back();
    pending.pop_back();
  }
}

void print_value(std::string& out, LispValue v) {
  // For each open list, what is left of it after the element being printed.
  std::vector<LispValue> open;
  for (;;) {
    while (v.is_cons()) {
      out += '(';
      open.push_back(v.as_cons().rest);
      v = v.as_cons().first;
    }
    print_atom(out, v);
    for (;;) {
      if (open.empty()) return;
      const LispValue rest = open.back();
      if (rest.is_cons()) {
        out += ' ';
        open.back() = rest.as_cons().rest;
        v = rest.as_cons().first;
        break;
      }
      if (!rest.is_nil()) {
        out += " . ";
        print_atom(out, rest);
      }
      out += ')';
      open.pop_back();
    }
  }
}

std::string print_value(LispValue v) {
  std::string out;
  print_value(out, v);
  return out;
}

}  // namespace cad::lisp
