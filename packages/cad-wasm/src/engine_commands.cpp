// Engine operations of the command interface, the selection outside
// commands and the object-snap queries.
#include "cad/core/json_text.h"
#include "cad/engine/engine.h"
#include "cad/snap/snap_json.h"

namespace cad {

std::string Engine::begin_command(const std::string& text) {
  const std::string answer = session_.begin_command(text);
  // A command that finished at once clears the selection it used.
  if (!session_.active_command()) selection_.reset();
  return answer;
}

std::string Engine::click(double x, double y, bool shift) { return session_.click(x, y, shift, view_scale()); }

std::string Engine::pointer_move(double x, double y) { return session_.pointer_move(x, y, view_scale()); }

std::string Engine::enter_text(const std::string& text) { return session_.enter_text(text); }

std::string Engine::right_click(double x, double y) { return session_.right_click(x, y); }

std::string Engine::cancel_command() { return session_.cancel_command(); }

std::string Engine::repeat_last_command() { return session_.repeat_last_command(); }

std::string Engine::execute_command(const std::string& name, const std::string& args_json) {
  try {
    return session_.execute_command(name, args_json);
  } catch (const CommandError& e) {
    throw EngineError(e.what());
  }
}

std::string Engine::execute_command_string(const std::string& text) {
  try {
    return session_.execute_command_string(text);
  } catch (const CommandError& e) {
    throw EngineError(e.what());
  }
}

std::string Engine::select_window(double x1, double y1, double x2, double y2, bool crossing) {
  if (auto used = session_.window_select(x1, y1, x2, y2, crossing)) return *used;
  return selection_.select_window(drawing_, {x1, y1}, {x2, y2}, crossing);
}

std::string Engine::query_snap(double x, double y) { return query_snap_json(snaps_, drawing_.doc(), x, y); }

std::string Engine::query_snap_candidates(double x, double y) {
  return query_snap_candidates_json(snaps_, drawing_.doc(), x, y);
}

std::string Engine::tracking_json() const { return cad::tracking_json(snaps_); }

}  // namespace cad
