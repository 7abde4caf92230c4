/*
 * Checks the shape of the engine's JSON text answers for the fuzzing harnesses, failing through
 * require, which aborts. answer_object turns a call's text into an object, and answered_ok reads
 * that object's status. require_engine_answers chains both on one LISP run and compares the entity
 * count taken before the run with the count after it.
 */
#include "engine_answers.h"

#include "fuzz_checks.h"

namespace cad::fuzz {

Json answer_object(std::string_view call, const std::string& answer) {
  Json json = Json::parse(answer, nullptr, false);
  require(json.is_object(), call, "answer is not a JSON object: " + answer);
  return json;
}

bool answered_ok(std::string_view call, const Json& answer) {
  const auto status = answer.find("status");
  require(status != answer.end() && status->is_string(), call, "answer without status: " + answer.dump());
  // An "ok" answer needs no message; only an "error" answer must carry one.
  if (*status == "ok") return true;
  require(*status == "error", call, "answer with an unknown status: " + answer.dump());
  const auto message = answer.find("message");
  require(message != answer.end() && message->is_string(), call, "error without a message: " + answer.dump());
  return false;
}

void require_engine_answers(Engine& engine) {
  const std::uint32_t count = engine.entity_count();
  const Json run = answer_object("closing run_lisp", engine.run_lisp("(setq fuzz-probe (+ 40 2))"));
  require(answered_ok("closing run_lisp", run), "closing run_lisp", run.dump());
  require(engine.entity_count() == count, "closing run_lisp", "a run that draws nothing changed the entity count");
}

}  // namespace cad::fuzz
