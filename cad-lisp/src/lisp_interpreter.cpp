#include "cad/lisp/lisp_interpreter.h"

#include "cad/lisp/lisp_reader.h"

namespace cad::lisp {

LispInterpreter::LispInterpreter(const LispBuiltinTable& builtins)
    : heap_(builtins), global_(heap_.environment(nullptr)) {
  for (const std::string_view name : builtins.value_names())
    if (const LispBuiltin* builtin = builtins.find(name)) global_->define(heap_.intern(name), LispValue::builtin(builtin));
}

std::vector<LispValue> LispInterpreter::read_all(std::string_view text) { return LispReader(heap_, text).read_all(); }

void LispInterpreter::count_step() {
  if (++steps_ > kMaxSteps) throw LispError::eval("step limit exceeded");
}

LispValue LispInterpreter::lookup(LispSymbol& name, LispEnv& env) {
  if (const LispValue* slot = env.find(name)) return *slot;
  throw LispError::undefined_variable(name.name);
}

LispValue LispInterpreter::function_named(LispSymbol& name, LispEnv& env) {
  if (const LispValue* slot = env.find(name)) return *slot;
  if (const LispBuiltin* builtin = name.key->builtin) return LispValue::builtin(builtin);
  throw LispError::undefined_variable(name.name);
}

LispValue LispInterpreter::eval(LispValue x, LispEnv& env) { return eval_in(x, &env); }

LispEnv* LispInterpreter::bind_call(const LispLambda& fn, std::size_t base, std::size_t count) {
  if (count != fn.params.size())
    throw LispError::wrong_args(static_cast<std::int64_t>(fn.params.size()), static_cast<std::int64_t>(count));
  LispEnv* env = heap_.environment(fn.env);
  for (std::size_t i = 0; i < count; ++i) env->define(*fn.params[i], arg_stack_[base + i]);
  return env;
}

LispValue LispInterpreter::eval_body(LispValue body, LispEnv* env) {
  LispValue result;
  for (; body.is_cons(); body = body.as_cons().rest) result = eval_in(body.as_cons().first, env);
  return result;
}

LispValue LispInterpreter::call(LispValue fn, std::size_t base, std::size_t count, LispEnv& env) {
  if (fn.is_sym()) fn = function_named(fn.as_sym(), env);
  switch (fn.kind()) {
    case LispKind::Lambda: {
      const LispLambda& lambda = fn.as_lambda();
      return eval_body(lambda.body, bind_call(lambda, base, count));
    }
    case LispKind::Builtin: return fn.as_builtin().fn(*this, LispArgs(arg_stack_, base, count));
    default: throw LispError::not_a_function(fn);
  }
}

LispValue LispInterpreter::apply(LispValue fn, std::span<const LispValue> args, LispEnv& env) {
  ArgFrame frame(arg_stack_);
  arg_stack_.insert(arg_stack_.end(), args.begin(), args.end());
  return call(fn, frame.base(), frame.count(), env);
}

LispValue LispInterpreter::eval_in(LispValue x, LispEnv* env) {
  DepthGuard depth(depth_);
  for (;;) {
    count_step();
    switch (x.kind()) {
      case LispKind::Sym: return lookup(x.as_sym(), *env);
      case LispKind::Cons: break;
      case LispKind::Lambda:
      case LispKind::Builtin: throw LispError::eval("Cannot eval: " + print_value(x));
      default: return x;
    }
    const LispValue head = x.as_cons().first;
    const LispValue args = x.as_cons().rest;
    if (head.is_sym()) {
      if (const SpecialForm form = head.as_sym().key->form; form != SpecialForm::None) {
        const Next next = special_form(form, args, env);
        if (!next.loop) return next.value;
        x = next.value;
        env = next.env;
        continue;
      }
    }
    const LispValue fn = head.is_sym() ? function_named(head.as_sym(), *env) : eval_in(head, env);
    ArgFrame frame(arg_stack_);
    for (LispValue a = args; !a.is_nil(); a = a.as_cons().rest) {
      if (!a.is_cons()) throw LispError::eval("bad function call");
      const LispValue value = eval_in(a.as_cons().first, env);
      arg_stack_.push_back(value);
    }
    if (fn.kind() != LispKind::Lambda) return call(fn, frame.base(), frame.count(), *env);
    // A function body's last expression is evaluated here, in the loop, so a
    // tail call takes no depth.
    const LispLambda& lambda = fn.as_lambda();
    LispEnv* call_env = bind_call(lambda, frame.base(), frame.count());
    LispValue body = lambda.body;
    if (!body.is_cons()) return LispValue();
    for (; body.as_cons().rest.is_cons(); body = body.as_cons().rest) eval_in(body.as_cons().first, call_env);
    x = body.as_cons().first;
    env = call_env;
  }
}

}  // namespace cad::lisp
