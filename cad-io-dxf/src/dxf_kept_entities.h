// Entity records of kinds the drawing does not model (3D solids, meshes,
// images, proxy entities...): which records are kept as the file gave them,
// so a save writes them back in their place rather than dropping them.
#pragma once

#include <string_view>

#include "cad/io_dxf/dxf_reader.h"
#include "dxf_pairs.h"

namespace cad::dxf {

// Whether a record of this type, which the reader does not turn into an
// entity, is kept: not the records that belong to another (VERTEX, ATTRIB,
// SEQEND) or mark the file's structure.
bool is_kept_entity_type(std::string_view type);

// The record's pairs after its type, as read; its place is the caller's.
DxfKeptEntity kept_entity_from(const Record& record);

// The codes whose values name another record by its handle: the pointers
// and owners (320-369), the plot style (390), the hard pointers of 480 and
// 481, and a handle in extended data (1005).
inline bool is_handle_reference_code(int code) {
  return (code >= 320 && code <= 369) || code == 390 || code == 480 || code == 481 || code == 1005;
}

}  // namespace cad::dxf
