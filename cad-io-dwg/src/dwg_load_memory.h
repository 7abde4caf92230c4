// How much heap a DWG load asks for up front. In WebAssembly the module's
// memory then grows once for the whole load instead of step by step.
#pragma once

#include <cstddef>

#include "cad/core/entities.h"

namespace cad::dwg {

// What one loaded entity costs in the heap at the load's peak: its slot in
// the store (record, box, handle, draw position), its share of the id and
// handle tables and the draw order, what a polyline or block reference holds
// apart, and its box twice over while the spatial index is packed.
inline constexpr std::size_t kLoadBytesPerEntity = sizeof(EntityRecord) + 280;

}  // namespace cad::dwg
