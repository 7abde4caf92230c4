// ARRAY's edit: copies of entities in a grid or around a centre, each a deep
// copy with a new id placed by the shared whole-entity copies.
#include <cmath>
#include <unordered_set>

#include "cad/command/edit_operations.h"
#include "cad/geom/edit.h"

namespace cad::modify {
namespace {

// The ids that name entities, each once, in the order given.
std::vector<EntityId> sources_of(const Document& doc, const std::vector<EntityId>& ids) {
  std::vector<EntityId> out;
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : ids)
    if (doc.get_entity(id) && seen.insert(id).second) out.push_back(id);
  return out;
}

}  // namespace

ArrayOutcome array_rect(Document& doc, const std::vector<EntityId>& ids, std::uint32_t rows, std::uint32_t columns,
                        double row_spacing, double column_spacing) {
  ArrayOutcome out;
  if (rows == 0 || columns == 0 || !std::isfinite(row_spacing) || !std::isfinite(column_spacing)) return out;
  const std::vector<EntityId> sources = sources_of(doc, ids);
  if (sources.empty()) return out;
  if (std::uint64_t{rows} * columns * sources.size() > kMaxArrayCopies) {
    out.error = std::string(kArrayTooLarge);
    return out;
  }
  // Every copy is made first and added as one batch: the spatial index takes
  // them together rather than one insertion per copy.
  std::vector<EntityRecord> copies;
  copies.reserve((std::size_t{rows} * columns - 1) * sources.size());
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      if (r == 0 && c == 0) continue;
      geom::append_moved_copies(doc, sources, c * column_spacing, r * row_spacing, copies);
    }
  out.ids = doc.add_entities(std::move(copies));
  return out;
}

ArrayOutcome array_polar(Document& doc, const std::vector<EntityId>& ids, Point2D centre, std::uint32_t count,
                         double angle, bool turn) {
  ArrayOutcome out;
  if (count < 2 || !std::isfinite(angle) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return out;
  const std::vector<EntityId> sources = sources_of(doc, ids);
  if (sources.empty()) return out;
  if (std::uint64_t{count - 1} * sources.size() > kMaxArrayCopies) {
    out.error = std::string(kArrayTooLarge);
    return out;
  }
  const double step = angle / count;
  std::vector<EntityRecord> copies;
  copies.reserve(std::size_t{count - 1} * sources.size());
  for (std::uint32_t i = 1; i < count; ++i) {
    const geom::Mat4 turning = geom::rotation_matrix(centre, i * step);
    if (turn) {
      geom::append_placed_copies(doc, sources, turning, copies);
      continue;
    }
    // Unturned: each copy moves as the centre of its box would turn.
    for (const EntityId& id : sources) {
      const auto box = doc.store().box_of(id);
      if (!box) continue;
      const Point3D middle{(box->min.x + box->max.x) / 2, (box->min.y + box->max.y) / 2, 0};
      const Point3D moved = geom::apply_point(turning, middle);
      geom::append_moved_copies(doc, {id}, moved.x - middle.x, moved.y - middle.y, copies);
    }
  }
  out.ids = doc.add_entities(std::move(copies));
  return out;
}

}  // namespace cad::modify
