// The selection and grip answers as the page reads them, written from the
// plain values of the selection controller.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/selection/selection_controller.h"

namespace cad {

// A JSON array of id texts, in their order.
std::string ids_json(const std::vector<EntityId>& ids);

// {"pickadd","picked","pickfirst","selection","status"}; with PICKFIRST 0,
// also "pickfirst_disabled":true.
// `message`, when not empty, says what the click met that is not an entity
// of the drawing (a record kept as the file gave it).
std::string pick_json(const PickOutcome& pick, const std::vector<EntityId>& selection,
                      std::string_view message = {});

// [{"index","type","x","y"}, ...]
std::string grips_json(std::span<const Grip> grips);

// {"activeGrip","mode","status":"ok"} for a grip operation done, the error
// answer for one refused.
std::string grip_status_json(const OpResult& result, const GripState& grips);

// {"mode","status"}, or the error answer "no active grip".
std::string grip_edit_json(GripEdit edit, const GripState& grips);

}  // namespace cad
