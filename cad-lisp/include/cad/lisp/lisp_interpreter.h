// One LISP interpreter: its heap, its global environment with the
// primitives, and the evaluator. An interpreter lives for one run; nothing of
// it survives the run.
//
// The evaluator loops on tail positions (the chosen branch of IF and COND,
// the last expression of PROGN and of a function body), so tail calls take
// neither depth nor native stack; every other nested evaluation counts one
// level of depth up to kMaxDepth. kMaxSteps evaluations end a run, so a loop
// that never ends cannot hold the single-threaded page for good.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cad/lisp/lisp_builtins.h"
#include "cad/lisp/lisp_env.h"
#include "cad/lisp/lisp_error.h"
#include "cad/lisp/lisp_heap.h"

namespace cad::lisp {

class LispBindingContext;

class LispInterpreter {
 public:
  static constexpr int kMaxDepth = 10000;
  static constexpr std::uint64_t kMaxSteps = 100'000'000;

  explicit LispInterpreter(const LispBuiltinTable& builtins = lisp_builtins());
  LispInterpreter(const LispInterpreter&) = delete;
  LispInterpreter& operator=(const LispInterpreter&) = delete;

  LispHeap& heap() { return heap_; }
  LispEnv& global() { return *global_; }

  // The drawing bindings' state for this run; null outside a run on a drawing.
  LispBindingContext* bindings() const { return bindings_; }
  void set_bindings(LispBindingContext* bindings) { bindings_ = bindings; }

  // Every expression of the text, read before any is evaluated.
  std::vector<LispValue> read_all(std::string_view text);
  // Throws LispError.
  LispValue eval(LispValue x, LispEnv& env);
  LispValue eval(LispValue x) { return eval(x, *global_); }
  // Calls a function value (a lambda, a primitive, or a symbol naming one)
  // with arguments that are not evaluated again.
  LispValue apply(LispValue fn, std::span<const LispValue> args, LispEnv& env);

  std::uint64_t steps() const { return steps_; }

 private:
  // What a special form hands back: its value, or (loop) an expression to
  // evaluate next in tail position, in env.
  struct Next {
    bool loop;
    LispValue value;
    LispEnv* env;
  };
  class ArgFrame;
  class DepthGuard;

  LispValue eval_in(LispValue x, LispEnv* env);
  Next special_form(SpecialForm form, LispValue args, LispEnv* env);
  // A symbol's value seen from env, or its primitive when it is bound nowhere.
  LispValue function_named(LispSymbol& name, LispEnv& env);
  LispValue lookup(LispSymbol& name, LispEnv& env);
  LispEnv* bind_call(const LispLambda& fn, std::size_t base, std::size_t count);
  LispValue call(LispValue fn, std::size_t base, std::size_t count, LispEnv& env);
  LispValue eval_body(LispValue body, LispEnv* env);
  void count_step();

  LispValue form_quote(LispValue args);
  Next form_if(LispValue args, LispEnv* env);
  Next form_cond(LispValue args, LispEnv* env);
  LispValue form_while(LispValue args, LispEnv* env);
  LispValue form_setq(LispValue args, LispEnv* env);
  LispValue form_set(LispValue args, LispEnv* env);
  LispValue form_foreach(LispValue args, LispEnv* env);
  LispValue form_repeat(LispValue args, LispEnv* env);
  LispValue form_and_or(LispValue args, LispEnv* env, bool is_and);
  Next form_progn(LispValue args, LispEnv* env);
  LispValue form_lambda(LispValue args, LispEnv* env);
  LispValue form_defun(LispValue args, LispEnv* env);
  LispValue form_mapcar(LispValue args, LispEnv* env);
  LispValue form_apply(LispValue args, LispEnv* env);
  LispValue make_lambda(LispValue params, LispValue body, LispEnv* env, std::string_view form);
  void assign(LispSymbol& name, LispValue value, LispEnv* env);

  LispHeap heap_;
  LispEnv* global_;
  LispBindingContext* bindings_ = nullptr;
  std::vector<LispValue> arg_stack_;
  int depth_ = 0;
  std::uint64_t steps_ = 0;
};

// Keeps the arguments of one call on the argument stack and drops them when
// the call is done, also when it fails.
class LispInterpreter::ArgFrame {
 public:
  explicit ArgFrame(std::vector<LispValue>& stack) : stack_(stack), base_(stack.size()) {}
  ~ArgFrame() { stack_.resize(base_); }
  ArgFrame(const ArgFrame&) = delete;
  ArgFrame& operator=(const ArgFrame&) = delete;
  std::size_t base() const { return base_; }
  std::size_t count() const { return stack_.size() - base_; }

 private:
  std::vector<LispValue>& stack_;
  std::size_t base_;
};

class LispInterpreter::DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) {
    if (++depth_ > kMaxDepth) {
      --depth_;
      throw LispError::stack_overflow();
    }
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace cad::lisp
