// SSGET, SSLENGTH, SSNAME, SSADD, SSDEL and SSMEMB. A selection set is a
// plain list of handle texts.
#include "cad/lisp/lisp_bindings.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

constexpr std::string_view kSet = "selection set (list)";
constexpr std::string_view kHandle = "entity handle string";

// The types that a filter's (0 . text) entries ask for, all of which a
// record's type must equal.
std::vector<std::string_view> filter_types(LispValue filter) {
  std::vector<std::string_view> types;
  for (LispValue v = filter; v.is_cons(); v = v.as_cons().rest)
    if (const auto entry = read_entry(v.as_cons().first);
        entry && entry->code == 0 && entry->value.kind() == LispKind::Str)
      types.push_back(entry->value.as_str());
  return types;
}

LispValue ssget(LispInterpreter& in, LispArgs args) {
  expect_between(args, 1, 2);
  const std::string_view mode = expect_string(args[0], "selection mode string");
  const LispValue filter = args.size() == 2 ? expect_list(args[1], "filter list") : LispValue();
  const std::vector<std::string_view> types = mode == "X" ? filter_types(filter) : std::vector<std::string_view>{};
  LispListBuilder out(in.heap());
  for (const LispEntityRecord& record : active_bindings(in).records()) {
    if (record.erased) continue;
    bool matches = true;
    for (const std::string_view type : types) matches = matches && record.type == type;
    if (matches) out.push(in.heap().string(record.handle));
  }
  return out.take();
}

LispValue sslength(LispInterpreter&, LispArgs args) {
  expect_count(args, 1);
  std::int64_t n = 0;
  for (LispValue v = expect_list(args[0], kSet); v.is_cons(); v = v.as_cons().rest) ++n;
  return LispValue::integer(n);
}

LispValue ssname(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  LispValue v = expect_list(args[0], kSet);
  if (args[1].kind() != LispKind::Int) throw LispError::type("integer index", args[1]);
  std::int64_t index = args[1].as_int();
  if (index >= 0)
    for (; v.is_cons(); v = v.as_cons().rest, --index)
      if (index == 0) return v.as_cons().first;
  throw LispError::eval("ssname: index out of range");
}

bool contains(LispValue set, LispValue handle) {
  for (; set.is_cons(); set = set.as_cons().rest)
    if (lisp_equal(set.as_cons().first, handle)) return true;
  return false;
}

LispValue ssadd(LispInterpreter& in, LispArgs args) {
  expect_at_most(args, 2);
  if (args.empty()) return {};
  const LispValue handle = args[0];
  expect_string(handle, kHandle);
  const LispValue set = args.size() == 2 ? expect_list(args[1], kSet) : LispValue();
  if (contains(set, handle)) return set;
  LispListBuilder out(in.heap());
  for (LispValue v = set; v.is_cons(); v = v.as_cons().rest) out.push(v.as_cons().first);
  out.push(handle);
  return out.take();
}

LispValue ssdel(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  expect_string(args[0], kHandle);
  LispListBuilder out(in.heap());
  for (LispValue v = expect_list(args[1], kSet); v.is_cons(); v = v.as_cons().rest)
    if (!lisp_equal(v.as_cons().first, args[0])) out.push(v.as_cons().first);
  return out.take();
}

LispValue ssmemb(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  expect_string(args[0], kHandle);
  return contains(expect_list(args[1], kSet), args[0]) ? args[0] : LispValue();
}

constexpr LispBuiltin kSelectionBindings[] = {
    {"SSGET", ssget}, {"SSLENGTH", sslength}, {"SSNAME", ssname},
    {"SSADD", ssadd}, {"SSDEL", ssdel},       {"SSMEMB", ssmemb},
};

}  // namespace

std::span<const LispBuiltin> selection_bindings() { return kSelectionBindings; }

}  // namespace cad::lisp
