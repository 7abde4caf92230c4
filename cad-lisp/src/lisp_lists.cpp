// The list primitives, the equality and kind tests, and SUBST. None of them
// recurses on the native stack, so lists of any length and depth are safe.
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// Checks that exactly one argument was passed and returns it; the one-argument primitives below
// all start here, so a wrong count raises the same error everywhere.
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

// Counts pairs through list_length, so a dotted list counts only its pairs: (1 2 . 3) gives 2,
// because the walk stops at the non-pair tail 3.
LispValue length(LispInterpreter& in, LispArgs args) { return LispValue::integer(list_length(in, one_list(args))); }

// Conses each element onto the front of a list that starts as Nil, so (1 2 3) becomes (1), then (2
// 1), then (3 2 1); a dotted tail is dropped.
LispValue reverse(LispInterpreter& in, LispArgs args) {
  LispValue out;
  find_in_list(in, one_list(args), [&](LispValue element) {
    out = in.heap().cons(element, out);
    return false;
  });
  return out;
}

// Returns the last element, not the last pair, by overwriting `element` on every step of the walk;
// an empty list leaves it Nil, and (1 2 3) gives 3.
LispValue last(LispInterpreter& in, LispArgs args) {
  const LispValue list = one_list(args);
  LispValue element;
  find_in_list(in, list, [&](LispValue each) {
    element = each;
    return false;
  });
  return element;
}

// The lists joined; the last one is shared, not copied.
LispValue append(LispInterpreter& in, LispArgs args) {
  // Every argument is checked first, so a non-list anywhere raises the error before any pair is
  // built.
  for (std::size_t i = 0; i < args.size(); ++i) expect_list(args[i]);
  if (args.empty()) return {};
  LispListBuilder out(in.heap());
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    find_in_list(in, args[i], [&](LispValue element) {
      out.push(element);
      return false;
    });
  // When the copied lists gave no elements, the last argument is returned as it is; for example,
  // (APPEND nil '(1)) returns that very list.
  if (out.empty()) return args[args.size() - 1];
  out.set_tail(args[args.size() - 1]);
  return out.take();
}

// Walks the alist for the first entry that is a pair and whose car is lisp_equal to the key;
// entries that are not pairs are passed over.
LispValue assoc(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  const LispListHit hit = find_in_list(in, expect_list(args[1]), [&](LispValue entry) {
    return entry.is_cons() && proper_length(entry, &in) > 0 && lisp_equal(entry.as_cons().first, args[0], &in);
  });
  // hit.pair() is Nil when nothing matched, so car gives the entry found or Nil.
  return car(hit.pair());
}

// Returns the tail that starts at the first matching element, so (MEMBER 2 '(1 2 3)) gives (2 3),
// or Nil when nothing matches.
LispValue member(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  return find_in_list(in, expect_list(args[1]), [&](LispValue element) { return lisp_equal(element, args[0], &in); })
      .pair();
}

LispValue nth(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  const std::int64_t index = expect_integer(args[0]);
  const LispValue list = expect_list(args[1]);
  if (index < 0) return {};
  // The counter `at` numbers the elements as they are visited, and the walk stops where it equals
  // `index`: index 0 stops on the first pair. An index past the end leaves Nil as the pair, and a
  // negative index was already answered with Nil above, since no count could ever equal it.
  return car(find_in_list(in, list, [&, at = std::int64_t{0}](LispValue) mutable { return at++ == index; }).pair());
}

LispValue cadr(LispInterpreter&, LispArgs args) { return car(cdr(one_value(args))); }
LispValue caddr(LispInterpreter&, LispArgs args) { return car(cdr(cdr(one_value(args)))); }
LispValue cddr(LispInterpreter&, LispArgs args) { return cdr(cdr(one_value(args))); }

// Rejects Nil with an error that names the primitive. (CAAR nil) therefore fails, while CADR,
// CADDR and CDDR pass Nil straight to car and cdr.
LispValue not_empty(LispArgs args, std::string_view name) {
  const LispValue v = one_value(args);
  if (v.is_nil()) throw LispError::eval(std::string(name) + ": empty list");
  return v;
}

LispValue caar(LispInterpreter&, LispArgs args) { return car(car(not_empty(args, "caar"))); }
LispValue cdar(LispInterpreter&, LispArgs args) { return cdr(car(not_empty(args, "cdar"))); }
LispValue cadar(LispInterpreter&, LispArgs args) { return car(cdr(car(not_empty(args, "cadar")))); }

// Anything that is not a pair is an atom, and that includes Nil.
LispValue atom(LispInterpreter&, LispArgs args) { return truth(!one_value(args).is_cons()); }
// NULL and NOT share this test, which answers T for any value that is not truthy.
LispValue is_null(LispInterpreter&, LispArgs args) { return truth(!one_value(args).truthy()); }

// Compares with lisp_equal, the same test EQUAL uses, but here exactly two arguments are required.
LispValue eq(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  return truth(lisp_equal(args[0], args[1], &in));
}

// Turns a one-value predicate into a primitive; because the predicate is a template parameter,
// each table entry is its own function.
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
// MINUSP and ZEROP go through expect_number, so a non-number raises an error instead of answering
// nil as the other kind tests do.
bool is_negative(LispValue v) { return expect_number(v).as_number() < 0; }
bool is_zero(LispValue v) { return expect_number(v).as_number() == 0; }

// Arguments are new value, old value, list. Only top-level elements lisp_equal to the old value
// are replaced in a fresh copy, so (SUBST 9 1 '(1 (1) 2)) gives (9 (1) 2).
LispValue subst(LispInterpreter& in, LispArgs args) {
  expect_count(args, 3);
  LispListBuilder out(in.heap());
  const LispValue end = find_in_list(in, expect_list(args[2]), [&](LispValue item) {
                          out.push(lisp_equal(item, args[1], &in) ? args[0] : item);
                          return false;
                        }).at;
  if (!end.is_nil()) out.set_tail(end);
  return out.take();
}

// The names the language sees, each mapped to its function; NULL and NOT share one entry point.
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
