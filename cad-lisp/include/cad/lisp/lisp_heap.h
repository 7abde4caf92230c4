// Where every cell, text, symbol, function and environment of one LISP run
// lives: an arena released in one piece when the run's interpreter
// goes. Nothing is freed one by one, so a lambda stored in the environment it
// captures leaks nothing and a long list is never torn down recursively.
// Symbols are interned per run; each carries its global value cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/lisp/lisp_value.h"

namespace cad::lisp {

class LispEnv;

// Memory handed out from large blocks and given back only all at once, when
// the arena goes. Blocks grow geometrically, so a run that allocates little
// asks the system allocator only once or twice.
//
// Nothing is freed before the run ends, and a few primitives (STRCAT, APPEND)
// double what they are given in a single evaluation step, so counting
// evaluations alone bounds neither a run's memory nor its time: the
// interpreter also counts the bytes in use against its step budget, and past
// kMaxBytes the run fails with "memory limit exceeded" rather than taking
// all of the page's memory.
class LispArena {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{512} << 20;

  LispArena() = default;
  LispArena(const LispArena&) = delete;
  LispArena& operator=(const LispArena&) = delete;

  void* allocate(std::size_t size, std::size_t align) {
    std::size_t at = (used_ + align - 1) & ~(align - 1);
    if (at + size > capacity_) {
      grow(size + align);
      at = (used_ + align - 1) & ~(align - 1);
    }
    used_ = at + size;
    return blocks_.back().get() + at;
  }
  template <class T>
  T* allocate_array(std::size_t n) {
    if (n > kMaxBytes / sizeof(T)) throw_memory_limit();
    return static_cast<T*>(allocate(n * sizeof(T), alignof(T)));
  }
  std::size_t bytes_in_use() const { return taken_ - (capacity_ - used_); }
  // Throws the memory-limit error unless `size` more bytes can still be had;
  // for primitives that build a large text before it reaches the arena.
  void require_room(std::size_t size) const;
  // The error of a run that asks for more memory than it may have.
  [[noreturn]] static void throw_memory_limit();

 private:
  // Blocks stop doubling here, so no single request to the system
  // allocator is larger than a text that needs more.
  static constexpr std::size_t kMaxBlock = std::size_t{16} << 20;

  void grow(std::size_t at_least);

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t used_ = 0, capacity_ = 0, taken_ = 0;
};

// The special forms, which the evaluator handles before any function call.
enum class SpecialForm : std::uint8_t {
  None,
  Quote,
  If,
  Cond,
  While,
  Setq,
  Set,
  Foreach,
  Repeat,
  And,
  Or,
  Progn,
  Lambda,
  Defun,
  Mapcar,
  Apply,
};

struct LispSymbol {
  std::string_view name;
  // The upper-cased symbol that names this one in environments: itself for
  // every symbol the reader makes.
  LispSymbol* key = this;
  SpecialForm form = SpecialForm::None;
  // The primitive of that name, called when the name is bound nowhere.
  const LispBuiltin* builtin = nullptr;
  // The global environment keeps its values here (on the key symbol).
  bool has_global = false;
  LispValue global;
};

struct LispLambda {
  std::span<LispSymbol* const> params;
  LispValue body;  // list of expressions
  LispEnv* env;    // where the lambda was made
};

class LispBuiltinTable;

class LispHeap {
 public:
  // Symbols learn their primitive from `builtins` when first interned.
  explicit LispHeap(const LispBuiltinTable& builtins);
  LispHeap(const LispHeap&) = delete;
  LispHeap& operator=(const LispHeap&) = delete;

  LispArena& arena() { return arena_; }
  const LispArena& arena() const { return arena_; }

  LispValue cons(LispValue first, LispValue rest);
  LispValue string(std::string_view text);
  // The symbol of that exact name, made on first use.
  LispSymbol& intern(std::string_view name);
  LispValue symbol(std::string_view name) { return LispValue::symbol(&intern(name)); }
  LispValue lambda(std::span<LispSymbol* const> params, LispValue body, LispEnv* env);
  std::span<LispSymbol* const> symbols(std::span<LispSymbol* const> from);
  LispEnv* environment(LispEnv* parent);

  template <class T, class... Args>
  T* make(Args&&... args) {
    return new (arena_.allocate(sizeof(T), alignof(T))) T{std::forward<Args>(args)...};
  }

 private:
  LispArena arena_;
  const LispBuiltinTable& builtins_;
  std::unordered_map<std::string_view, LispSymbol*> symbols_;
};

// Builds a proper list in order, one cell per element.
class LispListBuilder {
 public:
  explicit LispListBuilder(LispHeap& heap) : heap_(heap) {}
  void push(LispValue v);
  // Ends the chain in `tail` instead of Nil ((a b . c)); only before take().
  void set_tail(LispValue tail);
  bool empty() const { return head_.is_nil(); }
  LispValue take() const { return head_; }

 private:
  LispHeap& heap_;
  LispValue head_;
  LispCons* last_ = nullptr;
};

}  // namespace cad::lisp
