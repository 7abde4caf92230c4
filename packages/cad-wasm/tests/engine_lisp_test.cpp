// run_lisp as the page sees it: the answer text, one undo step per run, the
// display delta after it, and an engine that stays usable after any failure.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"
#include "cad/lisp/lisp_bindings.h"
#include "cad/lisp/lisp_builtins.h"

using namespace cad;

namespace {

// One engine runs every case, so each answer also shows that the run before it, even a failed one,
// left the engine able to answer normally. A run that returns a value but draws nothing still
// answers ok, with created 0 and an empty ids list. Each error message carries the text of the
// first failure.
TEST(EngineLisp, AnswersOkWithTheCreatedIdsOrTheFirstError) {
  struct Case {
    const char* source;
    const char* answer;
  };
  const Case cases[] = {
      {"(+ 1 2)", R"({"created":0,"ids":[],"status":"ok"})"},
      {"", R"({"created":0,"ids":[],"status":"ok"})"},
      {"(setq a 1 b)", R"({"message":"Evaluation error: setq: requires even number of arguments","status":"error"})"},
      {"(defun f (x) (* x 2)) (f 3 4)",
       R"({"message":"Wrong number of arguments: expected 1, got 2","status":"error"})"},
      {"(foo)", R"({"message":"Undefined variable: FOO","status":"error"})"},
      {"(1 2)", R"({"message":"Not a function: 1","status":"error"})"},
      {"(+ 1 . 2)", R"({"message":"Evaluation error: bad function call","status":"error"})"},
      {"(+ 1 \"x", R"({"message":"Parse error: Unclosed string","status":"error"})"},
  };
  Engine engine;
  // Streaming the source after a failed expectation names the case that broke.
  for (const Case& c : cases) EXPECT_EQ(engine.run_lisp(c.source), c.answer) << c.source;

  // Point arguments are given in two forms here, as a comma pair and as separate numbers, and both
  // draw.
  const Json drawn = Json::parse(engine.run_lisp("(line 0,0 10,10) (circle 5 5 2)"));
  EXPECT_EQ(drawn["status"], "ok");
  EXPECT_EQ(drawn["created"], 2);
  ASSERT_EQ(drawn["ids"].size(), 2u);
  // The first id belongs to the first drawing call, so ids come back in the order the entities
  // were made.
  EXPECT_EQ(engine.entity_json(drawn["ids"][0]).find("\"Line\"") != std::string::npos, true);
}

TEST(EngineLisp, ARunIsOneUndoStepAndTheNextDeltaCarriesIt) {
  Engine engine;
  // Asking for the delta at the current version first makes the later delta since `version`
  // incremental rather than a full resync.
  engine.display_list_delta(engine.data_version());  // the page has the full list
  const auto version = engine.data_version();
  const Json answer = Json::parse(engine.run_lisp("(line 0 0 1 1) (circle 0 0 5) (point 2 2)"));
  // Three entities drawn in one run raise the data version by exactly one.
  EXPECT_EQ(engine.data_version(), version + 1);
  EXPECT_EQ(engine.entity_count(), 3u);

  const Json delta = Json::parse(engine.display_list_delta(version));
  EXPECT_EQ(delta["fullResync"], false);
  std::set<std::string> upserted, created;
  for (const Json& record : delta["upserted"]) upserted.insert(record["id"].get<std::string>());
  for (const Json& id : answer["ids"]) created.insert(id.get<std::string>());
  // The delta's upserted ids must match the answer's ids exactly, with nothing extra on either
  // side.
  EXPECT_EQ(upserted, created);
  EXPECT_EQ(created.size(), 3u);

  engine.undo();
  EXPECT_EQ(engine.entity_count(), 0u);
  EXPECT_FALSE(engine.can_undo());
  engine.redo();
  EXPECT_EQ(engine.entity_count(), 3u);
}

TEST(EngineLisp, CommandRecordsAreOneUndoStepAndTheRunsResult) {
  Engine engine;
  engine.display_list_delta(engine.data_version());
  const auto version = engine.data_version();
  const Json answer =
      Json::parse(engine.run_lisp("(repeat 3 (command \"LINE\" '(0 0) '(10 10) \"\")) (command \"CIRCLE\" '(0 0) 5)"
                                  "(command \"TEXT\" '(0 0) 2 \"not drawn\") (entdel (entlast))"));
  EXPECT_EQ(answer["status"], "ok");
  EXPECT_EQ(answer["created"], 4);
  EXPECT_EQ(engine.entity_count(), 4u);
  EXPECT_EQ(engine.data_version(), version + 1);
  const Json delta = Json::parse(engine.display_list_delta(version));
  EXPECT_EQ(delta["upserted"].size(), 4u);
  engine.undo();
  EXPECT_EQ(engine.entity_count(), 0u);
  EXPECT_FALSE(engine.can_undo());

  // Unlike the direct drawing calls in EntitiesMadeBeforeAnErrorStayAsOneStep, the CIRCLE made
  // through command in this failed run is not kept, and the count stays 0.
  EXPECT_EQ(
      engine.run_lisp("(command \"CIRCLE\" '(0 0) 5) (command \"ARC\" '(0 0) 1 2)"),
      R"({"message":"Evaluation error: ARC requires command, center, radius, start_deg, end_deg","status":"error"})");
  EXPECT_EQ(engine.entity_count(), 0u);
}

// The only test of this program that calls GENSYM, so in its own process
// (as CTest runs it) the counter starts at 1 and goes on across runs. A
// point made only when the symbols are right shows it.
TEST(EngineLisp, GensymCountsFromOneAcrossRuns) {
  Engine engine;
  // The point is drawn only if the first two symbols are exactly _1 and _2. Position 1 means the
  // answer begins {"created":1.
  EXPECT_EQ(engine.run_lisp("(if (and (eq (gensym) '_1) (eq (gensym) '_2)) (command \"POINT\" '(0 0)))")
                .find("\"created\":1"),
            1u);
  // With a "P" prefix the same counter goes on to 3, so the counter is shared between runs on this
  // engine.
  EXPECT_EQ(engine.run_lisp("(if (eq (gensym \"P\") 'P3) (command \"POINT\" '(0 0)))").find("\"created\":1"), 1u);
}

TEST(EngineLisp, EntitiesMadeBeforeAnErrorStayAsOneStep) {
  Engine engine;
  const auto version = engine.data_version();
  EXPECT_EQ(engine.run_lisp("(line 0 0 1 1) (point 1 1) (undefined)"),
            R"({"message":"Undefined variable: UNDEFINED","status":"error"})");
  EXPECT_EQ(engine.entity_count(), 2u);
  // The two entities made before the error still count as exactly one version bump and one undo
  // step.
  EXPECT_EQ(engine.data_version(), version + 1);
  engine.undo();
  EXPECT_EQ(engine.entity_count(), 0u);
}

TEST(EngineLisp, ARunThatAddsNothingRecordsNothing) {
  Engine engine;
  const auto version = engine.data_version();
  // setq changes only Lisp state, so it raises no version and records nothing to undo.
  engine.run_lisp("(setq a (+ 1 2))");
  EXPECT_EQ(engine.data_version(), version);
  EXPECT_FALSE(engine.can_undo());
}

TEST(EngineLisp, StaysUsableAfterOverflowAndEndlessLoops) {
  Engine engine;
  // 20000 nested non-tail calls hit the depth limit, while the 9000 calls in the next run stay
  // under it.
  const std::string deep_recursion = "(defun down (n) (if (= n 0) 0 (+ 1 (down (- n 1))))) (down 20000)";
  EXPECT_EQ(engine.run_lisp(deep_recursion), R"({"message":"Stack overflow","status":"error"})");
  EXPECT_EQ(engine.run_lisp("(defun down (n) (if (= n 0) 0 (+ 1 (down (- n 1))))) (down 9000)"),
            R"({"created":0,"ids":[],"status":"ok"})");
  // 100000 unclosed parentheses give the same Stack overflow answer rather than a parse error.
  EXPECT_EQ(engine.run_lisp(std::string(100'000, '(')), R"({"message":"Stack overflow","status":"error"})");
  // The 100000 calls of `loop` are in tail position of `if` and finish without reaching the limit
  // that 20000 nested calls hit.
  EXPECT_EQ(engine.run_lisp("(defun loop (n) (if (= n 0) 'done (loop (- n 1)))) (loop 100000)"),
            R"({"created":0,"ids":[],"status":"ok"})");
  EXPECT_EQ(engine.run_lisp("(point 1 1)").find("\"created\":1"), 1u);
}

TEST(EngineLisp, RefusesARunWhileTheBindingsAreInUse) {
  Engine engine;
  lisp::LispHeap heap(lisp::lisp_builtins());
  lisp::LispBindingContext context(engine.drawing().doc(), heap);
  // While this activation is alive on the same document, run_lisp refuses with an error and adds
  // nothing.
  const lisp::LispBindingActivation active(context);
  EXPECT_EQ(
      engine.run_lisp("(point 1 1)"),
      R"({"message":"Evaluation error: the drawing bindings are already in use by another run","status":"error"})");
  EXPECT_EQ(engine.entity_count(), 0u);
}

}  // namespace
