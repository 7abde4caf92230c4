/*
 * Builds the JSON answers for selection and grip queries. Entity ids are written as their string
 * forms, a pick outcome is written together with the current selection, and grip lists and
 * grip-mode status are written as JSON; every answer goes through json_text.
 */
#include "cad/engine/selection_json.h"

#include "cad/engine/json_text.h"

namespace cad {
namespace {

Json ids_array(const std::vector<EntityId>& ids) {
  Json array = Json::array();
  // Order and duplicates of the input ids are kept.
  for (const EntityId& id : ids) array.push_back(id.to_string());
  return array;
}

}  // namespace

std::string ids_json(const std::vector<EntityId>& ids) { return json_text(ids_array(ids)); }

std::string pick_json(const PickOutcome& pick, const std::vector<EntityId>& selection, std::string_view message) {
  Json answer{{"status", "ok"},
              {"picked", pick.picked ? Json(pick.picked->to_string()) : Json(nullptr)},
              {"selection", ids_array(selection)},
              {"pickadd", pick.pickadd},
              {"pickfirst", pick.pickfirst}};
  // Added only when pickfirst is false, next to the pickfirst field itself.
  if (!pick.pickfirst) answer["pickfirst_disabled"] = true;
  // An empty message leaves the key out.
  if (!message.empty()) answer["message"] = message;
  return json_text(answer);
}

std::string grips_json(std::span<const Grip> grips) {
  Json array = Json::array();
  for (const Grip& g : grips)
    array.push_back(Json{{"x", g.x}, {"y", g.y}, {"index", g.index}, {"type", grip_kind_name(g.kind)}});
  return json_text(array);
}

std::string grip_status_json(const OpResult& result, const GripState& grips) {
  // A failed result gives only the error answer, with no mode or active grip.
  if (!result.ok) return error_answer(result.message);
  return json_text(Json{{"status", "ok"},
                        {"mode", grip_mode_name(grips.mode)},
                        {"activeGrip", grips.active ? Json(*grips.active) : Json(nullptr)}});
}

std::string grip_edit_json(GripEdit edit, const GripState& grips) {
  // NoActiveGrip is the only outcome with an error message; any other outcome that is not Edited
  // gives status error with the mode but no message.
  if (edit == GripEdit::NoActiveGrip) return error_answer("no active grip");
  return json_text(Json{{"status", edit == GripEdit::Edited ? "ok" : "error"}, {"mode", grip_mode_name(grips.mode)}});
}

}  // namespace cad
