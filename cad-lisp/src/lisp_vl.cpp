// The VL-* helpers and TRANS. String offsets are byte offsets of the UTF-8
// form; a start offset inside a character, or before the text, finds nothing.
#include <string>
#include <vector>

#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

LispValue list_star(LispInterpreter& in, LispArgs args) {
  expect_at_least(args, 1);
  LispListBuilder out(in.heap());
  for (std::size_t i = 0; i + 1 < args.size(); ++i) out.push(args[i]);
  if (out.empty()) return args[args.size() - 1];
  out.set_tail(args[args.size() - 1]);
  return out.take();
}

LispValue position(LispInterpreter&, LispArgs args) {
  expect_count(args, 2);
  std::int64_t index = 0;
  for (LispValue v = expect_list(args[1]); v.is_cons(); v = v.as_cons().rest, ++index)
    if (lisp_equal(v.as_cons().first, args[0])) return LispValue::integer(index);
  return {};
}

// The optional start offset of a search: nothing when no search can begin
// there (before the text, at or past its end, inside a character).
std::optional<std::size_t> search_start(LispArgs args, std::size_t at, std::string_view text) {
  const std::int64_t start = args.size() > at ? expect_integer(args[at]) : 0;
  if (start < 0 || start >= static_cast<std::int64_t>(text.size())) return std::nullopt;
  const auto offset = static_cast<std::size_t>(start);
  if (!at_char_boundary(text, offset)) return std::nullopt;
  return offset;
}

LispValue string_search(LispInterpreter&, LispArgs args) {
  expect_between(args, 2, 3);
  const std::string_view pattern = expect_string(args[0]), text = expect_string(args[1]);
  const auto start = search_start(args, 2, text);
  if (!start) return {};
  const std::size_t found = text.find(pattern, *start);
  return found == std::string_view::npos ? LispValue() : LispValue::integer(static_cast<std::int64_t>(found));
}

LispValue string_subst(LispInterpreter& in, LispArgs args) {
  expect_between(args, 3, 4);
  const std::string_view replacement = expect_string(args[0]), old = expect_string(args[1]);
  const std::string_view text = expect_string(args[2]);
  const auto start = search_start(args, 3, text);
  const std::size_t found = start ? text.find(old, *start) : std::string_view::npos;
  if (found == std::string_view::npos) return args[2];
  std::string out(text.substr(0, found));
  out += replacement;
  out += text.substr(found + old.size());
  return in.heap().string(out);
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i + 1;
    while (!at_char_boundary(text, end)) ++end;
    out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

LispValue string_translate(LispInterpreter& in, LispArgs args) {
  expect_count(args, 3);
  const std::vector<std::string_view> source = characters(expect_string(args[0]));
  const std::vector<std::string_view> target = characters(expect_string(args[1]));
  std::string out;
  for (const std::string_view c : characters(expect_string(args[2]))) {
    std::size_t index = 0;
    while (index < source.size() && source[index] != c) ++index;
    out += index < source.size() && index < target.size() ? target[index] : c;
  }
  return in.heap().string(out);
}

LispValue transform(LispInterpreter&, LispArgs args) {
  expect_count(args, 3);
  expect_point(args[0], "point");
  return args[0];
}

constexpr LispBuiltin kVl[] = {
    {"VL-LIST*", list_star},
    {"VL-POSITION", position},
    {"VL-STRING-SEARCH", string_search},
    {"VL-STRING-SUBST", string_subst},
    {"VL-STRING-TRANSLATE", string_translate},
    {"TRANS", transform},
};

}  // namespace

std::span<const LispBuiltin> vl_primitives() { return kVl; }

}  // namespace cad::lisp
