// Documents set aside in the engine: a tab switch parks the drawing in hand
// whole, history included, and brings the other back, so each document keeps
// its own undo and redo.
#include "cad/engine/engine.h"
#include "cad/engine/json_text.h"

namespace cad {

std::string Engine::park_document(const std::string& key) {
  forget_drawing_state();
  parked_.insert_or_assign(key, ParkedDocument{drawing_.park(), std::move(last_load_extras_)});
  last_load_extras_ = {};
  return ok_answer();
}

std::string Engine::resume_document(const std::string& key) {
  const auto found = parked_.find(key);
  if (found == parked_.end()) return json_text(Json{{"status", "empty"}});
  forget_drawing_state();
  drawing_.resume(std::move(found->second.drawing));
  last_load_extras_ = std::move(found->second.extras);
  parked_.erase(found);
  return ok_answer();
}

std::string Engine::drop_parked_document(const std::string& key) {
  parked_.erase(key);
  return ok_answer();
}

}  // namespace cad
