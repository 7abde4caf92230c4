// How a block reference places its definition's content: the matrix, the
// properties the content takes from the reference, and the limits of nested
// expansion. The display's expansion and EXPLODE both use these, so what a
// reference shows and what exploding it leaves are the same.
#pragma once

#include <cstddef>
#include <vector>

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

// Copies one array reference places at most: a file may ask for 32,767 × 32,767.
inline constexpr std::size_t kMaxArrayCopies = 65'536;

// parent × T(insertion) × Rz(rotation) × S(sx, sy, 1) × T(−base).
Mat4 block_placement(const Mat4& parent, const BlockEntity& ref, const Point3D& base);
// The placement of every copy the reference stands for: the one above, or
// for an array each column and row (at most kMaxArrayCopies), column by column, shifted along the
// reference's turned axes by the spacings.
std::vector<Mat4> block_placements(const Mat4& parent, const BlockEntity& ref, const Point3D& base);
// The insertion point of every copy, in the same order (in the reference's
// own coordinates when it is nested).
std::vector<Point3D> array_insertions(const BlockEntity& ref);

// Content on layer "0" takes the reference's layer; a ByBlock or ACI 0 colour
// takes the reference's colour, a ByBlock linetype the reference's linetype.
void take_reference_properties(const EntityProperties& ref, EntityProperties& content, bool on_layer_zero);

}  // namespace cad::geom
