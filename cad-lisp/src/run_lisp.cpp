/*
 * Runs a drawing script against a document, taking a shortcut for plain drawing calls. The source
 * is cut into top-level pieces; a piece that is a line, circle, arc or point call with only
 * number-literal arguments becomes an entity at once, and every other piece is joined into one
 * text that the interpreter reads and evaluates. Created ids are returned: the direct entities
 * first, then those the binding context wrote. A LispError or bad_alloc ends the run with an error
 * message; entities added before it stay in the document.
 */
#include "cad/lisp/run_lisp.h"

#include <new>
#include <numbers>

#include "cad/command/typed_input.h"
#include "cad/core/entity_factory.h"
#include "cad/core/entity_validity.h"
#include "cad/core/number_text.h"
#include "cad/lisp/lisp_bindings.h"
#include "cad/lisp/lisp_error.h"
#include "cad/lisp/lisp_interpreter.h"
#include "cad/lisp/lisp_reader.h"

namespace cad::lisp {
namespace {

// A number literal as the reader reads it, nothing for anything else.
std::optional<double> literal_number(std::string_view word) {
  // The reader's own number syntax decides, so a direct form accepts exactly the literals
  // evaluation would.
  try {
    const auto v = read_number_token(word);
    if (v) return v->as_number();
  } catch (const LispError&) {
    // an overflowing literal is no number here either
  }
  return std::nullopt;
}

// The numbers of one argument word: a literal, or an x,y pair.
bool collect_numbers(std::string_view word, std::vector<double>& numbers) {
  const auto comma = word.find(',');
  if (comma == std::string_view::npos) {
    const auto n = literal_number(word);
    if (n) numbers.push_back(*n);
    return n.has_value();
  }
  // For "3,4" this gives 3 then 4. A side that is not a literal, as in "3,", fails the whole word.
  const auto x = literal_number(word.substr(0, comma));
  const auto y = literal_number(word.substr(comma + 1));
  if (!x || !y) return false;
  numbers.push_back(*x);
  numbers.push_back(*y);
  return true;
}

std::optional<EntityRecord> drawing_entity(std::string_view head, const std::vector<double>& n) {
  constexpr double kDegree = std::numbers::pi / 180.0;
  if (head == "line" && n.size() == 4) return make::line({n[0], n[1], 0}, {n[2], n[3], 0});
  if (head == "circle" && n.size() == 3) return make::circle({n[0], n[1], 0}, n[2]);
  if (head == "point" && n.size() == 2) return make::point({n[0], n[1], 0});
  // Arc angles arrive in degrees and are stored in radians, so 90 becomes pi/2.
  if (head == "arc" && n.size() == 5) return make::arc({n[0], n[1], 0}, n[2], n[3] * kDegree, n[4] * kDegree);
  return std::nullopt;
}

}  // namespace

std::vector<SourcePiece> split_top_level(std::string_view source) {
  std::vector<SourcePiece> pieces;
  std::size_t piece_start = 0;
  int depth = 0;
  // Text between forms is kept as a non-form piece, so nothing of the source is dropped.
  const auto flush = [&](std::size_t end, bool is_form) {
    if (end > piece_start) pieces.push_back({source.substr(piece_start, end - piece_start), is_form});
    piece_start = end;
  };
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    // Brackets and semicolons inside a string are skipped; a backslash also skips the character it
    // escapes.
    if (c == '"') {
      for (++i; i < source.size() && source[i] != '"'; ++i)
        if (source[i] == '\\') ++i;
    } else if (c == ';') {
      while (i < source.size() && source[i] != '\n') ++i;
    } else if (c == '(') {
      if (depth == 0) flush(i, false);
      ++depth;
    } else if (c == ')' && depth > 0) {
      // Only the bracket closing a depth-zero form ends a piece; a stray ')' at depth zero is left
      // in the surrounding text.
      if (--depth == 0) flush(i + 1, true);
    }
  }
  // An unclosed form ends up here, marked as not a form, so evaluation reports it.
  flush(source.size(), false);
  return pieces;
}

std::optional<DirectForm> direct_drawing_form(std::string_view form) {
  if (form.size() < 2 || form.front() != '(' || form.back() != ')') return std::nullopt;
  std::string_view inner = form.substr(1, form.size() - 2);
  while (const std::size_t space = leading_space_length(inner)) inner.remove_prefix(space);
  std::size_t head_end = 0;
  while (head_end < inner.size() && !ends_atom(inner.substr(head_end))) ++head_end;
  const std::string head = to_lower_ascii(inner.substr(0, head_end));
  if (head != "line" && head != "circle" && head != "arc" && head != "point") return std::nullopt;

  // Anything but number literals is evaluated: the form is then a call of
  // the drawing function, which says what is wrong with an argument.
  const std::string_view arguments = inner.substr(head_end);
  // A nested call, string or comment means evaluation is needed.
  if (arguments.find_first_of("()\";") != std::string_view::npos) return std::nullopt;
  std::vector<double> numbers;
  for (const std::string_view word : split_words(arguments))
    if (!collect_numbers(word, numbers)) return std::nullopt;
  std::optional<EntityRecord> entity = drawing_entity(head, numbers);
  // A record that entity_fault objects to goes to evaluation, which then reports the problem.
  if (!entity || entity_fault(*entity)) return std::nullopt;
  return DirectForm{std::move(entity)};
}

LispRunResult run_lisp(Document& doc, std::string_view source) {
  LispRunResult result;
  try {
    LispInterpreter interpreter;
    LispBindingContext context(doc, interpreter.heap());
    const LispBindingActivation active(context);
    interpreter.set_bindings(&context);

    std::string rest;  // everything but the direct drawing forms, read as one text
    for (const SourcePiece& piece : split_top_level(trim_unicode(source))) {
      auto direct = piece.is_form ? direct_drawing_form(piece.text) : std::nullopt;
      if (!direct) {
        rest += piece.text;
      } else {
        // The blank keeps neighbouring pieces apart: "a(point 1 2)b" gives "a b", not "ab".
        rest += ' ';
        if (direct->entity) result.created.push_back(add_with_current_properties(doc, std::move(*direct->entity)));
      }
    }
    // Direct entities are already in the document before any evaluated form runs.
    for (const LispValue expression : interpreter.read_all(rest)) interpreter.eval(expression);
    for (const EntityId id : context.write_entities()) result.created.push_back(id);
  } catch (const LispError& e) {
    result.error = e.message();
  } catch (const std::bad_alloc&) {
    result.error = LispError::eval("out of memory").message();
  }
  return result;
}

}  // namespace cad::lisp
