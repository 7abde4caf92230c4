/*
 * Runs Lisp with an explicit machine instead of native recursion. Registers hold either an
 * expression still to evaluate or a finished value, frames_ holds pending work, and arg_stack_
 * holds evaluated arguments. run loops, calling step on expressions and resume on values, until
 * frames_ is back at the height where that run began. Every step and every charge recomputes a
 * cost from steps, arena bytes, text bytes read and pairs walked, and compares it with a budget
 * shared by the whole process. kMaxDepth bounds frames and kMaxNestedRuns bounds re-entry from
 * primitives.
 */
#include "cad/lisp/lisp_interpreter.h"

#include <algorithm>
#include <atomic>

#include "cad/lisp/lisp_reader.h"

namespace cad::lisp {
namespace {

// Shared by every interpreter in the process. Relaxed ordering is enough because only the value
// itself is read.
std::atomic<std::uint64_t> step_budget_of_process{LispInterpreter::kMaxSteps};

}  // namespace

std::uint64_t LispInterpreter::step_budget() { return step_budget_of_process.load(std::memory_order_relaxed); }

void LispInterpreter::set_step_budget(std::uint64_t steps) {
  // Clamped to kMaxSteps, so the budget can be lowered but never raised past it.
  step_budget_of_process.store(std::min(steps, kMaxSteps), std::memory_order_relaxed);
}

LispInterpreter::LispInterpreter(const LispBuiltinTable& builtins)
    : heap_(builtins), global_(heap_.environment(nullptr)) {
  // Binds each value name in the global environment to its builtin. Value-only names get a builtin
  // whose function is null.
  for (const LispBuiltin* builtin : builtins.values())
    global_->define(heap_.intern(builtin->name), LispValue::builtin(builtin));
}

std::vector<LispValue> LispInterpreter::read_all(std::string_view text) { return LispReader(heap_, text).read_all(); }

std::uint64_t LispInterpreter::spent() const {
  // Integer division means bytes and pairs count only in whole units of kBytesPerStep and
  // kPairsPerStep.
  return steps_ + (heap_.arena().bytes_in_use() + text_bytes_read_) / kBytesPerStep + pairs_walked_ / kPairsPerStep;
}

void LispInterpreter::count_step() {
  ++steps_;
  if (spent() > step_budget()) throw LispError::eval("step limit exceeded");
}

// Primitives call this to pay for work done outside step, as expect_read_string does for string
// length.
void LispInterpreter::charge(std::uint64_t pairs, std::uint64_t text_bytes) {
  pairs_walked_ += pairs;
  text_bytes_read_ += text_bytes;
  if (spent() > step_budget()) throw LispError::eval("step limit exceeded");
}

LispValue LispInterpreter::lookup(LispSymbol& name, LispEnv& env) {
  if (const LispValue* slot = env.find(name)) return *slot;
  throw LispError::undefined_variable(name.name);
}

// With no binding, falls back to the key's builtin. A registered name that is not a value, such as
// LAST or CADR, can therefore be called while having no variable value. A local variable of the
// same name takes precedence.
LispValue LispInterpreter::function_named(LispSymbol& name, LispEnv& env) {
  if (const LispValue* slot = env.find(name)) return *slot;
  if (const LispBuiltin* builtin = name.key->builtin) return LispValue::builtin(builtin);
  throw LispError::undefined_variable(name.name);
}

// The argument count must equal the parameter count exactly. The new environment's parent is the
// environment the lambda captured, not the caller's.
LispEnv* LispInterpreter::bind_call(const LispLambda& fn, std::size_t base, std::size_t count) {
  if (count != fn.params.size())
    throw LispError::wrong_args(static_cast<std::int64_t>(fn.params.size()), static_cast<std::int64_t>(count));
  LispEnv* env = heap_.environment(fn.env);
  for (std::size_t i = 0; i < count; ++i) env->define(*fn.params[i], arg_stack_[base + i]);
  return env;
}

// A primitive that evaluates (EVAL) or applies comes back in here; that
// nesting does take native stack, so it has a small bound of its own.
template <class Start>
LispValue LispInterpreter::run(Start start) {
  if (nested_runs_ >= kMaxNestedRuns) throw LispError::stack_overflow();
  // The destructor cuts frames_ and arg_stack_ back to their heights at entry, so a throw in the
  // middle of a run leaves both stacks as the outer run had them.
  struct Restore {
    LispInterpreter& in;
    std::size_t frames, args;
    ~Restore() {
      in.frames_.resize(frames);
      in.arg_stack_.resize(args);
      --in.nested_runs_;
    }
  } restore{*this, frames_.size(), arg_stack_.size()};
  ++nested_runs_;
  Registers r;
  start(r);
  for (;;) {
    if (r.evaluating) {
      step(r);
    } else if (frames_.size() == restore.frames) {
      return r.value;
    } else {
      resume(r);
    }
  }
}

LispValue LispInterpreter::eval(LispValue x, LispEnv& env) {
  return run([&](Registers& r) { eval_next(r, x, &env); });
}

LispValue LispInterpreter::apply(LispValue fn, std::span<const LispValue> args, LispEnv& env) {
  return run([&](Registers& r) {
    const std::size_t base = arg_stack_.size();
    // base is the height before the copy, so the arguments look exactly as if they had just been
    // evaluated.
    arg_stack_.insert(arg_stack_.end(), args.begin(), args.end());
    apply_values(fn, base, &env, r);
  });
}

LispInterpreter::Frame& LispInterpreter::push(FrameKind kind, LispEnv* env) {
  // The returned reference is good only until the next push, since frames_ may reallocate.
  if (frames_.size() >= static_cast<std::size_t>(kMaxDepth)) throw LispError::stack_overflow();
  frames_.push_back(Frame{kind, false, env, {}, {}, {}, {}, {}, 0, 0});
  return frames_.back();
}

void LispInterpreter::eval_next(Registers& r, LispValue x, LispEnv* env) {
  r.x = x;
  r.env = env;
  r.evaluating = true;
}

void LispInterpreter::give(Registers& r, LispValue value) {
  r.value = value;
  r.evaluating = false;
}

void LispInterpreter::step(Registers& r) {
  count_step();
  const LispValue x = r.x;
  switch (x.kind()) {
    case LispKind::Sym:
      return give(r, lookup(x.as_sym(), *r.env));
    case LispKind::Cons:
      break;
    case LispKind::Lambda:
    case LispKind::Builtin:
      throw LispError::eval("Cannot eval: " + print_value(x, this));
    default:
      return give(r, x);
  }
  const LispValue head = x.as_cons().first;
  const LispValue args = x.as_cons().rest;
  if (head.is_sym()) {
    // The form is read through the key, so lower-case names work, and a local binding of the same
    // name does not override it.
    if (const SpecialForm form = head.as_sym().key->form; form != SpecialForm::None) return start_form(form, args, r);
    const LispValue fn = function_named(head.as_sym(), *r.env);
    Frame& f = push(FrameKind::CallArgs, r.env);
    f.a = args;
    f.b = fn;
    f.base = arg_stack_.size();
    return next_argument(r);
  }
  Frame& f = push(FrameKind::CallHead, r.env);
  f.a = args;
  f.base = arg_stack_.size();
  r.x = head;
}

void LispInterpreter::next_argument(Registers& r) {
  Frame& f = frames_.back();
  // Arguments are evaluated left to right, one per pass through the loop.
  if (f.a.is_cons()) {
    const LispValue arg = f.a.as_cons().first;
    f.a = f.a.as_cons().rest;
    return eval_next(r, arg, f.env);
  }
  // Reached after the proper part of an improper argument list has been evaluated.
  if (!f.a.is_nil()) throw LispError::eval("bad function call");
  const LispValue fn = f.b;
  const std::size_t base = f.base;
  LispEnv* env = f.env;
  // The frame is popped before applying, so a lambda body starts with no leftover call frame and
  // tail calls do not grow frames_.
  frames_.pop_back();
  apply_values(fn, base, env, r);
}

// The arguments from base up are evaluated; a function body continues in
// this loop (its last expression in tail position), a primitive answers now.
void LispInterpreter::apply_values(LispValue fn, std::size_t base, LispEnv* env, Registers& r) {
  // This happens when a call head evaluates to a symbol, or when apply is given one.
  if (fn.is_sym()) fn = function_named(fn.as_sym(), *env);
  const std::size_t count = arg_stack_.size() - base;
  switch (fn.kind()) {
    case LispKind::Lambda: {
      const LispLambda& lambda = fn.as_lambda();
      LispEnv* call_env = bind_call(lambda, base, count);
      // The arguments were copied into the new environment, so their stack slots can go.
      arg_stack_.resize(base);
      return sequence(lambda.body, call_env, r);
    }
    case LispKind::Builtin: {
      // Reached when a value-only builtin is called through a variable. For example, (setq f
      // mapcar) followed by (f ...) throws undefined_function for MAPCAR.
      if (fn.as_builtin().fn == nullptr) throw LispError::undefined_function(fn.as_builtin().name);
      // The view covers base to base + count. A primitive that re-enters run pushes above it, and
      // that run cuts the stack back on return.
      const LispValue value = fn.as_builtin().fn(*this, LispArgs(arg_stack_, base, count));
      arg_stack_.resize(base);
      return give(r, value);
    }
    default:
      throw LispError::not_a_function(fn, this);
  }
}

// An empty body gives nil. A Body frame is pushed only when more expressions follow, so the last
// one runs with no frame of its own.
void LispInterpreter::sequence(LispValue body, LispEnv* env, Registers& r) {
  if (!body.is_cons()) return give(r, LispValue());
  if (body.as_cons().rest.is_cons()) push(FrameKind::Body, env).a = body.as_cons().rest;
  eval_next(r, body.as_cons().first, env);
}

void LispInterpreter::resume(Registers& r) {
  Frame& f = frames_.back();
  switch (f.kind) {
    case FrameKind::CallHead:
      // The head's value becomes the function, and the same frame carries on gathering arguments.
      f.b = r.value;
      f.kind = FrameKind::CallArgs;
      return next_argument(r);
    case FrameKind::CallArgs:
      arg_stack_.push_back(r.value);
      return next_argument(r);
    case FrameKind::Body: {
      const LispValue rest = f.a;
      LispEnv* env = f.env;
      // f.a is always a cons here, because sequence creates a Body frame only for a cons rest.
      if (rest.as_cons().rest.is_cons()) {
        f.a = rest.as_cons().rest;
      } else {
        frames_.pop_back();  // the last expression is in tail position
      }
      return eval_next(r, rest.as_cons().first, env);
    }
    default:
      // Any other frame kind belongs to a special form.
      return resume_form(f, r);
  }
}

}  // namespace cad::lisp
