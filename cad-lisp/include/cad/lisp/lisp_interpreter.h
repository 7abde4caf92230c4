// One LISP interpreter: its heap, its global environment with the
// primitives, and the evaluator. An interpreter lives for one run; nothing of
// it survives the run.
//
// The evaluator loops on tail positions (the chosen branch of IF and COND,
// the last expression of PROGN and of a function body), so tail calls take
// no depth; every other nested evaluation counts one level of depth up to
// kMaxDepth. kMaxSteps evaluations end a run, so a loop
// that never ends cannot hold the single-threaded page for good. One
// evaluation may do work that grows with its arguments, so that work is
// counted as evaluations too: every kBytesPerStep bytes the run's heap holds
// (primitives that copy large lists or texts), every kPairsPerStep pairs a
// primitive walks (LENGTH, EQUAL, MEMBER, PRINT...) and every kBytesPerStep
// bytes of text it reads or prints. A fuzzing harness lowers that budget
// for its whole process, so such a loop ends in milliseconds there.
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

class LispInterpreter final : public LispWalkMeter {
 public:
  static constexpr int kMaxDepth = 10000;
  static constexpr std::uint64_t kMaxSteps = 100'000'000;
  static constexpr std::size_t kBytesPerStep = 64;
  static constexpr std::size_t kPairsPerStep = 16;

  // The evaluations every run of this process may take: kMaxSteps unless
  // set lower. A larger setting is cut to kMaxSteps, so the page's bound holds.
  static std::uint64_t step_budget();
  static void set_step_budget(std::uint64_t steps);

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

  // The work of a primitive beyond its one evaluation; throws the
  // step-limit error once the budget is spent.
  void charge(std::uint64_t pairs, std::uint64_t text_bytes) override;

 private:
  // The evaluator keeps its pending work in frames_, not on the native
  // stack: nesting 10000 deep costs heap memory only, which matters in the
  // browser, where the native stack is small and its overflow would leave
  // the engine unusable. Each frame waits for the value of one
  // sub-expression.
  enum class FrameKind : std::uint8_t {
    CallHead,     // a call's head, when it is not a symbol
    CallArgs,     // a call's arguments: a = those left, b = the function
    Body,         // a = the expressions after the current one
    If,           // a = the arguments, n = their count
    Cond,         // a = the clauses from the current one
    WhileTest,    // a = the arguments, c = the last body value
    WhileBody,    // d = the body expressions left
    Setq,         // a = the pairs from the current one
    SetName,      // a = the arguments
    SetValue,     // b = the symbol
    ForeachList,  // a = the arguments
    ForeachBody,  // b = the elements left, c = the last value, d = the body left
    RepeatCount,  // a = the arguments
    RepeatBody,   // n = the rounds left, c = the last value, d = the body left
    AndOr,        // a = the arguments left, flag = AND
    MapcarFn,     // a = the arguments
    MapcarList,   // b = the function
    MapcarCall,   // c = the elements left, d = the results, e = their last cell
    ApplyFn,      // a = the arguments
    ApplyList,    // b = the function
  };
  struct Frame {
    FrameKind kind;
    bool flag;
    LispEnv* env;
    LispValue a, b, c, d, e;
    std::int64_t n;
    std::size_t base;  // where the call's arguments start on arg_stack_
  };
  // What the evaluator does next: evaluate x in env, or hand value to the
  // newest frame.
  struct Registers {
    LispValue x;
    LispEnv* env = nullptr;
    LispValue value;
    bool evaluating = false;
  };
  static constexpr int kMaxNestedRuns = 100;

  template <class Start>
  LispValue run(Start start);
  void step(Registers& r);
  void resume(Registers& r);
  Frame& push(FrameKind kind, LispEnv* env);
  static void eval_next(Registers& r, LispValue x, LispEnv* env);
  static void give(Registers& r, LispValue value);
  void next_argument(Registers& r);
  void apply_values(LispValue fn, std::size_t base, LispEnv* env, Registers& r);
  void sequence(LispValue body, LispEnv* env, Registers& r);
  // A symbol's value seen from env, or its primitive when it is bound nowhere.
  LispValue function_named(LispSymbol& name, LispEnv& env);
  LispValue lookup(LispSymbol& name, LispEnv& env);
  LispEnv* bind_call(const LispLambda& fn, std::size_t base, std::size_t count);
  void count_step();
  // Evaluations, with the memory held and the work charged counted as them.
  std::uint64_t spent() const;

  void start_form(SpecialForm form, LispValue args, Registers& r);
  void resume_form(Frame& f, Registers& r);
  void next_round(Registers& r);
  void mapcar_next(Registers& r);
  LispValue make_lambda(LispValue params, LispValue body, LispEnv* env, std::string_view form);
  LispValue form_lambda(LispValue args, LispEnv* env);
  LispValue form_defun(LispValue args, LispEnv* env);
  void assign(LispSymbol& name, LispValue value, LispEnv* env);

  LispHeap heap_;
  LispEnv* global_;
  LispBindingContext* bindings_ = nullptr;
  std::vector<LispValue> arg_stack_;
  std::vector<Frame> frames_;
  int nested_runs_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t pairs_walked_ = 0, text_bytes_read_ = 0;
};

}  // namespace cad::lisp
