// Engine operations of the command interface, the selection outside
// commands and the object-snap queries: the session and the snap engine
// answer plain values, written here as the page's JSON.
#include "cad/engine/answer_json.h"
#include "cad/engine/engine.h"
#include "cad/engine/selection_json.h"
#include "cad/geom/pick_reach.h"
#include "cad/command/selection/selection.h"
#include "cad/io_dxf/dxf_kept_extents.h"

namespace cad {
namespace {

// What a click at `at` that picked no entity says of a record the file last
// read holds there and the drawing keeps only as read ("3DSOLID: 此处不可编辑");
// empty when there is none.
std::string kept_record_message(const Document& doc, const dxf::DxfFileExtras& extras, Point2D at, double scale) {
  if (extras.kept_entities.empty()) return {};
  const bool paper = !working_space(doc.layouts().space()).is_model();
  const dxf::DxfKeptEntity* kept = dxf::kept_entity_at(extras, at.x, at.y, pick_tolerance(doc.sysvars(), scale), paper);
  return kept ? kept->type + ": 此处不可编辑" : std::string();
}

}  // namespace

std::string Engine::begin_command(const std::string& text) {
  const CommandAnswer answer = session_.begin_command(text);
  // A command that finished at once clears the selection it used.
  if (!session_.active_command()) selection_.reset();
  return command_answer_text(answer);
}

std::string Engine::click(double x, double y, bool shift) {
  const CommandAnswer answer = session_.click(x, y, shift, view_scale());
  if (const auto* pick = std::get_if<PickRequested>(&answer)) {
    const PickOutcome picked = selection_.pick(drawing_, pick->world, view_scale(), pick->shift);
    const std::string kept =
        picked.picked ? std::string() : kept_record_message(drawing_.doc(), last_load_extras_, pick->world, view_scale());
    return pick_json(picked, selection_.selection().ids(), kept);
  }
  return command_answer_text(answer);
}

std::string Engine::pointer_move(double x, double y) {
  return pointer_move_text(session_.pointer_move(x, y, view_scale()));
}

std::string Engine::enter_text(const std::string& text) { return command_answer_text(session_.enter_text(text)); }

std::string Engine::right_click(double x, double y) { return command_answer_text(session_.right_click(x, y)); }

std::string Engine::cancel_command() { return command_answer_text(session_.cancel_command()); }

std::string Engine::command_state() const { return command_answer_text(session_.command_state()); }

std::string Engine::repeat_last_command() { return command_answer_text(session_.repeat_last_command()); }

std::string Engine::execute_command(const std::string& name, const std::string& args_json) {
  try {
    return command_answer_text(session_.execute_command(name, command_arguments(args_json)));
  } catch (const CommandError& e) {
    throw EngineError(e.what());
  }
}

std::string Engine::execute_command_string(const std::string& text) {
  try {
    return command_answer_text(session_.execute_command_string(text));
  } catch (const CommandError& e) {
    throw EngineError(e.what());
  }
}

std::string Engine::select_window(double x1, double y1, double x2, double y2, bool crossing) {
  if (session_.window_select(x1, y1, x2, y2, crossing)) return command_window_text();
  return ids_json(selection_.select_window(drawing_, {x1, y1}, {x2, y2}, crossing));
}

std::string Engine::command_selection_ids() const {
  const InteractiveCommand* active = session_.active_command();
  return ids_json(active ? active->gathered_entities() : std::vector<EntityId>{});
}

std::string Engine::query_snap(double x, double y) {
  const Document& doc = drawing_.doc();
  return snap_query_text(snaps_.query_snap(doc, {x, y}, geom::aperture_reach(doc.sysvars(), view_scale())));
}

std::string Engine::query_snap_candidates(double x, double y) {
  const Document& doc = drawing_.doc();
  return snap_candidates_text(
      snaps_.query_snap_candidates(doc, {x, y}, geom::aperture_reach(doc.sysvars(), view_scale())));
}

std::string Engine::tracking_json() const { return tracking_text(snaps_.tracker().lines()); }

}  // namespace cad
