// The list primitives, the equality and kind tests, and SUBST. None of them
// recurses on the native stack, so lists of any length and depth are safe.
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

LispValue one_value(LispArgs args) {
  expect_count(args, 1);
  return args[0];
}

LispValue first(LispInterpreter&, LispArgs args) { return car(one_value(args)); }
LispValue rest(LispInterpreter&, LispArgs args) { return cdr(one_value(args)); }

LispValue make_pair(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  return in.heap().cons(args[0], args[1]);
}

LispValue list(LispInterpreter& in, LispArgs args) {
  LispListBuilder out(in.heap());
  for (std::size_t i = 0; i < args.size(); ++i) out.push(args[i]);
  return out.take();
}

LispValue one_list(LispArgs args) { return expect_list(one_value(args)); }

LispValue length(LispInterpreter&, LispArgs args) {
  std::int64_t n = 0;
  for (LispValue v = one_list(args); v.is_cons(); v = v.as_cons().rest) ++n;
  return LispValue::integer(n);
}

LispValue reverse(LispInterpreter& in, LispArgs args) {
  LispValue out;
  for (LispValue v = one_list(args); v.is_cons(); v = v.as_cons().rest) out = in.heap().cons(v.as_cons().first, out);
  return out;
}

LispValue last(LispInterpreter&, LispArgs args) {
  LispValue v = one_list(args);
  if (v.is_nil()) return v;
  while (v.as_cons().rest.is_cons()) v = v.as_cons().rest;
  return v.as_cons().first;
}

// The lists joined; the last one is shared, not copied.
LispValue append(LispInterpreter& in, LispArgs args) {
  for (std::size_t i = 0; i < args.size(); ++i) expect_list(args[i]);
  if (args.empty()) return {};
  LispListBuilder out(in.heap());
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    for (LispValue v = args[i]; v.is_cons(); v = v.as_cons().rest) out.push(v.as_cons().first);
  if (out.empty()) return args[args.size() - 1];
  out.set_tail(args[args.size() - 1]);
  return out.take();
}

LispValue assoc(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  for (LispValue v = expect_list(args[1]); v.is_cons(); v = v.as_cons().rest) {
    const LispValue entry = v.as_cons().first;
    if (entry.is_cons() && proper_length(entry) > 0 && lisp_equal(entry.as_cons().first, args[0])) return entry;
  }
  return {};
}

LispValue member(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  for (LispValue v = expect_list(args[1]); v.is_cons(); v = v.as_cons().rest)
    if (lisp_equal(v.as_cons().first, args[0])) return v;
  return {};
}

LispValue nth(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  std::int64_t index = expect_integer(args[0]);
  LispValue v = expect_list(args[1]);
  if (index < 0) return {};
  for (; v.is_cons(); v = v.as_cons().rest, --index)
    if (index == 0) return v.as_cons().first;
  return {};
}

LispValue cadr(LispInterpreter&, LispArgs args) { return car(cdr(one_value(args))); }
LispValue caddr(LispInterpreter&, LispArgs args) { return car(cdr(cdr(one_value(args)))); }
LispValue cddr(LispInterpreter&, LispArgs args) { return cdr(cdr(one_value(args))); }

LispValue not_empty(LispArgs args, std::string_view name) {
  const LispValue v = one_value(args);
  if (v.is_nil()) throw LispError::eval(std::string(name) + ": empty list");
  return v;
}

LispValue caar(LispInterpreter&, LispArgs args) { return car(car(not_empty(args, "caar"))); }
LispValue cdar(LispInterpreter&, LispArgs args) { return cdr(car(not_empty(args, "cdar"))); }
LispValue cadar(LispInterpreter&, LispArgs args) { return car(cdr(car(not_empty(args, "cadar")))); }

LispValue atom(LispInterpreter&, LispArgs args) { return truth(!one_value(args).is_cons()); }
LispValue is_null(LispInterpreter&, LispArgs args) { return truth(!one_value(args).truthy()); }

LispValue eq(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  return truth(lisp_equal(args[0], args[1]));
}

template <bool (*Test)(LispValue)>
LispValue kind_test(LispInterpreter&, LispArgs args) {
  return truth(Test(one_value(args)));
}

bool is_number(LispValue v) { return v.is_number(); }
bool is_string(LispValue v) { return v.kind() == LispKind::Str; }
bool is_list(LispValue v) { return v.is_cons() || v.is_nil(); }
bool is_symbol(LispValue v) { return v.is_sym(); }
bool is_integer(LispValue v) { return v.kind() == LispKind::Int; }
bool is_real(LispValue v) { return v.kind() == LispKind::Float; }
bool is_negative(LispValue v) { return expect_number(v).as_number() < 0; }
bool is_zero(LispValue v) { return expect_number(v).as_number() == 0; }

LispValue subst(LispInterpreter& in, LispArgs args) {
  expect_count(args, 3);
  LispListBuilder out(in.heap());
  LispValue v = expect_list(args[2]);
  for (; v.is_cons(); v = v.as_cons().rest) {
    const LispValue item = v.as_cons().first;
    out.push(lisp_equal(item, args[1]) ? args[0] : item);
  }
  if (!v.is_nil()) out.set_tail(v);
  return out.take();
}

constexpr LispBuiltin kLists[] = {
    {"CAR", first},
    {"CDR", rest},
    {"CONS", make_pair},
    {"LIST", list},
    {"LENGTH", length},
    {"REVERSE", reverse},
    {"LAST", last},
    {"APPEND", append},
    {"ASSOC", assoc},
    {"MEMBER", member},
    {"NTH", nth},
    {"CADR", cadr},
    {"CADDR", caddr},
    {"CAAR", caar},
    {"CDAR", cdar},
    {"CDDR", cddr},
    {"CADAR", cadar},
    {"ATOM", atom},
    {"NULL", is_null},
    {"NOT", is_null},
    {"EQ", eq},
    {"EQUAL", equal_first_two},
    {"NUMBERP", kind_test<is_number>},
    {"STRINGP", kind_test<is_string>},
    {"LISTP", kind_test<is_list>},
    {"SYMBOLP", kind_test<is_symbol>},
    {"INTEGERP", kind_test<is_integer>},
    {"REALP", kind_test<is_real>},
    {"MINUSP", kind_test<is_negative>},
    {"ZEROP", kind_test<is_zero>},
    {"SUBST", subst},
};

}  // namespace

std::span<const LispBuiltin> list_primitives() { return kLists; }

}  // namespace cad::lisp
