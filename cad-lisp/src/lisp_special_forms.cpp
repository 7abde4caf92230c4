// The special forms: the heads the evaluator handles itself, before any
// function call, because they decide what of their arguments is evaluated.
// Each starts here and, when it waits for a sub-expression, resumes from
// its frame with that value (see the frame kinds in lisp_interpreter.h).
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

// A clause must be a non-empty proper list whose first element is its test.
void check_clause(LispValue clause) {
  if (!clause.is_cons() || proper_length(clause) < 0) throw LispError::eval("cond: bad clause");
}

void check_setq_name(LispValue name) {
  if (!name.is_sym()) throw LispError::eval("setq: first arg must be symbol");
}

}  // namespace

// If env->find gives a slot, that binding is overwritten; otherwise the name is defined in env
// itself.
void LispInterpreter::assign(LispSymbol& name, LispValue value, LispEnv* env) {
  if (LispValue* slot = env->find(name)) {
    *slot = value;
  } else {
    env->define(name, value);
  }
}

// Each form checks its shape, pushes a frame that records what is left to do, and starts
// evaluating its first sub-expression; resume_form takes over when that value arrives. Forms that
// need no evaluation give their value at once.
void LispInterpreter::start_form(SpecialForm form, LispValue args, Registers& r) {
  LispEnv* env = r.env;
  const std::int64_t n = proper_length(args);
  switch (form) {
    case SpecialForm::Quote:
      return give(r, first(args));
    case SpecialForm::If: {
      if (n < 0) bad_syntax("if");
      // IF needs a test and a then-branch; the else-branch is optional.
      if (n < 2) throw LispError::wrong_args(3, n);
      Frame& f = push(FrameKind::If, env);
      f.a = args;
      f.n = n;
      return eval_next(r, first(args), env);
    }
    case SpecialForm::Cond:
      if (n < 0) bad_syntax("cond");
      if (n == 0) return give(r, LispValue());
      check_clause(first(args));
      push(FrameKind::Cond, env).a = args;
      return eval_next(r, first(first(args)), env);
    case SpecialForm::While:
      if (n < 1) bad_syntax("while");
      push(FrameKind::WhileTest, env).a = args;
      return eval_next(r, first(args), env);
    case SpecialForm::Setq:
      // The count must be positive and even. Only the first name is checked here; each later name
      // is checked when its turn comes in resume_form.
      if (n <= 0) bad_syntax("setq");
      if (n % 2 != 0) throw LispError::eval("setq: requires even number of arguments");
      check_setq_name(first(args));
      push(FrameKind::Setq, env).a = args;
      return eval_next(r, second(args), env);
    case SpecialForm::Set:
      // SET evaluates both arguments, and the first one must evaluate to a symbol.
      if (n != 2) bad_syntax("set");
      push(FrameKind::SetName, env).a = args;
      return eval_next(r, first(args), env);
    case SpecialForm::Foreach:
      if (n < 2) bad_syntax("foreach");
      if (!first(args).is_sym()) throw LispError::eval("foreach: first arg must be symbol");
      push(FrameKind::ForeachList, env).a = args;
      return eval_next(r, second(args), env);
    case SpecialForm::Repeat:
      if (n < 1) bad_syntax("repeat");
      push(FrameKind::RepeatCount, env).a = args;
      return eval_next(r, first(args), env);
    case SpecialForm::And:
    case SpecialForm::Or: {
      const bool is_and = form == SpecialForm::And;
      if (n < 0) bad_syntax(is_and ? "and" : "or");
      // Both answer T or nil, whatever the values tested were.
      if (n == 0) return give(r, is_and ? LispValue::boolean(true) : LispValue());
      Frame& f = push(FrameKind::AndOr, env);
      // The frame keeps the expressions after the first one, and the flag records whether this is
      // AND or OR.
      f.a = cdr(args);
      f.flag = is_and;
      return eval_next(r, first(args), env);
    }
    case SpecialForm::Progn:
      if (n < 0) bad_syntax("progn");
      return sequence(args, env, r);
    case SpecialForm::Lambda:
      return give(r, form_lambda(args, env));
    case SpecialForm::Defun:
      return give(r, form_defun(args, env));
    case SpecialForm::Mapcar:
      if (n < 2) bad_syntax("mapcar");
      push(FrameKind::MapcarFn, env).a = args;
      return eval_next(r, first(args), env);
    case SpecialForm::Apply:
      if (n < 2) bad_syntax("apply");
      push(FrameKind::ApplyFn, env).a = args;
      return eval_next(r, first(args), env);
    case SpecialForm::None:
      break;
  }
  // SpecialForm::None is not a form, so it gives Nil.
  give(r, LispValue());
}

