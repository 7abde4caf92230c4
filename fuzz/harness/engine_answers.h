// What the engine harnesses share: reading the engine's JSON answers and the
// closing call after every input.
#pragma once

#include <string>
#include <string_view>

#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

namespace cad::fuzz {

// The answer as JSON; an answer that is not a JSON object fails the check.
Json answer_object(std::string_view call, const std::string& answer);
// Whether the answer's "status" is "ok"; any status but "ok" or "error"
// fails the check.
bool answered_ok(std::string_view call, const Json& answer);
// The engine is still usable: it counts its entities and runs a short LISP
// expression to the expected value.
void require_engine_answers(Engine& engine);

}  // namespace cad::fuzz
