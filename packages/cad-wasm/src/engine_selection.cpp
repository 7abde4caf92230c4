// Engine operations on the selection and the grips while no command runs:
// the selection controller answers plain values, written here as the page's JSON.
#include "cad/engine/argument_json.h"
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"
#include "cad/engine/selection_json.h"

namespace cad {

// Qualified as cad::ids_json because the parameter named ids_json hides the function. The answer
// is the ids the controller reports as selected.
std::string Engine::select_by_ids(const std::string& ids_json) {
  return cad::ids_json(selection_.select_by_ids(ids_from_json(ids_json)));
}

std::string Engine::selection_ids() const { return ids_json(selection_.selection().ids()); }

// The answer is a literal empty list, written without reading the selection again.
std::string Engine::clear_selection() {
  selection_.reset();
  return "[]";
}

std::string Engine::grips_for(const std::string& id) { return grips_json(selection_.grips_for(drawing_.doc(), id)); }

// Returns raw numbers rather than JSON text. The ids are read with id_list_from_json.
std::vector<double> Engine::grips_for_ids(const std::string& ids_json) {
  return selection_.grips_for_ids(drawing_.doc(), id_list_from_json(ids_json));
}

// These grip calls, like the two below, answer the operation's result together with the grip state
// after it.
std::string Engine::grip_select(std::uint32_t index) {
  const OpResult result = selection_.grip_select(index);
  return grip_status_json(result, selection_.grip_state());
}

std::string Engine::grip_set_mode(std::uint32_t code) {
  const OpResult result = selection_.grip_set_mode(code);
  return grip_status_json(result, selection_.grip_state());
}

std::string Engine::grip_cycle_mode() {
  const OpResult result = selection_.grip_cycle_mode();
  return grip_status_json(result, selection_.grip_state());
}

std::string Engine::grip_drag(std::uint32_t index, double x, double y) {
  // A failed drag answers a bare error status that carries no message.
  return selection_.grip_drag(drawing_, index, x, y) ? ok_answer() : R"({"status":"error"})";
}

std::string Engine::grip_edit_drag(double x, double y) {
  // The answer pairs the drag's edit with the grip state after it.
  const GripEdit edit = selection_.grip_edit_drag(drawing_, x, y);
  return grip_edit_json(edit, selection_.grip_state());
}

}  // namespace cad
