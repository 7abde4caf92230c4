// The fast CDB1 writer (see fast_cdb1_writer.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "cad/engine/display/display_context.h"
#include "cad/engine/display/cdb1_stream.h"

namespace cad::display {

std::vector<std::uint8_t> write_fast_cdb1(const DisplayContext& ctx);

}  // namespace cad::display
