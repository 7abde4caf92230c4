// The bounds on one run's memory and time: texts and lists that double in
// one evaluation spend the step budget by the bytes they hold, and the heap
// refuses to grow past its limit, each as an error of the run.
#include <gtest/gtest.h>

#include <string>

#include "cad/core/document.h"
#include "cad/lisp/lisp_error.h"
#include "cad/lisp/lisp_heap.h"
#include "cad/lisp/lisp_interpreter.h"
#include "cad/lisp/run_lisp.h"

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
