// The special forms: the heads the evaluator handles itself, before any
// function call, because they decide what of their arguments is evaluated.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/lisp/lisp_interpreter.h"

namespace cad::lisp {
namespace {

LispValue first(LispValue list) { return car(list); }
LispValue second(LispValue list) { return car(cdr(list)); }
LispValue third(LispValue list) { return car(cdr(cdr(list))); }

[[noreturn]] void bad_syntax(std::string_view form) { throw LispError::eval(fmt::format("{}: bad syntax", form)); }

}  // namespace

LispInterpreter::Next LispInterpreter::special_form(SpecialForm form, LispValue args, LispEnv* env) {
  const auto value = [](LispValue v) { return Next{false, v, nullptr}; };
  switch (form) {
    case SpecialForm::Quote: return value(form_quote(args));
    case SpecialForm::If: return form_if(args, env);
    case SpecialForm::Cond: return form_cond(args, env);
    case SpecialForm::While: return value(form_while(args, env));
    case SpecialForm::Setq: return value(form_setq(args, env));
    case SpecialForm::Set: return value(form_set(args, env));
    case SpecialForm::Foreach: return value(form_foreach(args, env));
    case SpecialForm::Repeat: return value(form_repeat(args, env));
    case SpecialForm::And: return value(form_and_or(args, env, true));
    case SpecialForm::Or: return value(form_and_or(args, env, false));
    case SpecialForm::Progn: return form_progn(args, env);
    case SpecialForm::Lambda: return value(form_lambda(args, env));
    case SpecialForm::Defun: return value(form_defun(args, env));
    case SpecialForm::Mapcar: return value(form_mapcar(args, env));
    case SpecialForm::Apply: return value(form_apply(args, env));
    case SpecialForm::None: break;
  }
  return value(LispValue());
}

LispValue LispInterpreter::form_quote(LispValue args) { return first(args); }

LispInterpreter::Next LispInterpreter::form_if(LispValue args, LispEnv* env) {
  const std::int64_t n = proper_length(args);
  if (n < 0) bad_syntax("if");
  if (n < 2) throw LispError::wrong_args(3, n);
  if (eval_in(first(args), env).truthy()) return {true, second(args), env};
  if (n >= 3) return {true, third(args), env};
  return {false, LispValue(), nullptr};
}

LispInterpreter::Next LispInterpreter::form_cond(LispValue args, LispEnv* env) {
  if (proper_length(args) < 0) bad_syntax("cond");
  for (; args.is_cons(); args = args.as_cons().rest) {
    const LispValue clause = args.as_cons().first;
    if (!clause.is_cons() || proper_length(clause) < 0) throw LispError::eval("cond: bad clause");
    const LispValue test = eval_in(clause.as_cons().first, env);
    if (!test.truthy()) continue;
    // Only the first expression after the test counts.
    if (clause.as_cons().rest.is_cons()) return {true, second(clause), env};
    return {false, test, nullptr};
  }
  return {false, LispValue(), nullptr};
}

LispValue LispInterpreter::form_while(LispValue args, LispEnv* env) {
  if (proper_length(args) < 1) bad_syntax("while");
  LispValue result;
  while (eval_in(first(args), env).truthy()) result = eval_body(cdr(args), env);
  return result;
}

void LispInterpreter::assign(LispSymbol& name, LispValue value, LispEnv* env) {
  if (LispValue* slot = env->find(name)) {
    *slot = value;
  } else {
    env->define(name, value);
  }
}

LispValue LispInterpreter::form_setq(LispValue args, LispEnv* env) {
  const std::int64_t n = proper_length(args);
  if (n <= 0) bad_syntax("setq");
  if (n % 2 != 0) throw LispError::eval("setq: requires even number of arguments");
  LispValue result;
  for (; args.is_cons(); args = cdr(cdr(args))) {
    const LispValue name = first(args);
    if (!name.is_sym()) throw LispError::eval("setq: first arg must be symbol");
    result = eval_in(second(args), env);
    assign(name.as_sym(), result, env);
  }
  return result;
}

LispValue LispInterpreter::form_set(LispValue args, LispEnv* env) {
  if (proper_length(args) != 2) bad_syntax("set");
  const LispValue name = eval_in(first(args), env);
  if (!name.is_sym()) bad_syntax("set");
  const LispValue result = eval_in(second(args), env);
  assign(name.as_sym(), result, env);
  return result;
}

LispValue LispInterpreter::form_foreach(LispValue args, LispEnv* env) {
  if (proper_length(args) < 2) bad_syntax("foreach");
  const LispValue name = first(args);
  if (!name.is_sym()) throw LispError::eval("foreach: first arg must be symbol");
  LispValue list = eval_in(second(args), env);
  if (proper_length(list) < 0) bad_syntax("foreach");
  LispEnv* loop_env = heap_.environment(env);
  const LispValue body = cdr(cdr(args));
  LispValue result;
  for (; list.is_cons(); list = list.as_cons().rest) {
    loop_env->define(name.as_sym(), list.as_cons().first);
    result = eval_body(body, loop_env);
  }
  return result;
}

LispValue LispInterpreter::form_repeat(LispValue args, LispEnv* env) {
  if (proper_length(args) < 1) bad_syntax("repeat");
  const LispValue count = eval_in(first(args), env);
  std::int64_t n = 0;
  if (count.kind() == LispKind::Int) {
    n = count.as_int();
  } else if (count.kind() == LispKind::Float && std::isfinite(count.as_float())) {
    n = static_cast<std::int64_t>(std::clamp(count.as_float(), -9.0e18, 9.0e18));
  } else {
    bad_syntax("repeat");
  }
  LispValue result;
  for (std::int64_t i = 0; i < n; ++i) result = eval_body(cdr(args), env);
  return result;
}

// Both answer T or nil, as a truth value, whatever the values tested were.
LispValue LispInterpreter::form_and_or(LispValue args, LispEnv* env, bool is_and) {
  if (proper_length(args) < 0) bad_syntax(is_and ? "and" : "or");
  for (; args.is_cons(); args = args.as_cons().rest) {
    const bool value = eval_in(args.as_cons().first, env).truthy();
    if (value != is_and) return is_and ? LispValue() : LispValue::boolean(true);
  }
  return is_and ? LispValue::boolean(true) : LispValue();
}

LispInterpreter::Next LispInterpreter::form_progn(LispValue args, LispEnv* env) {
  if (proper_length(args) < 0) bad_syntax("progn");
  if (!args.is_cons()) return {false, LispValue(), nullptr};
  for (; args.as_cons().rest.is_cons(); args = args.as_cons().rest) eval_in(args.as_cons().first, env);
  return {true, args.as_cons().first, env};
}

LispValue LispInterpreter::make_lambda(LispValue params, LispValue body, LispEnv* env, std::string_view form) {
  if (proper_length(params) < 0) throw LispError::eval(fmt::format("{}: bad param list", form));
  std::vector<LispSymbol*> names;
  for (; params.is_cons(); params = params.as_cons().rest) {
    const LispValue p = params.as_cons().first;
    if (!p.is_sym()) throw LispError::eval(fmt::format("{}: params must be symbols", form));
    names.push_back(p.as_sym().key);
  }
  return heap_.lambda(names, body, env);
}

LispValue LispInterpreter::form_lambda(LispValue args, LispEnv* env) {
  const std::int64_t n = proper_length(args);
  if (n < 0) bad_syntax("lambda");
  if (n < 2) throw LispError::eval("lambda: requires params and body");
  return make_lambda(first(args), cdr(args), env, "lambda");
}

LispValue LispInterpreter::form_defun(LispValue args, LispEnv* env) {
  const std::int64_t n = proper_length(args);
  if (n < 0) bad_syntax("defun");
  if (n < 3) throw LispError::eval("defun: requires name, params, and body");
  const LispValue name = first(args);
  if (!name.is_sym()) throw LispError::eval("defun: first arg must be symbol");
  env->define(name.as_sym(), make_lambda(second(args), cdr(cdr(args)), env, "defun"));
  return LispValue::symbol(name.as_sym().key);
}

LispValue LispInterpreter::form_mapcar(LispValue args, LispEnv* env) {
  if (proper_length(args) < 2) bad_syntax("mapcar");
  const LispValue fn = eval_in(first(args), env);
  LispValue list = eval_in(second(args), env);  // further lists are not used
  if (proper_length(list) < 0) bad_syntax("mapcar");
  LispListBuilder results(heap_);
  for (; list.is_cons(); list = list.as_cons().rest) {
    ArgFrame frame(arg_stack_);
    arg_stack_.push_back(list.as_cons().first);
    results.push(call(fn, frame.base(), 1, *env));
  }
  return results.take();
}

LispValue LispInterpreter::form_apply(LispValue args, LispEnv* env) {
  if (proper_length(args) < 2) bad_syntax("apply");
  const LispValue fn = eval_in(first(args), env);
  LispValue list = eval_in(second(args), env);
  if (proper_length(list) < 0) bad_syntax("apply");
  ArgFrame frame(arg_stack_);
  for (; list.is_cons(); list = list.as_cons().rest) arg_stack_.push_back(list.as_cons().first);
  return call(fn, frame.base(), frame.count(), *env);
}

}  // namespace cad::lisp
