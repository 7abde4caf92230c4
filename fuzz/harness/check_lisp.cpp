// LISP: one run on a cleared engine holding a small drawing, so the reader,
// the evaluator, the primitives and the drawing bindings all have something
// to work on. The evaluation-step budget is lowered for the whole process: a
// program that loops by design ends as an error within milliseconds, and one
// that still outlives the run's time limit has found work the budget misses.
#include <exception>
#include <string>

#include "cad/lisp/lisp_interpreter.h"
#include "engine_answers.h"
#include "fuzz_checks.h"

namespace cad::fuzz {
namespace {

constexpr std::uint64_t kFuzzStepBudget = 100'000;

void draw_small_drawing(Engine& engine) {
  engine.create_layer("Walls");
  const Json drawn = answer_object(
      "run_lisp", engine.run_lisp("(line 0 0 10 0) (circle 5 5 2) (arc 0 0 3 0 90) (point 1 1) "
                                  "(command \"LINE\" '(0 0) '(4 3) \"\")"));
  require(answered_ok("run_lisp", drawn), "the small drawing is not drawn", drawn.dump());
}

}  // namespace

void check_lisp(Input input) {
  static const bool lowered = [] {
    lisp::LispInterpreter::set_step_budget(kFuzzStepBudget);
    return true;
  }();
  (void)lowered;
  static Engine engine;
  engine.clear();
  draw_small_drawing(engine);
  const Json run = answer_object("run_lisp", engine.run_lisp(std::string(as_text(input))));
  if (answered_ok("run_lisp", run)) {
    const auto ids = run.find("ids");
    require(ids != run.end() && ids->is_array() && run.value("created", std::size_t{0}) == ids->size(), "run_lisp",
            "created count and ids disagree: " + run.dump());
  }
  // Whatever a run drew, the drawing can still be saved: no value it cannot
  // write got into it.
  try {
    engine.save_dxf_to_string();
  } catch (const std::exception& e) {
    require(false, "save_dxf_to_string", std::string("the drawing no longer saves: ") + e.what());
  }
  require_engine_answers(engine);
}

}  // namespace cad::fuzz
