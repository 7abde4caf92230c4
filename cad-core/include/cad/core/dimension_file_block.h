// A dimension read from a file with its geometry block (*D1, *D2, ...) is
// drawn from that block, as the file and other programs show it, and saved
// with it; once its geometry is edited here the block no longer shows it,
// and it is drawn and saved from its own geometry.
#pragma once

#include <cstdint>

#include "cad/core/blocks.h"
#include "cad/core/entities.h"

namespace cad {

class Document;

// A fingerprint of everything a dimension's picture depends on (kind and
// points, text position and override, measurement, rotation, style and
// overrides), never 0.
std::uint64_t dimension_fingerprint(const DimensionEntity& dim);

// Marks the dimension as drawn from the named block, as it now is.
void keep_file_block(DimensionEntity& dim, std::string block_name);

// The block the dimension is drawn from, or null when it is drawn from its
// own geometry: made here, edited since it was read, or its block missing.
const BlockDefinition* file_block_of(const Document& doc, const DimensionEntity& dim);

}  // namespace cad