// The value in r was just computed for the top frame f; each case either evaluates the next piece
// and leaves f in place, or pops f and gives the form's value.
void LispInterpreter::resume_form(Frame& f, Registers& r) {
  const LispValue value = r.value;
  LispEnv* env = f.env;
  switch (f.kind) {
    case FrameKind::If: {
      const LispValue args = f.a;
      const std::int64_t n = f.n;
      frames_.pop_back();  // the branch is in tail position
      if (value.truthy()) return eval_next(r, second(args), env);
      if (n >= 3) return eval_next(r, third(args), env);
      return give(r, LispValue());
    }
    case FrameKind::Cond: {
      const LispValue clause = first(f.a);
      if (value.truthy()) {
        frames_.pop_back();
        // Only the first expression after the test counts, in tail position.
        if (clause.as_cons().rest.is_cons()) return eval_next(r, second(clause), env);
        // A clause with only a test answers with the test's value, so (COND (5)) gives 5.
        return give(r, value);
      }
      // The test failed, so the walk moves to the next clause; when none are left, COND gives Nil.
      f.a = cdr(f.a);
      if (!f.a.is_cons()) {
        frames_.pop_back();
        return give(r, LispValue());
      }
      check_clause(first(f.a));
      return eval_next(r, first(first(f.a)), env);
    }
    case FrameKind::WhileTest:
      if (!value.truthy()) {
        // The loop's value is the last body value saved in f.c.
        const LispValue last = f.c;
        frames_.pop_back();
        return give(r, last);
      }
      // f.d holds the body expressions still to run this round.
      f.kind = FrameKind::WhileBody;
      f.d = cdr(f.a);
      return next_round(r);
    case FrameKind::WhileBody:
    case FrameKind::ForeachBody:
    case FrameKind::RepeatBody:
      f.c = value;
      return next_round(r);
    case FrameKind::Setq:
      // Binds the current name, then skips past that name and its value expression.
      assign(first(f.a).as_sym(), value, env);
      f.a = cdr(cdr(f.a));
      if (!f.a.is_cons()) {
        frames_.pop_back();
        return give(r, value);
      }
      check_setq_name(first(f.a));
      return eval_next(r, second(f.a), env);
    case FrameKind::SetName:
      if (!value.is_sym()) bad_syntax("set");
      f.b = value;
      f.kind = FrameKind::SetValue;
      return eval_next(r, second(f.a), env);
    case FrameKind::SetValue: {
      LispSymbol& name = f.b.as_sym();
      frames_.pop_back();
      assign(name, value, env);
      return give(r, value);
    }
    case FrameKind::ForeachList:
      if (proper_length(value) < 0) bad_syntax("foreach");
      // The new child environment holds the loop variable, so defining it each round shadows an
      // outer variable of the same name instead of overwriting it.
      f.env = heap_.environment(env);  // the loop variable lives here
      f.b = value;
      f.kind = FrameKind::ForeachBody;
      return next_round(r);
    case FrameKind::RepeatCount:
      // The count may be an Int, or a finite Float clamped to ±9e18 and truncated, so 2.7 gives 2;
      // a count of 0 or less runs no rounds.
      if (value.kind() == LispKind::Int) {
        f.n = value.as_int();
      } else if (value.kind() == LispKind::Float && std::isfinite(value.as_float())) {
        f.n = static_cast<std::int64_t>(std::clamp(value.as_float(), -9.0e18, 9.0e18));
      } else {
        bad_syntax("repeat");
      }
      f.kind = FrameKind::RepeatBody;
      return next_round(r);
    case FrameKind::AndOr: {
      const bool is_and = f.flag;
      // AND stops at the first false value and OR at the first true one; for example, (AND 1 nil
      // 2) gives nil without evaluating 2.
      if (value.truthy() != is_and) {
        frames_.pop_back();
        return give(r, is_and ? LispValue() : LispValue::boolean(true));
      }
      if (!f.a.is_cons()) {
        frames_.pop_back();
        return give(r, is_and ? LispValue::boolean(true) : LispValue());
      }
      const LispValue next = first(f.a);
      f.a = cdr(f.a);
      return eval_next(r, next, env);
    }
    case FrameKind::MapcarFn:
      f.b = value;
      f.kind = FrameKind::MapcarList;
      return eval_next(r, second(f.a), env);  // further lists are not used
    case FrameKind::MapcarList:
      // The evaluated list must be proper; f.c then holds the elements still to be passed to the
      // function.
      if (proper_length(value) < 0) bad_syntax("mapcar");
      f.c = value;
      f.kind = FrameKind::MapcarCall;
      return mapcar_next(r);
    case FrameKind::MapcarCall: {
      // Results are appended at the tail, with f.d as the head and f.e as the last cell; f.e is
      // Nil until the first result arrives. This keeps the results in element order without
      // reversing them.
      const LispValue cell = heap_.cons(value, LispValue());
      if (f.e.is_nil()) {
        f.d = cell;
      } else {
        f.e.as_cons().rest = cell;
      }
      f.e = cell;
      return mapcar_next(r);
    }
    case FrameKind::ApplyFn:
      f.b = value;
      f.kind = FrameKind::ApplyList;
      return eval_next(r, second(f.a), env);
    case FrameKind::ApplyList: {
      // Every element becomes an argument of one evaluation.
      if (proper_length(value, this) < 0) bad_syntax("apply");
      const LispValue fn = f.b;
      frames_.pop_back();
      // `base` marks where this call's arguments begin on arg_stack_; apply_values takes the
      // values pushed above it.
      const std::size_t base = arg_stack_.size();
      for (LispValue v = value; v.is_cons(); v = v.as_cons().rest) arg_stack_.push_back(v.as_cons().first);
      return apply_values(fn, base, env, r);
    }
    default:
      break;
  }
}

