/*
 * Edits polylines in a document in place. Each public edit hands a change to edit_polylines, which
 * applies it to each listed entity through edit_in_place and counts only those that really
 * changed. The vertex edits first check the index against every distinct unlocked polyline; one
 * bad index returns a message and a count of 0 before anything is edited. Bulge and width lists
 * are kept aligned with the vertices when they are present.
 */
#include "cad/geom/polyline_edit.h"

#include <cmath>
#include <functional>
#include <unordered_set>

#include "entity_edits.h"

namespace cad::geom {
namespace {

using PolylineChange = std::function<void(Polyline&)>;

// Snapshotting and comparing makes an edit that leaves a polyline equal to before, such as closing
// one already closed, not count.
std::size_t edit_polylines(Document& doc, const std::vector<EntityId>& ids, const PolylineChange& change) {
  return detail::edit_in_place(doc, ids, [&](EntityRecord& e) {
           auto* polyline = entity_if<Polyline>(e);
           if (!polyline) return false;
           const Polyline before = *polyline;
           change(*polyline);
           return !(*polyline == before);
         })
      .size();
}

bool has_arc(const Polyline& p, std::size_t segment) {
  // Segments beyond the bulge list are straight.
  return segment < p.bulges.size() && std::fabs(p.bulges[segment]) >= 1e-12;
}

// Keeps the per-vertex lists in step with the vertices: bulges (when
// present) and widths (when held for every vertex).
void erase_vertex(Polyline& p, std::size_t i) {
  // The width list is tested against the count before erasing, since only a full per-vertex list
  // is kept in step.
  const std::size_t n = p.vertices.size();
  p.vertices.erase(p.vertices.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < p.bulges.size()) p.bulges.erase(p.bulges.begin() + static_cast<std::ptrdiff_t>(i));
  if (p.vertex_widths.size() == n)
    p.vertex_widths.erase(p.vertex_widths.begin() + static_cast<std::ptrdiff_t>(i));
}

VertexEditOutcome edit_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index, bool inserting,
                              const std::function<void(Polyline&, std::size_t)>& change) {
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : ids) {
    // An id listed twice is checked once.
    if (!seen.insert(id).second) continue;
    const EntityRecord* e = doc.get_entity(id);
    const auto* polyline = e ? entity_if<Polyline>(*e) : nullptr;
    if (!polyline || detail::on_locked_layer(doc, *e)) continue;
    const auto count = static_cast<std::int64_t>(polyline->vertices.size());
    // Inserting may use index == count to append; removing or moving needs an existing vertex, so
    // with 4 vertices, 4 is valid only for insert.
    if (index < 0 || index > count || (index == count && !inserting))
      return {0, "顶点索引 " + std::to_string(index) + " 超出范围 (共 " + std::to_string(count) + " 个)"};
  }
  const auto at = static_cast<std::size_t>(index);
  // The count is of polylines actually changed.
  return {edit_polylines(doc, ids, [&](Polyline& p) { change(p, at); }), std::nullopt};
}

}  // namespace

std::size_t set_polylines_closed(Document& doc, const std::vector<EntityId>& ids, bool closed) {
  return edit_polylines(doc, ids, [&](Polyline& p) { p.closed = closed; });
}

std::size_t simplify_polylines(Document& doc, const std::vector<EntityId>& ids) {
  return edit_polylines(doc, ids, [](Polyline& p) {
    // The turn is the cross product of (v − a) and (b − a), with a the last kept vertex rather
    // than i − 1, so a whole collinear run collapses. For example, (0,0),(1,0),(2,0),(3,1): (1,0)
    // is erased, then (2,0) against (0,0) and (3,1) gives 2 and stays. Both ends always stay, and
    // i does not advance after an erase because the next vertex shifts into i.
    std::size_t kept = 0;  // the last vertex kept
    for (std::size_t i = 1; i + 1 < p.vertices.size();) {
      const Point3D &a = p.vertices[kept], &v = p.vertices[i], &b = p.vertices[i + 1];
      const double turn = (v.x - a.x) * (b.y - a.y) - (v.y - a.y) * (b.x - a.x);
      // Only a vertex whose two touching segments are both straight may go.
      if (std::fabs(turn) <= 1e-10 && !has_arc(p, i - 1) && !has_arc(p, i)) {
        erase_vertex(p, i);
      } else {
        kept = i++;
      }
    }
  });
}

std::size_t set_polylines_width(Document& doc, const std::vector<EntityId>& ids, double width) {
  return edit_polylines(doc, ids, [&](Polyline& p) {
    // Rebuilds a full per-vertex width list, each entry repeating its vertex and bulge.
    p.vertex_widths.resize(p.vertices.size());
    for (std::size_t i = 0; i < p.vertices.size(); ++i)
      p.vertex_widths[i] = {p.vertices[i], i < p.bulges.size() ? p.bulges[i] : 0.0, width, width};
  });
}

VertexEditOutcome insert_polyline_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index,
                                         Point2D point) {
  return edit_vertex(doc, ids, index, true, [&](Polyline& p, std::size_t i) {
    const std::size_t n = p.vertices.size();
    const Point3D v{point.x, point.y, 0};
    const auto at = static_cast<std::ptrdiff_t>(i);
    p.vertices.insert(p.vertices.begin() + at, v);
    // Pads the bulges to one per vertex first; the segment ending at the new vertex keeps the old
    // bulge i − 1, and the one leaving it is straight.
    if (!p.bulges.empty()) {
      p.bulges.resize(n, 0.0);
      p.bulges.insert(p.bulges.begin() + at, 0.0);
    }
    // Widths are held only when there is one entry per vertex; the new vertex gets zero widths.
    if (p.vertex_widths.size() == n) p.vertex_widths.insert(p.vertex_widths.begin() + at, {v, 0, 0, 0});
  });
}

VertexEditOutcome remove_polyline_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index) {
  return edit_vertex(doc, ids, index, false, [](Polyline& p, std::size_t i) { erase_vertex(p, i); });
}

VertexEditOutcome move_polyline_vertex(Document& doc, const std::vector<EntityId>& ids, std::int64_t index,
                                       Point2D point) {
  return edit_vertex(doc, ids, index, false, [&](Polyline& p, std::size_t i) {
    p.vertices[i].x = point.x;
    p.vertices[i].y = point.y;
    // Keeps the width entry's copy of the point matching the moved vertex.
    if (p.vertex_widths.size() == p.vertices.size()) p.vertex_widths[i].point = p.vertices[i];
  });
}

}  // namespace cad::geom
