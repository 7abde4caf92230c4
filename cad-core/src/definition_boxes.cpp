#include "cad/core/definition_boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/core/document.h"

namespace cad {
namespace {

constexpr double kNoBound = std::numeric_limits<double>::infinity();

// Grows a box; coordinates that are not numbers are passed over.
struct Growing {
  Box3 box{{kNoBound, kNoBound, kNoBound}, {-kNoBound, -kNoBound, -kNoBound}};
  bool any = false;
  void add(const Point3D& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    any = true;
    box.min.x = std::min(box.min.x, p.x);
    box.min.y = std::min(box.min.y, p.y);
    box.max.x = std::max(box.max.x, p.x);
    box.max.y = std::max(box.max.y, p.y);
    if (std::isfinite(p.z)) {
      box.min.z = std::min(box.min.z, p.z);
      box.max.z = std::max(box.max.z, p.z);
    }
  }
  void add(const Box3& b) {
    add(b.min);
    add(b.max);
  }
  std::optional<Box3> result() const {
    if (!any) return std::nullopt;
    Box3 out = box;
    if (out.min.z > out.max.z) out.min.z = out.max.z = 0.0;
    return out;
  }
};

// The box of a box's four corners placed by the reference: a rotated box is
// measured by its placed corners.
Box3 placed(const Box3& local, const BlockEntity& ref, const Point3D& base, const Point3D& at) {
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  Growing out;
  for (const double x : {local.min.x, local.max.x})
    for (const double y : {local.min.y, local.max.y}) {
      const double u = ref.scale_x * (x - base.x), v = ref.scale_y * (y - base.y);
      out.add(Point3D{at.x + c * u - s * v, at.y + s * u + c * v, 0.0});
    }
  Box3 box = out.result().value_or(Box3{at, at});
  const double z0 = at.z + ref.scale_z * (local.min.z - base.z);
  const double z1 = at.z + ref.scale_z * (local.max.z - base.z);
  box.min.z = std::isfinite(z0) && std::isfinite(z1) ? std::min(z0, z1) : at.z;
  box.max.z = std::isfinite(z0) && std::isfinite(z1) ? std::max(z0, z1) : at.z;
  return box;
}

// The insertion points of an array's corner copies (one point for a plain
// reference): the copies between them add nothing to the box.
std::vector<Point3D> corner_insertions(const BlockEntity& ref) {
  if (ref.columns <= 1 && ref.rows <= 1) return {ref.insert_point};
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  const double last_x = (ref.columns - 1.0) * ref.column_spacing, last_y = (ref.rows - 1.0) * ref.row_spacing;
  std::vector<Point3D> out;
  for (const double dx : {0.0, last_x})
    for (const double dy : {0.0, last_y})
      out.push_back({ref.insert_point.x + c * dx - s * dy, ref.insert_point.y + s * dx + c * dy, ref.insert_point.z});
  return out;
}

// Shown attributes, as their text boxes at their own (placed) positions.
void add_attributes(const BlockEntity& ref, Growing& box) {
  for (const AttributeRef& attribute : ref.attributes) {
    if ((attribute.flags & 1) != 0) continue;
    const double width = 0.6 * attribute.height * static_cast<double>(attribute.value.size());
    box.add(attribute.position);
    box.add(Point3D{attribute.position.x + width, attribute.position.y + attribute.height, attribute.position.z});
  }
}

// An inverted clip shows what lies outside its boundary: the box stays whole.
std::optional<Box3> cut_to_clip(const Document& doc, const BlockEntity& ref, std::optional<Box3> box) {
  if (!box || ref.clip_boundary.size() < 2) return box;
  const auto clip = doc.blocks().clips.find(ref.props.id);
  if (clip != doc.blocks().clips.end() && clip->second.inverted) return box;
  Growing limits;
  for (const Point3D& p : ref.clip_boundary) limits.add(p);
  if (!limits.any) return box;
  const Box3& l = limits.box;
  box->min.x = std::clamp(box->min.x, l.min.x, l.max.x);
  box->max.x = std::clamp(box->max.x, l.min.x, l.max.x);
  box->min.y = std::clamp(box->min.y, l.min.y, l.max.y);
  box->max.y = std::clamp(box->max.y, l.min.y, l.max.y);
  return box;
}

}  // namespace

Box3 DefinitionBoxes::reference_box(const Document& doc, const BlockEntity& reference) const {
  return placed_box(doc, reference, 0).value_or(Box3{reference.insert_point, reference.insert_point});
}

std::optional<Box3> DefinitionBoxes::placed_box(const Document& doc, const BlockEntity& ref, int depth) const {
  Growing box;
  if (depth <= kMaxBlockDepth) {
    const BlockDefinition* block = doc.blocks().definitions.find(ref.name);
    if (const auto local = block ? definition_box(doc, ref.name, depth) : std::nullopt)
      for (const Point3D& at : corner_insertions(ref)) box.add(placed(*local, ref, block->base_point, at));
  }
  add_attributes(ref, box);
  return cut_to_clip(doc, ref, box.result());
}

std::optional<Box3> DefinitionBoxes::definition_box(const Document& doc, const std::string& name, int depth) const {
  if (const auto known = boxes_.find(name); known != boxes_.end()) return known->second;
  // Nothing while it is being measured: a definition that holds a reference
  // to itself (read from a file) adds nothing through that reference.
  boxes_.emplace(name, std::nullopt);
  const BlockDefinition* block = doc.blocks().definitions.find(name);
  Growing box;
  static const std::vector<EntityId> kNone;
  for (const EntityId& member : block ? block->members : kNone) {
    const auto view = doc.store().view(member);
    if (!view || !props(*view->entity).visible) continue;
    if (const auto* nested = entity_if<BlockEntity>(*view->entity)) {
      if (const auto inner = placed_box(doc, *nested, depth + 1)) box.add(*inner);
    } else {
      box.add(*view->box);
    }
  }
  const std::optional<Box3> result = box.result();
  boxes_[name] = result;
  return result;
}

}  // namespace cad
