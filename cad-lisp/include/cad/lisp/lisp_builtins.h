// The table of primitive functions every interpreter starts with. Each
// primitive is a stateless function of its evaluated arguments; it answers a
// value or throws a LispError. Registration is by upper-case name in a fixed
// order, a later registration replacing an earlier one of the same name; a
// listed subset of the names is also bound as function values in the global
// environment, so that it can be passed to MAPCAR and APPLY.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "cad/lisp/lisp_value.h"

namespace cad::lisp {

class LispInterpreter;

// The evaluated arguments of a call. They sit on the interpreter's argument
// stack, which a primitive that evaluates (EVAL, MAPCAR) may grow: read them
// through this view, never keep a reference across an evaluation.
class LispArgs {
 public:
  LispArgs(const std::vector<LispValue>& stack, std::size_t base, std::size_t count)
      : stack_(&stack), base_(base), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  LispValue operator[](std::size_t i) const { return (*stack_)[base_ + i]; }

 private:
  const std::vector<LispValue>* stack_;
  std::size_t base_, count_;
};

using LispBuiltinFn = LispValue (*)(LispInterpreter&, LispArgs);

struct LispBuiltin {
  std::string_view name;
  // Null for a function value whose name has no primitive (the special
  // forms among the value names): calling it is an undefined function.
  LispBuiltinFn fn;
};

class LispBuiltinTable {
 public:
  // Registers (or replaces) the primitive of that upper-case name.
  void add(std::string_view name, LispBuiltinFn fn);
  const LispBuiltin* find(std::string_view name) const;
  // The names bound as function values after the registrations; a name
  // with no primitive gets a value that cannot be called.
  void bind_as_values(std::span<const std::string_view> names);
  // The function values, in the order of the names.
  const std::vector<const LispBuiltin*>& values() const { return values_; }
  std::size_t size() const { return entries_.size(); }
  const LispBuiltin& at(std::size_t i) const { return entries_[i]; }

 private:
  std::vector<LispBuiltin> entries_;  // registration order
  std::vector<LispBuiltin> value_only_;
  std::vector<const LispBuiltin*> values_;
};

// The table of this engine, built once.
const LispBuiltinTable& lisp_builtins();

// Argument checks shared by the primitives.
void expect_count(LispArgs args, std::size_t count);
void expect_at_least(LispArgs args, std::size_t count);
// The argument as a number, else the type error naming "number".
LispValue expect_number(LispValue v);

}  // namespace cad::lisp
