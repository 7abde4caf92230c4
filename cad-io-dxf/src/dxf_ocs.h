// Entities whose coordinates a file gives in their own object coordinate
// system (OCS): for a drawing seen from above only the plane turned over
// (extrusion (0, 0, −1), as a mirrored block reference or arc is written)
// places them differently, its x axis pointing along −x.
#pragma once

#include "cad/core/entities.h"
#include "dxf_pairs.h"

namespace cad::dxf {

// Moves what the record read as OCS values into world coordinates: a
// circle's or arc's centre (an arc's angles too), a light-weight polyline's
// vertices and bulges, a block reference's insertion point, rotation and x
// scale. Other kinds, and records whose plane is not turned over, stay.
void place_in_world(EntityRecord& entity, const Record& record);

// An attribute's position, by its own record's extrusion.
void place_in_world(AttributeRef& attribute, const Record& record);

}  // namespace cad::dxf
