/*
 * Implements the layer and message helpers that the snap tests use.
 */
#include "snap_test_drawing.h"

#include <sstream>

namespace cad::snap_test {

LayerId add_layer(Document& doc, const std::string& name, bool on, bool frozen) {
  Layer layer;
  // A random id keeps layers that share a name apart in the table.
  layer.id = Uuid::random_v4();
  layer.name = name;
  layer.on = on;
  layer.frozen = frozen;
  doc.change_layers().add(layer);
  return layer.id;
}

std::string describe(const std::vector<SnapCandidate>& candidates) {
  std::ostringstream out;
  for (const SnapCandidate& c : candidates)
    out << snap_kind_name(c.kind) << "(" << c.point.x << "," << c.point.y << ") ";
  return out.str();
}

}  // namespace cad::snap_test
