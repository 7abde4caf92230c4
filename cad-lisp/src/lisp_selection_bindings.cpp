// SSGET, SSLENGTH, SSNAME, SSADD, SSDEL and SSMEMB. A selection set is a
// plain list of handle texts.
#include "cad/lisp/lisp_bindings.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// The argument description used in the type errors for a set.
constexpr std::string_view kSet = "selection set (list)";

// What a filter's (0 . text) entries ask of a record's type: it must equal
// every one of them, so either one type (none when there are no entries) or,
// when two differ, no record at all.
struct TypeFilter {
  std::optional<std::string_view> type;
  bool contradictory = false;
  bool accepts(std::string_view record_type) const { return !contradictory && (!type || *type == record_type); }
};

// Only (0 . text) entries count. ((0 . "LINE") (0 . "CIRCLE")) gives a contradictory filter that
// no record passes, while a repeated equal type stays one type.
TypeFilter type_filter(LispInterpreter& in, LispValue filter) {
  TypeFilter out;
  find_in_list(in, filter, [&](LispValue element) {
    if (const auto entry = read_entry(element); entry && entry->code == 0 && entry->value.kind() == LispKind::Str) {
      const std::string_view type = entry->value.as_str();
      out.contradictory = out.contradictory || (out.type && *out.type != type);
      out.type = type;
    }
    return false;
  });
  return out;
}

// Only mode "X" applies the filter; any other mode string selects every record that is not erased.
// Handles come in the order records() gives them, each as a new string.
LispValue ssget(LispInterpreter& in, LispArgs args) {
  expect_between(args, 1, 2);
  const std::string_view mode = expect_string(args[0], "selection mode string");
  const LispValue filter = args.size() == 2 ? expect_list(args[1], "filter list") : LispValue();
  const TypeFilter types = mode == "X" ? type_filter(in, filter) : TypeFilter{};
  LispListBuilder out(in.heap());
  for (const LispEntityRecord& record : active_bindings(in).records())
    if (!record.erased && types.accepts(record.type)) out.push(in.heap().string(record.handle));
  return out.take();
}

LispValue sslength(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  return LispValue::integer(list_length(in, expect_list(args[0], kSet)));
}

// The index must be an Int, so a Float is rejected. `left` counts down with each element visited,
// and the element where it reaches 0 is returned; a negative index or one past the end is an
// error.
LispValue ssname(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  const LispValue set = expect_list(args[0], kSet);
  if (args[1].kind() != LispKind::Int) throw LispError::type("integer index", args[1]);
  if (std::int64_t left = args[1].as_int(); left >= 0)
    if (const LispListHit hit = find_in_list(in, set, [&](LispValue) { return left-- == 0; }); hit.found())
      return hit.at.as_cons().first;
  throw LispError::eval("ssname: index out of range");
}

bool contains(LispInterpreter& in, LispValue set, LispValue handle) {
  return find_in_list(in, set, [&](LispValue element) { return lisp_equal(element, handle, &in); }).found();
}

// With no arguments this gives Nil. A handle already in the set returns that same set object;
// otherwise a copy is made with the handle added at the end, and the original list is left
// unchanged.
LispValue ssadd(LispInterpreter& in, LispArgs args) {
  expect_at_most(args, 2);
  if (args.empty()) return {};
  const LispValue handle = args[0];
  expect_string(handle, kHandleArgument);
  const LispValue set = args.size() == 2 ? expect_list(args[1], kSet) : LispValue();
  if (contains(in, set, handle)) return set;
  LispListBuilder out(in.heap());
  find_in_list(in, set, [&](LispValue element) {
    out.push(element);
    return false;
  });
  out.push(handle);
  return out.take();
}

// Copies the set, leaving out every element equal to the handle; a handle not present gives an
// equal copy.
LispValue ssdel(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  expect_string(args[0], kHandleArgument);
  LispListBuilder out(in.heap());
  find_in_list(in, expect_list(args[1], kSet), [&](LispValue element) {
    if (!lisp_equal(element, args[0], &in)) out.push(element);
    return false;
  });
  return out.take();
}

// Answers with the handle itself when it is in the set, and Nil otherwise.
LispValue ssmemb(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  expect_string(args[0], kHandleArgument);
  return contains(in, expect_list(args[1], kSet), args[0]) ? args[0] : LispValue();
}

constexpr LispBuiltin kSelectionBindings[] = {
    {"SSGET", ssget}, {"SSLENGTH", sslength}, {"SSNAME", ssname},
    {"SSADD", ssadd}, {"SSDEL", ssdel},       {"SSMEMB", ssmemb},
};

}  // namespace

std::span<const LispBuiltin> selection_bindings() { return kSelectionBindings; }

}  // namespace cad::lisp
