// The VL-* helpers and TRANS. String offsets are byte offsets of the UTF-8
// form; a start offset inside a character, or before the text, finds nothing.
#include <string>
#include <unordered_map>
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

LispValue position(LispInterpreter& in, LispArgs args) {
  expect_count(args, 2);
  const LispListHit hit =
      find_in_list(in, expect_list(args[1]), [&](LispValue element) { return lisp_equal(element, args[0], &in); });
  return hit.found() ? LispValue::integer(hit.index) : LispValue();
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

LispValue string_search(LispInterpreter& in, LispArgs args) {
  expect_between(args, 2, 3);
  const std::string_view pattern = expect_string(args[0]), text = expect_string(args[1]);
  const auto start = search_start(args, 2, text);
  if (!start) return {};
  const std::size_t found = find_text(in, text, pattern, *start);
  return found == std::string_view::npos ? LispValue() : LispValue::integer(static_cast<std::int64_t>(found));
}

LispValue string_subst(LispInterpreter& in, LispArgs args) {
  expect_between(args, 3, 4);
  const std::string_view replacement = expect_string(args[0]), old = expect_string(args[1]);
  const std::string_view text = expect_string(args[2]);
  const auto start = search_start(args, 3, text);
  const std::size_t found = start ? find_text(in, text, old, *start) : std::string_view::npos;
  if (found == std::string_view::npos) return args[2];
  in.heap().arena().require_room(text.size() - old.size() + replacement.size());
  std::string out(text.substr(0, found));
  out += replacement;
  out += text.substr(found + old.size());
  return in.heap().string(out);
}

// Calls `each` with every character of a UTF-8 text, as its bytes.
template <class Each>
void for_each_character(std::string_view text, Each each) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i + 1;
    while (!at_char_boundary(text, end)) ++end;
    each(text.substr(i, end - i));
    i = end;
  }
}

// The tables of the character sets live outside the run's heap; a few words
// per byte of the sets at most, held to what the heap could still give.
constexpr std::size_t kTableBytesPerSetByte = 64;

// Each character of the text found in the first set becomes the character
// at the same place in the second (the first place, when it is there more
// than once); one without a partner stays.
LispValue string_translate(LispInterpreter& in, LispArgs args) {
  expect_count(args, 3);
  const std::string_view from = expect_string(args[0]), to = expect_string(args[1]), text = expect_string(args[2]);
  LispArena& arena = in.heap().arena();
  arena.require_room((from.size() + to.size()) * kTableBytesPerSetByte);
  in.charge(0, from.size() + to.size() + text.size());
  std::unordered_map<std::string_view, std::size_t> place;
  std::size_t n = 0;
  for_each_character(from, [&](std::string_view c) { place.emplace(c, n++); });
  std::vector<std::string_view> partners;
  for_each_character(to, [&](std::string_view c) { partners.push_back(c); });
  std::string out;
  for_each_character(text, [&](std::string_view c) {
    const auto found = place.find(c);
    out += found != place.end() && found->second < partners.size() ? partners[found->second] : c;
    // A long partner may make the text far longer than the one given.
    arena.require_room(out.size());
  });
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
