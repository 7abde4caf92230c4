// The bounds on one run's memory and time: texts and lists that double in
// one evaluation spend the step budget by the bytes they hold, primitives that
// walk whole lists or texts spend it by the pairs and bytes they walk, and
// the heap refuses to grow past its limit, each as an error of the run.
#include <gtest/gtest.h>

#include <string>

#include "cad/core/document.h"
#include "cad/lisp/lisp_error.h"
#include "cad/lisp/lisp_heap.h"
#include "cad/lisp/lisp_interpreter.h"
#include "cad/lisp/lisp_output.h"
#include "cad/lisp/run_lisp.h"
#include "lisp_test_support.h"

using namespace cad;
using namespace cad::lisp;

namespace {

// A budget small enough that doubling reaches it within milliseconds, put
// back when the test ends (the budget is the whole process's).
class LoweredBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = LispInterpreter::step_budget();
    LispInterpreter::set_step_budget(100'000);
  }
  void TearDown() override { LispInterpreter::set_step_budget(before_); }

 private:
  std::uint64_t before_ = 0;
};

TEST_F(LoweredBudget, DoublingTextsAndListsEndWithTheStepLimit) {
  struct Case {
    const char* source;
  };
  for (const Case& c : {
           Case{R"((setq s "aaaaaaaaaaaaaaaa") (repeat 40 (setq s (strcat s s))))"},
           Case{"(setq l (list 1 2 3 4)) (repeat 40 (setq l (append l l)))"},
           Case{R"((setq s "aaaaaaaaaaaaaaaa") (repeat 40 (setq s (apply 'strcat (list s s s s)))))"},
       }) {
    Document doc;
    const LispRunResult result = run_lisp(doc, c.source);
    EXPECT_EQ(result.error.value_or(""), "Evaluation error: step limit exceeded") << c.source;
  }
}

TEST_F(LoweredBudget, SmallTextsAndListsStillBuild) {
  Document doc;
  const LispRunResult result =
      run_lisp(doc, R"((setq s "ab" l (list 1 2)) (repeat 10 (setq s (strcat s s) l (append l l))) (point 1 1))");
  EXPECT_FALSE(result.error.has_value()) << *result.error;
  EXPECT_EQ(result.created.size(), 1u);
}

// Lists of 16,384 elements and a text of 131,072 bytes, each built by a
// few doublings, so that building them takes a small part of the budget.
constexpr const char* kLargeValues =
    "(setq big (list 1)) (repeat 14 (setq big (append big big))) (setq twin (reverse big))"
    " (setq pairs (list (list 0 0))) (repeat 14 (setq pairs (append pairs pairs)))"
    " (setq text \"a\") (repeat 17 (setq text (strcat text text))) ";

// Values that share their parts: 2^60 elements at the leaves, held in 120
// pairs.
constexpr const char* kSharedValues =
    "(setq x '(1)) (repeat 60 (setq x (list x x))) (setq y '(1)) (repeat 60 (setq y (list y y)))";

TEST_F(LoweredBudget, WalksOverLargeValuesSpendTheBudget) {
  // A thousand rounds of one call take a few thousand evaluations; each
  // round walks the whole value, which is what runs out the budget.
  for (const std::string walk : {
           "(length big)",
           "(last big)",
           "(nth 16000 big)",
           "(member 2 big)",
           "(vl-position 2 big)",
           "(assoc 1 pairs)",
           "(equal big twin)",
           "(apply '+ big)",
           "(sslength big)",
           "(ssmemb \"E1\" big)",
           "(strfind \"b\" text)",
           "(vl-string-search \"b\" text)",
           "(read text)",
           "(atoi text)",
           "(distof text)",
           "(getvar text)",
       }) {
    Document doc;
    const std::string source = std::string(kLargeValues) + "(repeat 1000 " + walk + ")";
    const LispRunResult result = run_lisp(doc, source);
    EXPECT_EQ(result.error.value_or("ok"), "Evaluation error: step limit exceeded") << walk;
  }
}

TEST_F(LoweredBudget, ValuesThatShareTheirPartsEndWithTheStepLimit) {
  // Without a charge while they go, these walks would visit 2^60 pairs.
  LispOutputCapture output;
  for (const std::string walk : {"(equal x y)", "(member y (list x))", "(princ x)", "(x)"}) {
    Document doc;
    const LispRunResult result = run_lisp(doc, std::string(kSharedValues) + walk);
    EXPECT_EQ(result.error.value_or("ok"), "Evaluation error: step limit exceeded") << walk;
  }
}

TEST_F(LoweredBudget, OneWalkOfALargeValueStaysWithinTheBudget) {
  // The last translation looks each of 131,072 characters up in a set of as
  // many, none of them there: linear work, not their product.
  EXPECT_EQ(cad::lisp::testing::outcome(
                std::string(kLargeValues) +
                "(list (length big) (equal big twin) (length (member 1 big))"
                R"( (vl-string-search "b" text) (strfind "aab" (strcat text "b")) (read (strcat "7 " text)))"
                R"( (strlen (vl-string-translate text "x" (vl-string-translate "a" "b" text)))))"),
            "(16384 T 16384 nil 1 7 131072)");
}

TEST(LispStepBudget, OrdinaryListWorkIsUnaffected) {
  // A thousand-element list walked by index, searched and compared in
  // loops, as a drawing script would, at the full budget.
  EXPECT_EQ(cad::lisp::testing::outcome(R"(
    (setq pts nil i 0 found nil)
    (repeat 1000 (setq pts (cons (list i (* i 2)) pts) i (1+ i)))
    (setq i 0 total 0)
    (while (< i (length pts))
      (setq total (+ total (car (nth i pts))) i (1+ i)))
    (foreach p pts (if (member p pts) (setq found p)))
    (repeat 100 (setq same (equal pts (reverse (reverse pts)))))
    (list total found (assoc 500 pts) same))"),
            "(499500 (0 0) (500 1000) T)");
}

TEST(LispArenaLimit, RefusesToGrowPastItsLimit) {
  LispArena arena;
  EXPECT_NO_THROW(arena.require_room(1024));
  try {
    arena.require_room(LispArena::kMaxBytes + 1);
    FAIL() << "no error";
  } catch (const LispError& e) {
    EXPECT_EQ(e.message(), "Evaluation error: memory limit exceeded");
  }
  EXPECT_THROW(arena.allocate_array<std::uint64_t>(LispArena::kMaxBytes), LispError);
  // Refused requests take nothing: the arena still hands out memory.
  EXPECT_NE(arena.allocate(64, 8), nullptr);
  EXPECT_GE(arena.bytes_in_use(), 64u);
}

}  // namespace
