// The engine operation run_lisp: one LISP run on the drawing, recorded as one
// step of the change journal, so everything the run adds is one undo step in
// creation order and the next display delta carries it.
#include "cad/engine/json_text.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "cad/lisp/run_lisp.h"

namespace cad {
namespace {

using JournalStep = RecordedStep;

// The one place a run meets the journal.
lisp::LispRunResult run_as_one_step(Drawing& drawing, std::string_view source) {
  JournalStep step(drawing);
  lisp::LispRunResult result = lisp::run_lisp(drawing.doc(), source);
  step.commit();
  if (step.refusal()) {
    result.created.clear();
    if (!result.error) result.error = *step.refusal();
  }
  return result;
}

}  // namespace

std::string Engine::run_lisp(const std::string& source) {
  const lisp::LispRunResult result = run_as_one_step(drawing_, source);
  if (result.error) return error_answer(*result.error);
  Json ids = Json::array();
  for (const EntityId& id : result.created) ids.push_back(id.to_string());
  return json_text(Json{{"status", "ok"}, {"created", result.created.size()}, {"ids", std::move(ids)}});
}

}  // namespace cad
