// Test support: the command session's fixture with every answer written as
// the JSON the page receives, so a test reads the same bytes the page does.
#pragma once

#include <string>

#include "cad/engine/answer_json.h"
#include "session_fixture.h"

namespace cad::testing {

inline Json parse(const std::string& text) { return Json::parse(text); }
inline std::string text(const CommandAnswer& answer) { return command_answer_text(answer); }
inline std::string text(const PointerMoveAnswer& answer) { return pointer_move_text(answer); }

class AnswerTest : public SessionTest {
 protected:
  Json begin(const std::string& typed) { return parse(text(session.begin_command(typed))); }
  Json click(double x, double y) { return parse(text(session.click(x, y, false, 1.0))); }
  Json type(const std::string& typed) { return parse(text(session.enter_text(typed))); }
  Json move(double x, double y) { return parse(text(session.pointer_move(x, y, 1.0))); }
  // execute_command as the engine calls it, with its arguments as JSON text.
  std::string execute(std::string_view name, std::string_view arguments_json) {
    return text(session.execute_command(name, command_arguments(arguments_json)));
  }

  const EntityRecord& entity(const Json& answer, const char* key = "entityId") {
    const auto id = Uuid::parse(answer.at(key).get<std::string>());
    const EntityRecord* found = id ? drawing.doc().get_entity(*id) : nullptr;
    if (!found) throw std::runtime_error("no entity for " + answer.dump());
    return *found;
  }
};

}  // namespace cad::testing
