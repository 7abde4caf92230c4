/*
 * Turns source text into heap values one expression at a time. LispReader keeps the text and a
 * position: next skips blanks and ";" comments and reads one expression, and read_all repeats this
 * until only blanks remain. read builds lists, dotted pairs and quotes with an explicit stack of
 * open frames instead of recursion. read_string decodes escapes, and read_atom takes a token up to
 * a delimiter and tries a number, then T or NIL, then an upper-cased symbol.
 */
#include "cad/lisp/lisp_reader.h"

#include <fmt/format.h>

#include "cad/command/typed_input.h"
#include "cad/core/number_text.h"
#include "cad/lisp/lisp_error.h"
#include "cad/lisp/lisp_interpreter.h"

namespace cad::lisp {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// digits, at most one ".", an exponent with digits; a sign only in front and
// after the "e"; the first character a digit, or a sign and a digit.
enum class NumberShape { None, Integer, Real };
// Some traces: "-12" is Integer; "1.5e3" and "1." are Real, since the digits after the dot may be
// absent; ".5", "1e", "1e+" and "1x" are None.
NumberShape number_shape(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i >= t.size() || !is_digit(t[i])) return NumberShape::None;
  while (i < t.size() && is_digit(t[i])) ++i;
  bool real = false;
  if (i < t.size() && t[i] == '.') {
    real = true;
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    real = true;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    if (i == digits) return NumberShape::None;
  }
  if (i != t.size()) return NumberShape::None;
  return real ? NumberShape::Real : NumberShape::Integer;
}

}  // namespace

// A token ends at end of input, a parenthesis, a double quote, ";" or leading space; a single
// quote does not end one, so "a'b" reads as one token.
bool ends_atom(std::string_view rest) {
  if (rest.empty()) return true;
  const char c = rest.front();
  return c == '(' || c == ')' || c == '"' || c == ';' || leading_space_length(rest) > 0;
}

// The shape decides the kind. A well-shaped token that parse_int or parse_real still rejects
// raises a parse error and never falls back to being a symbol.
std::optional<LispValue> read_number_token(std::string_view token) {
  switch (number_shape(token)) {
    case NumberShape::None:
      return std::nullopt;
    case NumberShape::Integer:
      if (const auto n = parse_int(token)) return LispValue::integer(*n);
      throw LispError::parse(fmt::format("Invalid integer: {}", token));
    case NumberShape::Real:
      if (const auto r = parse_real(token)) return LispValue::real(*r);
      throw LispError::parse(fmt::format("Invalid float: {}", token));
  }
  return std::nullopt;
}

// A ";" comment runs through its newline; a comment with no newline consumes the rest of the text.
void LispReader::skip_blanks() {
  while (pos_ < text_.size()) {
    const std::string_view rest = text_.substr(pos_);
    if (rest.front() == ';') {
      const auto end = rest.find('\n');
      pos_ = end == std::string_view::npos ? text_.size() : pos_ + end + 1;
    } else if (const std::size_t space = leading_space_length(rest)) {
      pos_ += space;
    } else {
      return;
    }
  }
}

// Gives nullopt only when nothing but blanks and comments remain; any other fault is thrown by
// read.
std::optional<LispValue> LispReader::next() {
  skip_blanks();
  if (pos_ >= text_.size()) return std::nullopt;
  return read();
}

std::vector<LispValue> LispReader::read_all() {
  std::vector<LispValue> all;
  while (const auto v = next()) all.push_back(*v);
  return all;
}

// Lists and quotes still open are kept in a vector, not on the native stack:
// nesting as deep as the evaluator allows costs heap memory only.
LispValue LispReader::read() {
  // Items collects elements; AfterDot has seen the lone dot and waits for the tail; AfterTail has
  // the tail and accepts only ")".
  enum class State { Items, AfterDot, AfterTail };
  struct Open {
    bool is_list;
    State state;
    LispListBuilder items;
  };
  std::vector<Open> open;
  for (;;) {
    skip_blanks();
    LispValue value;
    // Only a list frame looks for ")" or a dot; a quote frame just takes the next expression.
    if (!open.empty() && open.back().is_list) {
      Open& list = open.back();
      if (pos_ >= text_.size()) throw LispError::parse("Unclosed list");
      const char c = text_[pos_];
      if (list.state == State::AfterTail && c != ')') throw LispError::parse("Expected ')' after dotted pair");
      if (c == ')') {
        if (list.state == State::AfterDot) throw LispError::parse("Expected ')' after dotted pair");
        ++pos_;
        value = list.items.take();
        open.pop_back();
        goto complete;
      }
      // A lone "." after at least one item makes the next expression the tail.
      if (list.state == State::Items && !list.items.empty() && c == '.' && ends_atom(text_.substr(pos_ + 1))) {
        ++pos_;
        list.state = State::AfterDot;
        continue;
      }
    } else if (pos_ >= text_.size()) {
      throw LispError::parse("Unexpected end of input");
    }
    switch (const char c = text_[pos_]; c) {
      case '(':
      case '\'':
        // Nesting the evaluator could not take is refused before evaluation.
        if (open.size() >= static_cast<std::size_t>(LispInterpreter::kMaxDepth)) throw LispError::stack_overflow();
        ++pos_;
        // A quote opens a frame with is_list false, and that frame closes as soon as one
        // expression is complete.
        open.push_back({c == '(', State::Items, LispListBuilder(heap_)});
        continue;
      case ')':
        throw LispError::parse("Unexpected ')'");
      case '"':
        ++pos_;
        value = read_string();
        break;
      default:
        value = read_atom();
    }
  // The finished value climbs the stack: each quote frame wraps it as (QUOTE value) and closes,
  // until a list frame takes it as an item or as its tail. For example, ''a gives (QUOTE (QUOTE
  // A)).
  complete:
    for (;;) {
      if (open.empty()) return value;
      Open& top = open.back();
      if (!top.is_list) {
        value = heap_.cons(heap_.symbol("QUOTE"), heap_.cons(value, LispValue()));
        open.pop_back();
        continue;
      }
      if (top.state == State::AfterDot) {
        top.items.set_tail(value);
        top.state = State::AfterTail;
      } else {
        top.items.push(value);
      }
      break;
    }
  }
}

// Called after the opening quote. An unknown escape keeps its backslash, so \q stays two
// characters, and input that ends first is an unclosed string.
LispValue LispReader::read_string() {
  std::string text;
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (c == '"') return heap_.string(text);
    if (c != '\\') {
      text += c;
      continue;
    }
    if (pos_ >= text_.size()) throw LispError::parse("Unclosed escape");
    const char e = text_[pos_++];
    switch (e) {
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case '\\':
        text += '\\';
        break;
      case '"':
        text += '"';
        break;
      default:
        text += '\\';
        text += e;
    }
  }
  throw LispError::parse("Unclosed string");
}

LispValue LispReader::read_atom() {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !ends_atom(text_.substr(pos_))) ++pos_;
  const std::string_view token = text_.substr(start, pos_ - start);
  if (const auto number = read_number_token(token)) return *number;
  // Symbols and T and NIL are matched without case, so "nil" and "Nil" both read as Nil; string
  // contents keep their case.
  const std::string upper = to_upper_ascii(token);
  if (upper == "T") return LispValue::boolean(true);
  if (upper == "NIL") return LispValue::nil();
  return heap_.symbol(upper);
}

}  // namespace cad::lisp
