// Test material: small helpers that fill a drawing for the snap tests.
#pragma once

#include <string>
#include <vector>

#include "cad/core/document.h"
#include "cad/snap/snap_candidate.h"

namespace cad::snap_test {

// Adds the entity on layer "0", which is shown.
template <class E>
EntityId add(Document& doc, E entity) {
  entity.props.layer = LayerId{};
  return doc.add_entity(std::move(entity));
}

// Adds a layer with the given states and answers its id.
LayerId add_layer(Document& doc, const std::string& name, bool on, bool frozen);

// "endpoint(100,0)" per candidate, for readable failure messages.
std::string describe(const std::vector<SnapCandidate>& candidates);

}  // namespace cad::snap_test
