// The edits PEDIT makes to polylines: closing and opening, dropping
// collinear vertices, one width for every segment, and inserting, removing
// or moving a vertex. Each takes entity ids, passes over those that name no
// polyline, repeat an earlier id or lie on a locked layer, and counts the
// polylines it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cad/core/document.h"

namespace cad::geom {

std::size_t set_polylines_closed(Document& doc, const std::vector<EntityId>& ids, bool closed);

// Removes each interior vertex V whose neighbours P (the last vertex kept)
// and N have |(V - P) x (N - P)| <= 1e-10. A vertex beside an arc segment
// stays: removing it would straighten or merge the arc.
std::size_t simplify_polylines(Document& doc, const std::vector<EntityId>& ids);

// Every vertex's start and end width.
std::size_t set_polylines_width(Document& doc, const std::vector<EntityId>& ids, double width);

struct VertexEditOutcome {
  std::size_t changed = 0;
  // "顶点索引 {} 超出范围 (共 {} 个)" when the index is outside some
  // polyline's vertices; nothing is changed then.
  std::optional<std::string> error;
};

// The new vertex becomes vertex `index` (the count appends it) and starts a
// straight segment.
VertexEditOutcome insert_polyline_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index,
                                         Point2D point);
VertexEditOutcome remove_polyline_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index);
VertexEditOutcome move_polyline_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index,
                                       Point2D point);

}  // namespace cad::geom
