// The small summary of the display settings a renderer needs, read from the
// system variables, with the data version that tells it when to refetch.
#pragma once

#include <cstdint>
#include <string>

#include "cad/core/sysvars.h"

namespace cad {

// {"data_version","fillmode","lwdisplay","ltscale","osmode","pickadd","pickfirst","psltscale"}
std::string render_state_json(const SysvarTable& sysvars, std::uint64_t data_version);

}  // namespace cad
