// The preselection as commands are offered it: "sel:" followed by entity ids
// joined with ",".
#pragma once

#include <string_view>
#include <vector>

#include "cad/core/uuid.h"

namespace cad {

// The ids that parse, in order; none when the text is no preselection.
std::vector<EntityId> ids_from_preselection(std::string_view text);

}  // namespace cad
