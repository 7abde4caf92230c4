// Test material: one record of every entity kind with geometry away from the
// origin, the positions a test expects each kind to carry along when it
// moves, and small helpers that fill a drawing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom::samples {

// In EntityKind order, one of each kind.
std::vector<EntityRecord> one_of_each_kind();

// Positions that must follow a move of the record, named independently of
// the library's own walk over the record.
std::vector<Point3D> tracked_positions(const EntityRecord& entity);

// Adds the entity on layer "0", which is shown and unlocked.
template <class E>
EntityId add_on_layer_zero(Document& doc, E entity) {
  entity.props.layer = LayerId{};
  return doc.add_entity(std::move(entity));
}

// Adds a layer with the given states and answers its id.
LayerId add_layer(Document& doc, const std::string& name, bool on, bool frozen, bool locked);

}  // namespace cad::geom::samples
