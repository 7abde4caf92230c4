// The nine object kinds the object map points at: seven drawing entities, a
// block reference and a layer. An object whose bytes run past the end of the
// file, whose type is unknown, or whose numbers are not all finite is not
// read; the caller counts it as skipped, and, when the file ends before the
// object does, as a sign that the file was cut short.
#pragma once

#include <cstdint>
#include <variant>

#include "cad/core/entities.h"
#include "cad/core/layers.h"
#include "cad/io_dwg/dwg_sections.h"

namespace cad::dwg {

struct SkippedObject {
  bool past_end = false;  // the object starts or runs past the end of the file
};

using DwgObject = std::variant<SkippedObject, EntityRecord, Layer>;

// The object whose type byte lies at `offset` in the file.
DwgObject read_object(Bytes file, std::uint64_t offset);

}  // namespace cad::dwg
