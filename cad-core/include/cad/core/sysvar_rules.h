// What a value written to a system variable by name may be. Each variable
// the drawing knows has its type and range: a number for a number, within
// the range a setting can take, and CLAYER the name of a layer, so no
// setting that the drawing and its file depend on is left unusable. A name
// the drawing does not know is kept as typed, read by nothing.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "cad/core/layers.h"
#include "cad/core/sysvars.h"

namespace cad {

// The value to store, or why the text is refused.
struct SysvarDecision {
  std::variant<SysvarValue, std::string> value_or_refusal;
  // A name the drawing does not know: stored, but nothing reads it.
  bool unknown_name = false;
};

// Decides what writing `text` to `name` (any case) stores.
SysvarDecision decide_sysvar_text(std::string_view name, std::string_view text, const LayerTable& layers);

}  // namespace cad
