// Where the entity records kept as read (DxfFileExtras::kept_entities) lie:
// the box of the points their records give, so a click on one can say what
// it is, though the drawing does not model it.
#pragma once

#include <optional>

#include "cad/io_dxf/dxf_reader.h"

namespace cad::dxf {

struct KeptBox {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The box of the record's points (x from codes 10 to 18, y from the code
// 10 above each), none for a record without one.
std::optional<KeptBox> kept_entity_box(const DxfKeptEntity& kept);

// The kept record drawn in model space (or, with `paper_space`, in paper
// space) whose box lies within `reach` of (x, y); of several, the one the
// file gives last, as it is drawn on top. Block members are not drawn on
// their own and are passed over.
const DxfKeptEntity* kept_entity_at(const DxfFileExtras& extras, double x, double y, double reach, bool paper_space);

}  // namespace cad::dxf
