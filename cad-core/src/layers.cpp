/*
 * Holds the drawing's layers, starting with one layer named "0", and finds a layer by id with a
 * linear scan.
 */
#include "cad/core/layers.h"

namespace cad {

LayerTable::LayerTable() : NamedTable<Layer>({"0"}) {
  Layer zero;
  zero.name = "0";
  add(zero);
}

const Layer* LayerTable::find_by_id(const LayerId& id) const {
  for (const Layer& layer : records())
    if (layer.id == id) return &layer;
  return nullptr;
}

}  // namespace cad
