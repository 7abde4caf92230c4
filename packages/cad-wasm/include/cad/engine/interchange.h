// The entity interchange form: every stored field of every entity kind as
// JSON, under the model's field names and in their fixed order. The page
// copies entities to its clipboard in this form and pastes them back, into
// the same drawing or another one.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cad/core/entities.h"
#include "cad/engine/json_text.h"

namespace cad::interchange {

// One entity object: {"Kind":{"props":{...},...fields}}.
OrderedJson entity_json(const EntityRecord& entity);
// The array of entity objects, in the order given.
std::string write_entities(std::span<const EntityRecord* const> entities);

struct ReadError {
  // What is wrong, ending " at line L column C".
  std::string message;
};

// Reads a whole interchange text strictly: every required field, no key
// twice, known kind and enumeration names, the right JSON types; keys the
// form does not know are skipped. Nothing is kept when any entity fails.
std::variant<std::vector<EntityRecord>, ReadError> read_entities(std::string_view text);

}  // namespace cad::interchange
