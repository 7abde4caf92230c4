// The values a LISP run works with. A value is a small tagged word: numbers
// and truth values are held inline, everything else points into the run's
// heap (lisp_heap.h), which owns it until the run ends. Nothing here frees
// memory, so a value graph of any shape (cycles through environments, lists a
// million cells long) costs nothing to drop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cad::lisp {

// In the order the values are listed for users (TYPE names, printed forms).
enum class LispKind : std::uint8_t { Int, Float, Str, Sym, Bool, Cons, Nil, Lambda, Builtin };

struct LispCons;
struct LispSymbol;
struct LispLambda;
struct LispBuiltin;
struct LispString;

class LispValue {
 public:
  // The empty list, which is also false.
  constexpr LispValue() : i_(0) {}

  static LispValue integer(std::int64_t v) { return LispValue(LispKind::Int, v); }
  static LispValue real(double v) {
    LispValue x(LispKind::Float, 0);
    x.f_ = v;
    return x;
  }
  static LispValue boolean(bool v) { return LispValue(LispKind::Bool, v ? 1 : 0); }
  static LispValue nil() { return {}; }
  static LispValue string(const LispString* s) { return pointer(LispKind::Str, s); }
  static LispValue symbol(LispSymbol* s) { return pointer(LispKind::Sym, s); }
  static LispValue cons(LispCons* c) { return pointer(LispKind::Cons, c); }
  static LispValue lambda(const LispLambda* l) { return pointer(LispKind::Lambda, l); }
  static LispValue builtin(const LispBuiltin* b) { return pointer(LispKind::Builtin, b); }

  LispKind kind() const { return kind_; }
  bool is_nil() const { return kind_ == LispKind::Nil; }
  bool is_cons() const { return kind_ == LispKind::Cons; }
  bool is_sym() const { return kind_ == LispKind::Sym; }
  bool is_number() const { return kind_ == LispKind::Int || kind_ == LispKind::Float; }
  // Nil and false are false; every other value is true.
  bool truthy() const { return !(kind_ == LispKind::Nil || (kind_ == LispKind::Bool && i_ == 0)); }

  std::int64_t as_int() const { return i_; }
  double as_float() const { return f_; }
  // An Int or Float as a double.
  double as_number() const { return kind_ == LispKind::Int ? static_cast<double>(i_) : f_; }
  bool as_bool() const { return i_ != 0; }
  std::string_view as_str() const;
  LispSymbol& as_sym() const { return *static_cast<LispSymbol*>(const_cast<void*>(p_)); }
  LispCons& as_cons() const { return *static_cast<LispCons*>(const_cast<void*>(p_)); }
  const LispLambda& as_lambda() const { return *static_cast<const LispLambda*>(p_); }
  const LispBuiltin& as_builtin() const { return *static_cast<const LispBuiltin*>(p_); }

 private:
  LispValue(LispKind kind, std::int64_t i) : kind_(kind), i_(i) {}
  static LispValue pointer(LispKind kind, const void* p) {
    LispValue x;
    x.kind_ = kind;
    x.p_ = p;
    return x;
  }

  LispKind kind_ = LispKind::Nil;
  union {
    std::int64_t i_;
    double f_;
    const void* p_;
  };
};

// A pair; lists are chains of pairs linked through `rest` and ending in Nil.
struct LispCons {
  LispValue first;
  LispValue rest;
};

struct LispString {
  std::string_view text;
};

inline std::string_view LispValue::as_str() const { return static_cast<const LispString*>(p_)->text; }

// The first value of a pair, Nil for anything else.
inline LispValue car(LispValue v) { return v.is_cons() ? v.as_cons().first : LispValue(); }
// The rest value of a pair, Nil for anything else.
inline LispValue cdr(LispValue v) { return v.is_cons() ? v.as_cons().rest : LispValue(); }

// What the walks over values cost, charged as they go. Lists may share their
// parts, so a value held in a few pairs of the heap can stand for more pairs
// than any run could visit: a walk reports what it has visited every kBatch
// pairs, and the meter (the interpreter, which counts the cost against its
// step budget) ends the walk by throwing once the budget is spent.
class LispWalkMeter {
 public:
  static constexpr std::uint64_t kBatch = 4096;
  // `pairs` more pairs visited and `text_bytes` more bytes of text read or
  // written.
  virtual void charge(std::uint64_t pairs, std::uint64_t text_bytes) = 0;

 protected:
  ~LispWalkMeter() = default;
};

// TYPE's answer: "INT", "REAL", "STR", "SYM", "T", "NIL", "LIST", "SUBR".
std::string_view type_name(LispValue v);
// The type name as type errors show it: Nil and false are "nil".
std::string_view type_error_name(LispValue v);

// The number of elements of a proper list (one ending in Nil), -1 for any
// other chain and for values that are not lists. The pairs walked are
// charged to `meter` when there is one.
std::int64_t proper_length(LispValue list, LispWalkMeter* meter = nullptr);

// Structural equality: numbers by value across Int and Float, texts and
// symbol names by content, truth values by value, pairs part by part;
// functions equal nothing. Deep and long lists compare without recursion.
// The pairs descended into are charged to `meter` when there is one.
bool lisp_equal(LispValue a, LispValue b, LispWalkMeter* meter = nullptr);

// The printed form that PRINT and the error messages use: "(1 . 2)",
// "(1 \"a\" B)", "nil", "T", "(lambda (X) ...)", "<builtin:CAR>". Printing
// takes no native stack per level of nesting; its pairs and text are charged
// to `meter` when there is one. A form longer than the heap of a run may
// grow to fails with "memory limit exceeded".
std::string print_value(LispValue v, LispWalkMeter* meter = nullptr);
void print_value(std::string& out, LispValue v, LispWalkMeter* meter = nullptr);

}  // namespace cad::lisp
