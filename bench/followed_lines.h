// A drawing for the benchmarks of associative dimensions: horizontal lines
// 10 long, 3 apart from `y`, each measured by a Linear dimension that follows
// it, bulk loaded as a file load would load them. Answers the lines' ids.
#pragma once

#include <vector>

#include "cad/core/document.h"
#include "cad/core/entity_factory.h"

namespace cad::bench {

inline std::vector<EntityId> add_followed_lines(Document& doc, std::size_t count, double y) {
  std::vector<EntityId> lines;
  lines.reserve(count);
  DocumentLoading(doc).store().begin_bulk_load();
  for (std::size_t i = 0; i < count; ++i, y += 3.0) {
    const EntityId line = doc.add_entity(make::line({0, y, 0}, {10, y, 0}));
    DimensionEntity dim = make::dimension(dimension::Linear{{0, y, 0}, {10, y, 0}});
    dim.definition_point = {5, y, 0};
    dim.text_position = {5, y + 1, 0};
    dim.association = DimensionAssociation{{line}, DimensionAssociation::Kind::Linear, {}};
    doc.add_entity(std::move(dim));
    lines.push_back(line);
  }
  DocumentLoading(doc).store().end_bulk_load();
  return lines;
}

}  // namespace cad::bench
