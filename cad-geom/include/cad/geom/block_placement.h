// How a block reference places its definition's content: the matrix, the
// properties the content takes from the reference, and the limits of nested
// expansion. The display's expansion and EXPLODE both use these, so what a
// reference shows and what exploding it leaves are the same.
#pragma once

#include <cstddef>

#include "cad/core/blocks.h"
#include "cad/core/entities.h"
#include "cad/geom/matrix.h"

namespace cad::geom {

// Deepest nesting of block references that is still expanded (the boxes of
// references count to the same depth).
using cad::kMaxBlockDepth;

// Records and nested references one expansion may produce: a definition that
// references itself (read from a file) would otherwise multiply without end.
inline constexpr std::size_t kBlockExpansionBudget = 5'000'000;

// parent × T(insertion) × Rz(rotation) × S(sx, sy, 1) × T(−base).
Mat4 block_placement(const Mat4& parent, const BlockEntity& ref, const Point3D& base);

// Content on layer "0" takes the reference's layer; a ByBlock or ACI 0 colour
// takes the reference's colour.
void take_reference_properties(const EntityProperties& ref, EntityProperties& content, bool on_layer_zero);

}  // namespace cad::geom
