// Environments: a map from upper-cased names to values and a parent. The
// global environment keeps its values in the symbols' own cells (one lookup,
// no hashing per variable read); a call, a FOREACH or an embedding opens a
// small frame whose few bindings are searched in order. Frames live in the
// run's heap and may be shared by any number of lambdas.
#pragma once

#include <memory_resource>
#include <vector>

#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

class LispEnv {
 public:
  // A frame under `parent`; null makes the global environment.
  LispEnv(std::pmr::memory_resource* arena, LispEnv* parent) : parent_(parent), bindings_(arena) {}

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
  LispEnv* parent_;
  std::pmr::vector<Binding> bindings_;
};

}  // namespace cad::lisp
