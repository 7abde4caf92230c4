/*
 * Allocates a run's cons cells, strings, symbols, lambdas and environments from one arena, whose
 * growing blocks together may not exceed kMaxBytes. Symbols are interned by exact name. A name
 * that is not all upper case also interns its upper-case form and uses that as its key, so special
 * forms, builtins and variable bindings are found the same way for "foo" and "FOO". The global
 * environment stores values in the key symbol itself, while local environments keep arena-grown
 * arrays of (key, value). LispListBuilder appends cells in order to build lists.
 */
#include "cad/lisp/lisp_heap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "cad/core/number_text.h"
#include "cad/lisp/lisp_builtins.h"
#include "cad/lisp/lisp_env.h"
#include "cad/lisp/lisp_error.h"

namespace cad::lisp {
namespace {

constexpr std::array<std::pair<std::string_view, SpecialForm>, 15> kSpecialForms{{
    {"QUOTE", SpecialForm::Quote},
    {"IF", SpecialForm::If},
    {"COND", SpecialForm::Cond},
    {"WHILE", SpecialForm::While},
    {"SETQ", SpecialForm::Setq},
    {"SET", SpecialForm::Set},
    {"FOREACH", SpecialForm::Foreach},
    {"REPEAT", SpecialForm::Repeat},
    {"AND", SpecialForm::And},
    {"OR", SpecialForm::Or},
    {"PROGN", SpecialForm::Progn},
    {"LAMBDA", SpecialForm::Lambda},
    {"DEFUN", SpecialForm::Defun},
    {"MAPCAR", SpecialForm::Mapcar},
    {"APPLY", SpecialForm::Apply},
}};

// Exact, case-sensitive match, so only upper-case names are found. That is why intern asks only
// for names equal to their upper-case form.
SpecialForm special_form_named(std::string_view name) {
  for (const auto& [form_name, form] : kSpecialForms)
    if (form_name == name) return form;
  return SpecialForm::None;
}

}  // namespace

void LispArena::throw_memory_limit() { throw LispError::eval("memory limit exceeded"); }

// Throws only when neither the rest of the current block nor the budget left for new blocks can
// hold size.
void LispArena::require_room(std::size_t size) const {
  // What is left of the current block, and what new blocks may still take.
  if (size > capacity_ - used_ && size > kMaxBytes - taken_) throw_memory_limit();
}

// Block sizes go 4096, 8192, 16384 and so on up to kMaxBlock. A request larger than that gets a
// block of exactly its own size.
void LispArena::grow(std::size_t at_least) {
  // The first block is small: most runs are one short expression.
  const std::size_t size =
      std::max(at_least, capacity_ == 0 ? std::size_t{4096} : std::min(capacity_ * 2, kMaxBlock));
  // The whole new block is checked against what is left of the budget, so a doubling can be
  // refused even when the request alone would fit.
  if (size > kMaxBytes - taken_) throw_memory_limit();
  blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
  taken_ += size;
  // Whatever was left in the previous block is no longer allocated from.
  used_ = 0;
  capacity_ = size;
}

LispHeap::LispHeap(const LispBuiltinTable& builtins) : builtins_(builtins) {}

LispValue LispHeap::cons(LispValue first, LispValue rest) { return LispValue::cons(make<LispCons>(first, rest)); }

// At least one byte is requested, so allocate is never asked for zero. memcpy is skipped for empty
// text.
LispValue LispHeap::string(std::string_view text) {
  char* chars = static_cast<char*>(arena_.allocate(std::max<std::size_t>(text.size(), 1), 1));
  if (!text.empty()) std::memcpy(chars, text.data(), text.size());
  return LispValue::string(make<LispString>(std::string_view(chars, text.size())));
}

// The map is keyed by a view into the arena copy, which lives as long as the heap. For example,
// "foo" interns "FOO" and takes it as its key; only "FOO" gets the form and builtin, which the
// evaluator reads through the key.
LispSymbol& LispHeap::intern(std::string_view name) {
  if (const auto found = symbols_.find(name); found != symbols_.end()) return *found->second;
  char* chars = static_cast<char*>(arena_.allocate(std::max<std::size_t>(name.size(), 1), 1));
  if (!name.empty()) std::memcpy(chars, name.data(), name.size());
  LispSymbol* symbol = make<LispSymbol>();
  symbol->name = std::string_view(chars, name.size());
  symbol->key = symbol;
  symbols_.emplace(symbol->name, symbol);
  const std::string upper = to_upper_ascii(name);
  if (upper != name) {
    symbol->key = &intern(upper);
  } else {
    symbol->form = special_form_named(name);
    symbol->builtin = builtins_.find(name);
  }
  return *symbol;
}

LispValue LispHeap::lambda(std::span<LispSymbol* const> params, LispValue body, LispEnv* env) {
  return LispValue::lambda(make<LispLambda>(symbols(params), body, env));
}

// Copies the parameter pointers into the arena so a lambda does not keep the caller's storage. An
// empty span returns without allocating.
std::span<LispSymbol* const> LispHeap::symbols(std::span<LispSymbol* const> from) {
  if (from.empty()) return {};
  auto* copy = static_cast<LispSymbol**>(arena_.allocate(from.size() * sizeof(LispSymbol*), alignof(LispSymbol*)));
  std::copy(from.begin(), from.end(), copy);
  return {copy, from.size()};
}

LispEnv* LispHeap::environment(LispEnv* parent) { return make<LispEnv>(arena_, parent); }

// last_ makes each append constant time, and the first push sets head_.
void LispListBuilder::push(LispValue v) {
  const LispValue cell = heap_.cons(v, LispValue());
  if (last_ == nullptr) {
    head_ = cell;
  } else {
    last_->rest = cell;
  }
  last_ = &cell.as_cons();
}

// With no pushes the tail becomes the whole value; otherwise it replaces the last cell's nil.
void LispListBuilder::set_tail(LispValue tail) {
  if (last_ == nullptr) {
    head_ = tail;
  } else {
    last_->rest = tail;
  }
}

// Lookups compare key pointers, so bindings made under "x" and "X" are the same. The global
// environment reads the slot on the key symbol.
LispValue* LispEnv::find_here(const LispSymbol& name) {
  if (is_global()) {
    LispSymbol& key = *name.key;
    return key.has_global ? &key.global : nullptr;
  }
  for (Binding& b : bindings())
    if (b.key == name.key) return &b.value;
  return nullptr;
}

// Walks outward through the parents, so the innermost binding shadows the outer ones.
LispValue* LispEnv::find(const LispSymbol& name) {
  for (LispEnv* env = this; env != nullptr; env = env->parent_)
    if (LispValue* slot = env->find_here(name)) return slot;
  return nullptr;
}

// A local define overwrites an existing binding in this environment or appends a new one. Capacity
// grows 4, 8, 16 and so on, and each growth copies into a new arena array.
void LispEnv::define(LispSymbol& name, LispValue value) {
  if (is_global()) {
    name.key->has_global = true;
    name.key->global = value;
    return;
  }
  if (LispValue* slot = find_here(name)) {
    *slot = value;
    return;
  }
  if (size_ == capacity_) {
    const std::size_t capacity = capacity_ == 0 ? 4 : capacity_ * 2;
    Binding* bigger = arena_.allocate_array<Binding>(capacity);
    std::copy(bindings_, bindings_ + size_, bigger);
    bindings_ = bigger;
    capacity_ = capacity;
  }
  bindings_[size_++] = {name.key, value};
}

}  // namespace cad::lisp
