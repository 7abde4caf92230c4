// What the block commands share when a click chooses a block reference: the
// pick (a reference's box is little more than its insertion point, so the
// box is widened), and whether an entity lies in the space being drawn in.
#pragma once

#include <optional>

#include "cad/core/document.h"

namespace cad::blocks {

// How far around an entity's box a click still chooses it.
inline constexpr double kReferencePickMargin = 8.0;

struct ReferencePick {
  enum class Kind { Nothing, NotAReference, Reference };
  Kind kind = Kind::Nothing;
  EntityId id;
};

// The entity the click chooses, and whether it is a block reference.
ReferencePick pick_reference(const Document& doc, Point2D point);

// True when the entity is in the current space: the current layout's paper
// while paper space is current, model space otherwise.
bool in_current_space(const Document& doc, const EntityRecord& entity);

}  // namespace cad::blocks