// The body of WHILE, FOREACH or REPEAT: its next expression, or the next
// round (a new test, element or count), or the loop's value when done.
void LispInterpreter::next_round(Registers& r) {
  Frame& f = frames_.back();
  for (;;) {
    // Runs the rest of this round's body first; only when it is used up does the code below start
    // the next round.
    if (f.d.is_cons()) {
      const LispValue next = f.d.as_cons().first;
      f.d = f.d.as_cons().rest;
      return eval_next(r, next, f.env);
    }
    count_step();  // an empty body still takes time per round
    bool again = false;
    switch (f.kind) {
      case FrameKind::WhileBody:
        f.kind = FrameKind::WhileTest;
        return eval_next(r, first(f.a), f.env);
      case FrameKind::ForeachBody:
        if (f.b.is_cons()) {
          // Binds the next element in the loop's own environment, then resets f.d to the whole
          // body, which comes after the name and the list expression.
          f.env->define(first(f.a).as_sym(), f.b.as_cons().first);
          f.b = f.b.as_cons().rest;
          f.d = cdr(cdr(f.a));
          again = true;
        }
        break;
      case FrameKind::RepeatBody:
        // f.n is the number of rounds still to run: a count of 3 runs the body three times and
        // then ends.
        if (f.n > 0) {
          --f.n;
          f.d = cdr(f.a);
          again = true;
        }
        break;
      default:
        break;
    }
    // No round is left, so the loop gives the last body value it saved.
    if (!again) {
      const LispValue last = f.c;
      frames_.pop_back();
      return give(r, last);
    }
  }
}

// When the list is used up, gives the collected results, which are Nil for an empty list;
// otherwise it calls the function on the next element, and the result comes back through
// MapcarCall.
void LispInterpreter::mapcar_next(Registers& r) {
  Frame& f = frames_.back();
  if (!f.c.is_cons()) {
    const LispValue results = f.d;
    frames_.pop_back();
    return give(r, results);
  }
  const LispValue element = f.c.as_cons().first;
  f.c = f.c.as_cons().rest;
  const std::size_t base = arg_stack_.size();
  arg_stack_.push_back(element);  // passed as it is, never evaluated again
  apply_values(f.b, base, f.env, r);
}

// The parameter list must be a proper list of symbols. The lambda keeps their keys, the body as a
// list of expressions, and the environment it was made in.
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

// Defines the new function in the current environment and answers with the name as a symbol, so
// (DEFUN F (X) X) gives F.
LispValue LispInterpreter::form_defun(LispValue args, LispEnv* env) {
  const std::int64_t n = proper_length(args);
  if (n < 0) bad_syntax("defun");
  if (n < 3) throw LispError::eval("defun: requires name, params, and body");
  const LispValue name = first(args);
  if (!name.is_sym()) throw LispError::eval("defun: first arg must be symbol");
  env->define(name.as_sym(), make_lambda(second(args), cdr(cdr(args)), env, "defun"));
  return LispValue::symbol(name.as_sym().key);
}

}  // namespace cad::lisp
