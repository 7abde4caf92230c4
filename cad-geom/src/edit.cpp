/*
 * Applies whole-entity edits to a Document: copying, rotating, scaling, mirroring, stretching and
 * aligning entities. Each public operation first checks that its inputs are finite and answers a
 * failed GeomStatus with no ids when they are not. It then turns the request into a RecordEdit and
 * hands it to one of the detail loops. Those loops skip repeated ids, missing entities and
 * entities on locked layers, and either replace each record in place or add it as a new entity
 * under a random id. After an in-place or mirrored change, associative dimensions are updated for
 * the ids that changed. The append_* variants collect edited copies into a caller's vector and add
 * nothing to the document.
 */
#include "cad/geom/edit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "cad/geom/associative.h"
#include "cad/geom/matrix.h"
#include "cad/geom/transform.h"
#include "entity_edits.h"

namespace cad::geom {

// An entity whose layer id matches no layer counts as unlocked.
bool on_locked_layer(const Document& doc, const EntityRecord& entity) {
  const Layer* layer = doc.layers().find_by_id(props(entity).layer);
  return layer && layer->locked;
}

namespace detail {

namespace {

// Each id once, in the order given, that names an entity open to editing.
template <class F>
void for_each_editable(Document& doc, const std::vector<EntityId>& ids, F&& f) {
  std::unordered_set<EntityId> seen;
  for (const EntityId& id : ids) {
    // A repeated id is edited only once, so a list like {a, a} never moves entity a twice.
    if (!seen.insert(id).second) continue;
    const EntityRecord* stored = doc.get_entity(id);
    if (!stored || on_locked_layer(doc, *stored)) continue;
    f(id, *stored);
  }
}

}  // namespace

std::vector<EntityId> edit_in_place(Document& doc, const std::vector<EntityId>& ids, const RecordEdit& edit) {
  std::vector<EntityId> changed;
  for_each_editable(doc, ids, [&](const EntityId& id, const EntityRecord& stored) {
    // The edit works on a copy, so an edit that changes fields and then returns false leaves the
    // stored entity untouched.
    EntityRecord edited = stored;
    if (!edit(edited)) return;
    // Replacing recomputes the entity's box and its place in the spatial index.
    doc.replace_entity(id, std::move(edited));
    changed.push_back(id);
  });
  return changed;
}

namespace {

// The edited copy of a stored entity under a new id; none when the edit fails.
std::optional<EntityRecord> edited_copy(const EntityRecord& stored, const RecordEdit& edit) {
  EntityRecord copy = stored;
  if (!edit(copy)) return std::nullopt;
  // A fresh random id keeps the copy from clashing with its source, which may stay in the
  // document.
  props(copy).id = Uuid::random_v4();
  return copy;
}

}  // namespace

std::vector<EntityId> add_edited_copies(Document& doc, const std::vector<EntityId>& ids, const RecordEdit& edit,
                                        bool keep_sources) {
  std::vector<EntityId> made;
  for_each_editable(doc, ids, [&](const EntityId& id, const EntityRecord& stored) {
    auto copy = edited_copy(stored, edit);
    if (!copy) return;
    // The copy was taken before this removal, so the new record does not depend on the removed
    // one.
    if (!keep_sources) doc.remove_entity(id);
    made.push_back(doc.add_entity(std::move(*copy)));
  });
  return made;
}

void append_edited_copies(Document& doc, const std::vector<EntityId>& ids, const RecordEdit& edit,
                          std::vector<EntityRecord>& out) {
  for_each_editable(doc, ids, [&](const EntityId&, const EntityRecord& stored) {
    if (auto copy = edited_copy(stored, edit)) out.push_back(std::move(*copy));
  });
}

}  // namespace detail

namespace {

bool finite(Point2D p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A refusal carries no ids, so callers can tell it apart from a success that changed nothing only
// by the status.
EditOutcome refused(const char* why) { return {GeomStatus::failure(why), {}}; }

EditOutcome done(std::vector<EntityId> ids) {
  return {GeomStatus::success(), std::move(ids)};
}

EditOutcome transform_in_place(Document& doc, const std::vector<EntityId>& ids, const Mat4& m) {
  auto changed =
      detail::edit_in_place(doc, ids, [&](EntityRecord& e) { return static_cast<bool>(transform_entity(e, m)); });
  // Dimensions are updated only for ids whose edit succeeded, and not at all when none did.
  if (!changed.empty()) update_associative_dimensions(doc, changed);
  return done(std::move(changed));
}

// After the reflection a polyline runs backwards: vertex i becomes n-1-i and
// each segment's bulge and widths move to the vertex that now starts it, its
// bulge negated once more for the reversed direction.
void reverse_polyline(Polyline& p) {
  const std::size_t n = p.vertices.size();
  if (n < 2) return;
  std::reverse(p.vertices.begin(), p.vertices.end());
  // Segment j of the reversed polyline is segment n-2-j of the original; the
  // closing segment stays the closing segment.
  const auto source_segment = [n](std::size_t j) { return j + 1 < n ? n - 2 - j : n - 1; };
  if (!p.bulges.empty()) {
    std::vector<double> old = p.bulges;
    // Padding with zeros treats any missing trailing bulge as a straight segment.
    old.resize(n, 0.0);
    p.bulges.assign(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) p.bulges[j] = -old[source_segment(j)];
  }
  // Widths are rewritten only when there is exactly one entry per vertex; otherwise they are left
  // as they were.
  if (p.vertex_widths.size() == n) {
    const std::vector<PolylineVertex> old = p.vertex_widths;
    for (std::size_t j = 0; j < n; ++j) {
      const PolylineVertex& from = old[source_segment(j)];
      // The point comes from old[n-1-j] to match the reversed vertices, and start and end widths
      // swap because the segment now runs the other way.
      p.vertex_widths[j] = {old[n - 1 - j].point, -from.bulge, from.end_width, from.start_width};
    }
  }
}

}  // namespace

EditOutcome copy_entities(Document& doc, const std::vector<EntityId>& ids, Point2D from, Point2D to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  // Finite endpoints can still give an infinite difference, for example 1e308 minus -1e308, which
  // is why the difference itself is checked.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return refused("Displacement is not finite");
  return done(detail::add_edited_copies(
      doc, ids, [&](EntityRecord& e) { return static_cast<bool>(translate_entity(e, dx, dy)); }, true));
}

EditOutcome transformed_copies(Document& doc, const std::vector<EntityId>& ids, const Mat4& m) {
  if (!is_finite(m)) return refused("Placement is not finite");
  return done(detail::add_edited_copies(
      doc, ids, [&](EntityRecord& e) { return static_cast<bool>(transform_entity(e, m)); }, true));
}

void append_moved_copies(Document& doc, const std::vector<EntityId>& ids, double dx, double dy,
                         std::vector<EntityRecord>& out) {
  // With a non-finite displacement nothing is appended and no status is reported.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  detail::append_edited_copies(
      doc, ids, [&](EntityRecord& e) { return static_cast<bool>(translate_entity(e, dx, dy)); }, out);
}

void append_placed_copies(Document& doc, const std::vector<EntityId>& ids, const Mat4& m,
                          std::vector<EntityRecord>& out) {
  if (!is_finite(m)) return;
  detail::append_edited_copies(
      doc, ids, [&](EntityRecord& e) { return static_cast<bool>(transform_entity(e, m)); }, out);
}

EditOutcome rotate_entities(Document& doc, const std::vector<EntityId>& ids, Point2D base, double angle) {
  if (!finite(base) || !std::isfinite(angle)) return refused("Rotation is not finite");
  return transform_in_place(doc, ids, rotation_matrix(base, angle));
}

EditOutcome scale_entities(Document& doc, const std::vector<EntityId>& ids, Point2D base, double factor) {
  if (!finite(base) || !std::isfinite(factor)) return refused("Scale is not finite");
  // Any factor below 1e-12 in size would collapse the geometry to the base point. Negative factors
  // pass and scale through the base.
  if (std::fabs(factor) < 1e-12) return refused("Scale factor is zero");
  return transform_in_place(doc, ids, scaling_matrix(base, factor));
}

EditOutcome mirror_entities(Document& doc, const std::vector<EntityId>& ids, Point2D p1, Point2D p2, bool keep) {
  if (!finite(p1) || !finite(p2)) return refused("Mirror axis is not finite");
  const auto m = mirror_matrix(p1, p2);
  // An empty matrix means the two axis points coincide and define no line.
  if (!m) return refused("Mirror axis points coincide");
  auto made = detail::add_edited_copies(
      doc, ids,
      [&](EntityRecord& e) {
        // The record from before the transform is kept so the text's original rotation and width
        // factor can be restored from it.
        const EntityRecord before = e;
        if (!transform_entity(e, *m)) return false;
        if (auto* text = entity_if<TextEntity>(e)) {
          // Mirrored text stays readable: only its angle is reflected.
          const auto& old = entity_as<TextEntity>(before);
          text->rotation = -old.rotation;
          text->set_width_factor(old.width_factor());
        } else if (auto* polyline = entity_if<Polyline>(e)) {
          reverse_polyline(*polyline);
        }
        return true;
      },
      keep);
  // The ids updated are those of the new mirrored entities, not the sources, which may already be
  // removed.
  if (!made.empty()) update_associative_dimensions(doc, made);
  return done(std::move(made));
}

EditOutcome stretch_entities(Document& doc, const std::vector<EntityId>& ids, Point2D corner1, Point2D corner2,
                             double dx, double dy) {
  if (!finite(corner1) || !finite(corner2) || !std::isfinite(dx) || !std::isfinite(dy))
    return refused("Stretch is not finite");
  // Sorting the corners lets the window be given by either pair of opposite corners.
  const double x0 = std::min(corner1.x, corner2.x), x1 = std::max(corner1.x, corner2.x);
  const double y0 = std::min(corner1.y, corner2.y), y1 = std::max(corner1.y, corner2.y);
  // Points on the window's edge count as inside.
  const auto inside = [&](const Point3D& p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
  bool finite_result = true;
  const auto shift = [&](Point3D& p) {
    p.x += dx;
    p.y += dy;
    finite_result = finite_result && std::isfinite(p.x) && std::isfinite(p.y);
  };
  auto changed = detail::edit_in_place(doc, ids, [&](EntityRecord& e) {
    bool moved = false;
    // finite_result is shared across calls, so it is reset for each entity.
    finite_result = true;
    const auto shift_if_inside = [&](Point3D& p) {
      if (!inside(p)) return;
      shift(p);
      moved = true;
    };
    // Only line endpoints, arc centres and polyline vertices move. Any other kind returns false
    // and stays unchanged. With the window (0,0)-(10,10) and dx = 3, the line (5,5)-(20,5) becomes
    // (8,5)-(20,5).
    if (auto* line = entity_if<Line>(e)) {
      shift_if_inside(line->start);
      shift_if_inside(line->end);
    } else if (auto* arc = entity_if<Arc>(e)) {
      // Only the centre moves, so the arc keeps its radius and angles.
      shift_if_inside(arc->center);
    } else if (auto* polyline = entity_if<Polyline>(e)) {
      for (std::size_t i = 0; i < polyline->vertices.size(); ++i) {
        if (!inside(polyline->vertices[i])) continue;
        shift(polyline->vertices[i]);
        // A width entry at the same index holds its own copy of the point, so it is shifted
        // alongside the vertex.
        if (i < polyline->vertex_widths.size()) shift(polyline->vertex_widths[i].point);
        moved = true;
      }
    }
    // An entity with no point inside, or whose shifted point overflows, is left as it was and not
    // reported as changed.
    return moved && finite_result;
  });
  if (!changed.empty()) update_associative_dimensions(doc, changed);
  return done(std::move(changed));
}

EditOutcome align_entities(Document& doc, const std::vector<EntityId>& ids, Point2D s1, Point2D s2, Point2D d1,
                           Point2D d2) {
  const double sx = s2.x - s1.x, sy = s2.y - s1.y, tx = d2.x - d1.x, ty = d2.y - d1.y;
  const double source_sq = sx * sx + sy * sy, destination_sq = tx * tx + ty * ty;
  // A NaN input makes these comparisons false, so non-finite points fall through to the finite
  // check below.
  if (source_sq < 1e-20) return refused("Source points are degenerate (coincident)");
  if (destination_sq < 1e-20) return refused("Destination points are degenerate (coincident)");
  if (!finite(s1) || !finite(s2) || !finite(d1) || !finite(d2)) return refused("Alignment is not finite");
  const double angle = std::atan2(ty, tx) - std::atan2(sy, sx);
  const double k = std::sqrt(destination_sq / source_sq);
  // Read right to left, the matrix moves s1 to the origin, scales by k, rotates, and moves to d1.
  // For s1 = (0,0), s2 = (1,0), d1 = (5,5), d2 = (5,7), the angle is pi/2 and k = 2, so s2 goes to
  // (2,0), then (0,2), then (5,7).
  const Mat4 m = mat4_mul(translation_matrix(d1.x, d1.y),
                          mat4_mul(rotation_matrix({0, 0}, angle),
                                   mat4_mul(scaling_matrix({0, 0}, k), translation_matrix(-s1.x, -s1.y))));
  return transform_in_place(doc, ids, m);
}

}  // namespace cad::geom
