// Environments: a map from upper-cased names to values and a parent. The
// global environment keeps its values in the symbols' own cells (one lookup,
// no hashing per variable read); a call, a FOREACH or an embedding opens a
// small frame whose few bindings are searched in order. Frames live in the
// run's heap and may be shared by any number of lambdas.
#pragma once

#include <cstddef>
#include <span>

#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

class LispEnv {
 public:
  // A frame under `parent`; null makes the global environment.
  LispEnv(LispArena& arena, LispEnv* parent) : arena_(arena), parent_(parent) {}

  LispEnv* parent() const { return parent_; }
  bool is_global() const { return parent_ == nullptr; }

  // The nearest binding of the name, from here outward; null when unbound.
  LispValue* find(const LispSymbol& name);
  // The binding in this environment only.
  LispValue* find_here(const LispSymbol& name);
  // Binds the name in this environment, replacing a binding it has.
  void define(LispSymbol& name, LispValue value);

 private:
  struct Binding {
    LispSymbol* key;
    LispValue value;
  };
  std::span<Binding> bindings() const { return {bindings_, size_}; }

  LispArena& arena_;
  LispEnv* parent_;
  // Frames hold few names (a call's parameters): an array in the arena,
  // moved to a bigger one when full.
  Binding* bindings_ = nullptr;
  std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace cad::lisp
