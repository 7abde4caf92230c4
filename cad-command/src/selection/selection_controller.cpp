#include "cad/command/selection/selection_controller.h"

#include <nlohmann/json.hpp>

#include "cad/core/json_text.h"
#include "cad/core/recorded_step.h"

namespace cad {
namespace {

Json ids_array(const Selection& selection) {
  Json ids = Json::array();
  for (const EntityId& id : selection.ids()) ids.push_back(id.to_string());
  return ids;
}

std::string no_grips() { return error_answer("no grips"); }

}  // namespace

std::string SelectionController::pick(Drawing& drawing, Point2D point, double view_scale, bool shift) {
  const SysvarTable& vars = drawing.doc().sysvars();
  const std::int64_t pickadd = vars.get_int("PICKADD").value_or(1);
  if (vars.get_int("PICKFIRST") == 0) {
    return json_text(Json{{"status", "ok"},
                          {"picked", nullptr},
                          {"selection", ids_array(selection_)},
                          {"pickfirst_disabled", true},
                          {"pickfirst", false},
                          {"pickadd", pickadd}});
  }
  const auto picked = pick_entity(drawing.doc(), point, pick_tolerance(view_scale));
  if (picked) {
    if (pickadd == 0 && !shift) {
      selection_.clear();
      selection_.add(*picked);
    } else if (shift) {
      selection_.toggle(*picked);
    } else {
      selection_.add(*picked);
    }
    grips_.hold(*picked, grips_of(*drawing.doc().get_entity(*picked)));
  } else if (!shift) {
    reset();
  }
  return json_text(Json{{"status", "ok"},
                        {"picked", picked ? Json(picked->to_string()) : Json(nullptr)},
                        {"selection", ids_array(selection_)},
                        {"pickadd", pickadd},
                        {"pickfirst", true}});
}

std::string SelectionController::select_window(Drawing& drawing, Point2D a, Point2D b, bool crossing) {
  if (drawing.doc().sysvars().get_int("PICKADD").value_or(1) == 0) selection_.clear();
  const auto ids = window_selection(drawing.doc(), a, b, crossing);
  selection_.reserve(selection_.ids().size() + ids.size());
  for (const EntityId& id : ids) selection_.add(id);
  return selection_json(selection_);
}

std::string SelectionController::select_by_ids(const std::string& ids_json) {
  reset();
  const nlohmann::json parsed = nlohmann::json::parse(ids_json, nullptr, false);
  if (parsed.is_array()) {
    for (const auto& item : parsed) {
      if (!item.is_string()) continue;
      if (const auto id = Uuid::parse(item.get<std::string>())) selection_.add(*id);
    }
  }
  return selection_json(selection_);
}

std::string SelectionController::clear_selection() {
  reset();
  return "[]";
}

std::string SelectionController::grips_for(const Document& doc, const std::string& id_text) {
  const auto id = Uuid::parse(id_text);
  if (!id) return "[]";
  if (grips_.held != id) {
    const EntityRecord* entity = doc.get_entity(*id);
    if (!entity) return "[]";
    grips_.hold(*id, grips_of(*entity));
  }
  Json grips = Json::array();
  for (const Grip& g : grips_.grips)
    grips.push_back(Json{{"x", g.x}, {"y", g.y}, {"index", g.index}, {"type", grip_kind_name(g.kind)}});
  return json_text(grips);
}

std::vector<double> SelectionController::grips_for_ids(const Document& doc, const std::string& ids_json) {
  std::vector<double> out;
  const nlohmann::json parsed = nlohmann::json::parse(ids_json, nullptr, false);
  if (!parsed.is_array()) return out;
  std::optional<EntityId> last;
  std::vector<Grip> built;
  for (std::size_t place = 0; place < parsed.size(); ++place) {
    const auto id = parsed[place].is_string() ? Uuid::parse(parsed[place].get<std::string>()) : std::nullopt;
    const EntityRecord* entity = id ? doc.get_entity(*id) : nullptr;
    if (!entity) continue;
    last = *id;
    const bool held = grips_.held == id;
    if (!held) built = grips_of(*entity);
    for (const Grip& g : held ? grips_.grips : built)
      out.insert(out.end(), {g.x, g.y, double(g.index), double(static_cast<int>(g.kind)), double(place)});
  }
  if (last && grips_.held != last) grips_.hold(*last, grips_of(*doc.get_entity(*last)));
  return out;
}

std::string SelectionController::grip_status() const {
  return json_text(Json{{"status", "ok"},
                        {"mode", grip_mode_name(grips_.mode)},
                        {"activeGrip", grips_.active ? Json(*grips_.active) : Json(nullptr)}});
}

std::string SelectionController::grip_select(std::uint32_t index) {
  if (!grips_.held) return no_grips();
  // An index past the grip list is refused rather than remembered.
  if (index >= grips_.grips.size()) return error_answer("grip index out of range");
  for (Grip& g : grips_.grips) g.state = g.index == index ? 2 : 0;
  grips_.active = index;
  return grip_status();
}

std::string SelectionController::grip_set_mode(std::uint32_t code) {
  if (!grips_.held) return no_grips();
  if (code >= 5) return error_answer("bad mode");
  grips_.mode = static_cast<GripMode>(code);
  return grip_status();
}

std::string SelectionController::grip_cycle_mode() {
  if (!grips_.held) return no_grips();
  grips_.mode = static_cast<GripMode>((static_cast<int>(grips_.mode) + 1) % 5);
  return grip_status();
}

bool SelectionController::commit_edit(Drawing& drawing, const EntityId& id, EntityRecord edited) {
  Document& doc = drawing.doc();
  RecordedStep step(drawing, StepRecord::OneStep);
  doc.replace_entity(id, std::move(edited));
  doc.reindex_entity(id);
  step.commit();
  return true;
}

std::string SelectionController::grip_drag(Drawing& drawing, std::uint32_t index, double x, double y) {
  const EntityRecord* entity = grips_.held ? drawing.doc().get_entity(*grips_.held) : nullptr;
  if (!entity || index >= grips_.grips.size()) return R"({"status":"error"})";
  EntityRecord edited = *entity;
  if (!stretch_grip(edited, index, grips_.grips[index].kind, {x, y})) return R"({"status":"error"})";
  commit_edit(drawing, *grips_.held, std::move(edited));
  return ok_answer();
}

std::string SelectionController::grip_edit_drag(Drawing& drawing, double x, double y) {
  const EntityRecord* entity = grips_.held ? drawing.doc().get_entity(*grips_.held) : nullptr;
  if (!entity || !grips_.active || *grips_.active >= grips_.grips.size()) return error_answer("no active grip");
  const Grip& grip = grips_.grips[*grips_.active];
  EntityRecord edited = *entity;
  const bool ok = grips_.mode == GripMode::Stretch ? stretch_grip(edited, grip.index, grip.kind, {x, y})
                                                   : mode_edit(edited, grips_.mode, {grip.x, grip.y}, {x, y});
  if (ok) commit_edit(drawing, *grips_.held, std::move(edited));
  return json_text(Json{{"status", ok ? "ok" : "error"}, {"mode", grip_mode_name(grips_.mode)}});
}

}  // namespace cad
