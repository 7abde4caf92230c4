// Axis-aligned bounding boxes of entities from their own records, as the
// spatial index, extents, selection and zoom use them: curves are boxed as
// they are drawn (an arc by its sweep). A block reference's
// record alone gives only its insertion point: the store boxes references
// by what their definitions draw (definition_boxes.h).
#pragma once

#include "cad/core/entities.h"

namespace cad {

Box3 entity_bounds(const EntityRecord& entity);

// A text's glyph box before its rotation (drawn_text_rotation) turns it
// about its position: a multiline text's lines as they wrap at its width, an
// aligned or fit text's run between its two points.
Box3 upright_text_box(const TextEntity& text);
// The angle a text is drawn at: an aligned or fit text's runs from its first
// point to its second, any other's is its rotation.
double drawn_text_rotation(const TextEntity& text);
// Written and drawn as multiline text: it has a wrapping width or a "\P".
bool is_multiline_text(const TextEntity& text);

// True when the box's x range is finite, i.e. it can take part in extents.
bool has_finite_x_range(const Box3& box);

}  // namespace cad
