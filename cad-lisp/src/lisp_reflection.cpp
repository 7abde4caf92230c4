// EVAL, READ and GENSYM: the primitives that reach the interpreter itself.
#include <fmt/format.h>

#include <atomic>

#include "cad/lisp/lisp_reader.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

// GENSYM's counter: from 1 when the engine is loaded, never reset by a run.
std::atomic<std::uint64_t> g_gensym_counter{1};

LispValue evaluate(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  return in.eval(args[0]);
}

LispValue read(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  if (args[0].kind() != LispKind::Str) throw LispError::type("read: argument must be a string", "non-string");
  const std::string_view text = args[0].as_str();
  in.charge(0, text.size());
  try {
    // The whole text is read, so a fault further on is still an error, but
    // only the first expression is kept: a text of a million numbers needs
    // no list of them beside the heap.
    LispReader reader(in.heap(), text);
    const std::optional<LispValue> first = reader.next();
    while (reader.next()) {
    }
    return first.value_or(LispValue());
  } catch (const LispError& e) {
    if (e.kind() != LispErrorKind::Parse) throw;
    constexpr std::string_view kPrefix = "Parse error: ";
    std::string_view detail = e.message();
    if (detail.starts_with(kPrefix)) detail.remove_prefix(kPrefix.size());
    throw LispError::parse(fmt::format("read: {}", detail));
  }
}

LispValue gensym(LispInterpreter& in, LispArgs args) {
  expect_at_most(args, 1);
  const std::string_view prefix = !args.empty() && args[0].kind() == LispKind::Str ? args[0].as_str() : "_";
  return in.heap().symbol(fmt::format("{}{}", prefix, g_gensym_counter.fetch_add(1)));
}

constexpr LispBuiltin kReflection[] = {
    {"EVAL", evaluate},
    {"READ", read},
    {"GENSYM", gensym},
};

}  // namespace

std::span<const LispBuiltin> reflection_primitives() { return kReflection; }

}  // namespace cad::lisp
