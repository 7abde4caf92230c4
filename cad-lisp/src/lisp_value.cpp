#include "cad/lisp/lisp_value.h"

#include <fmt/format.h>

#include <vector>

#include "cad/core/number_text.h"
#include "cad/lisp/lisp_builtins.h"
#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

std::int64_t proper_length(LispValue list, LispWalkMeter* meter) {
  std::int64_t n = 0;
  for (; list.is_cons(); list = list.as_cons().rest) ++n;
  // One chain is at most the heap long, so it is charged once, at its end.
  if (meter != nullptr && n != 0) meter->charge(static_cast<std::uint64_t>(n), 0);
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

// Counts a walk's pairs and text and hands them to the meter in batches.
class WalkCost {
 public:
  explicit WalkCost(LispWalkMeter* meter) : meter_(meter) {}
  void pair() {
    if (++pairs_ == LispWalkMeter::kBatch) flush();
  }
  void text(std::size_t bytes) { bytes_ += bytes; }
  void flush() {
    if (meter_ != nullptr && (pairs_ != 0 || bytes_ != 0)) meter_->charge(pairs_, bytes_);
    pairs_ = bytes_ = 0;
  }

 private:
  LispWalkMeter* meter_;
  std::uint64_t pairs_ = 0, bytes_ = 0;
};

}  // namespace

bool lisp_equal(LispValue a, LispValue b, LispWalkMeter* meter) {
  WalkCost cost(meter);
  // Pairs still to compare; the rest of a list is followed in the loop, the
  // first values of nested lists wait here.
  std::vector<std::pair<LispValue, LispValue>> pending;
  for (;;) {
    if (a.is_cons() && b.is_cons()) {
      cost.pair();
      pending.emplace_back(a.as_cons().rest, b.as_cons().rest);
      a = a.as_cons().first;
      b = b.as_cons().first;
      continue;
    }
    if (a.is_cons() || b.is_cons() || !equal_atoms(a, b)) break;
    if (pending.empty()) {
      cost.flush();
      return true;
    }
    std::tie(a, b) = pending.back();
    pending.pop_back();
  }
  cost.flush();
  return false;
}

void print_value(std::string& out, LispValue v, LispWalkMeter* meter) {
  WalkCost cost(meter);
  const std::size_t start = out.size();
  // Checked after every atom, whose text may be long; between two atoms
  // there are only the brackets and blanks of the pairs walked.
  std::size_t charged = start;
  const auto add_atom = [&](LispValue atom) {
    print_atom(out, atom);
    if (out.size() - start > LispArena::kMaxBytes) LispArena::throw_memory_limit();
    cost.text(out.size() - charged);
    charged = out.size();
  };
  // For each open list, what is left of it after the element being printed.
  std::vector<LispValue> open;
  for (;;) {
    while (v.is_cons()) {
      out += '(';
      open.push_back(v.as_cons().rest);
      v = v.as_cons().first;
      cost.pair();
    }
    add_atom(v);
    for (;;) {
      if (open.empty()) {
        cost.flush();
        return;
      }
      const LispValue rest = open.back();
      if (rest.is_cons()) {
        out += ' ';
        open.back() = rest.as_cons().rest;
        v = rest.as_cons().first;
        cost.pair();
        break;
      }
      if (!rest.is_nil()) {
        out += " . ";
        add_atom(rest);
      }
      out += ')';
      open.pop_back();
    }
  }
}

std::string print_value(LispValue v, LispWalkMeter* meter) {
  std::string out;
  print_value(out, v, meter);
  return out;
}

}  // namespace cad::lisp
