// Layouts and their page setups, from the LAYOUT table and LAYOUT objects.
#pragma once

#include "cad/core/document.h"
#include "dxf_pairs.h"

namespace cad::dxf {

// A0-A4 or Letter when (width, height) matches one in either order within
// 1 mm per side; otherwise Custom with the two values.
PaperSize match_paper(double width, double height);

void read_layout_record(const Record& record, Document& doc);  // TABLES
void read_layout_object(const Record& record, Document& doc);  // OBJECTS

}  // namespace cad::dxf
