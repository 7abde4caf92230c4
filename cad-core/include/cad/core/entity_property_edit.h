// Single-property edits of one entity by key and text value, as the page's
// property panel makes them (layer, color, visible, linetype, lineweight, a
// few geometry keys and clip boundaries).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cad/core/document.h"

namespace cad {

struct PropertyEditError {
  std::string message;
};

// The outline a block reference or an underlay is clipped to (empty: none),
// or why the value given for it does not describe one.
using ClipOutline = std::variant<std::vector<Point3D>, PropertyEditError>;

struct PropertyEdit {
  std::string_view key;
  // The new value's text. For "clip_boundary", "null" takes the clip away;
  // otherwise a viewport reads it as the decimal handle of its clip entity.
  std::string_view value;
  // For "clip_boundary" on a block reference or an underlay, a value other
  // than "null" as its caller read it.
  ClipOutline clip_outline;
};

// The entity with the property changed, or the refusal. The document is not
// changed; the caller stores the result.
std::variant<EntityRecord, PropertyEditError> edit_entity_property(const Document& doc,
                                                                   const EntityRecord& entity,
                                                                   const PropertyEdit& edit);

// Six hexadecimal digits RRGGBB after any number of leading '#'.
std::optional<Color> parse_hex_color(std::string_view text);

}  // namespace cad
