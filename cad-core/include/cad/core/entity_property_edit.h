// Single-property edits of one entity by key and text value, as the page's
// property panel makes them (layer, color, visible, linetype, lineweight, a
// few geometry keys and clip boundaries).
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "cad/core/document.h"

namespace cad {

struct PropertyEditError {
  std::string message;
};

// The entity with the property changed, or the refusal. The document is not
// changed; the caller stores the result.
std::variant<EntityRecord, PropertyEditError> edit_entity_property(const Document& doc,
                                                                   const EntityRecord& entity,
                                                                   std::string_view key,
                                                                   std::string_view value);

// Six hexadecimal digits RRGGBB after any number of leading '#'.
std::optional<Color> parse_hex_color(std::string_view text);

}  // namespace cad
