// EXPLODE's edit: a compound entity replaced by the simple entities it is
// drawn with. Block references follow the display's expansion (its placement,
// its property rules and its limits), so exploding leaves what was shown.
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "cad/command/edit_operations.h"
#include "cad/geom/block_placement.h"
#include "cad/geom/transform.h"

namespace cad::modify {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::string error_name(ExplodeError::Kind kind) {
  switch (kind) {
    case ExplodeError::Kind::EntityNotFound: return "EntityNotFound";
    case ExplodeError::Kind::UnsupportedEntityType: return "UnsupportedEntityType";
    case ExplodeError::Kind::TooManyParts: return "TooManyParts";
  }
  return {};
}

Line line_between(const Point3D& a, const Point3D& b) {
  Line line;
  line.start = a;
  line.end = b;
  return line;
}

// One polyline segment: a Line, or the Arc its bulge describes, running
// counter-clockwise.
EntityRecord polyline_segment(const Point3D& a, const Point3D& b, double bulge) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  if (std::fabs(bulge) < 1e-10 || chord < 1e-12) return line_between(a, b);
  const double sweep = 4.0 * std::atan(bulge);
  const double half_sine = std::sin(std::fabs(sweep) / 2.0);
  if (half_sine < 1e-12) return line_between(a, b);
  const double radius = chord / (2.0 * half_sine);
  const double offset = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4.0));
  // The left normal of the chord; a negative bulge puts the centre right.
  const double side = bulge > 0 ? 1.0 : -1.0;
  Arc arc;
  arc.center = {(a.x + b.x) / 2.0 - side * offset * dy / chord, (a.y + b.y) / 2.0 + side * offset * dx / chord, a.z};
  arc.radius = radius;
  double a1 = std::atan2(a.y - arc.center.y, a.x - arc.center.x);
  double a2 = std::atan2(b.y - arc.center.y, b.x - arc.center.x);
  if (bulge < 0) std::swap(a1, a2);
  while (a2 < a1) a2 += kTwoPi;
  arc.start_angle = a1;
  arc.end_angle = a2;
  return arc;
}

std::vector<EntityRecord> polyline_parts(const Polyline& polyline) {
  std::vector<EntityRecord> parts;
  const std::size_t n = polyline.vertices.size();
  if (n < 2) return parts;
  const std::size_t segments = polyline.closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const double bulge = i < polyline.bulges.size() ? polyline.bulges[i] : 0.0;
    parts.push_back(polyline_segment(polyline.vertices[i], polyline.vertices[(i + 1) % n], bulge));
  }
  return parts;
}

// The foot of `p` on the line through `on` with direction `dir`.
Point3D foot_on_line(const Point3D& p, const Point3D& on, double dir_x, double dir_y) {
  const double length = std::hypot(dir_x, dir_y);
  if (!(length > 0)) return on;
  const double ux = dir_x / length, uy = dir_y / length;
  const double t = (p.x - on.x) * ux + (p.y - on.y) * uy;
  return {on.x + ux * t, on.y + uy * t, p.z};
}

std::vector<EntityRecord> dimension_parts(const DimensionEntity& dim) {
  std::vector<EntityRecord> parts;
  TextEntity text;
  text.position = dim.text_position;
  text.text = fmt::format("{:.2f}", dim.actual_measurement);
  text.height = 2.5;
  parts.push_back(std::move(text));
  parts.push_back(line_between(dim.definition_point, dim.text_position));
  // Each extension line runs from its origin to the dimension line, which
  // passes through the definition point.
  const auto extension_lines = [&](const Point3D& start, const Point3D& end, double dir_x, double dir_y) {
    parts.push_back(line_between(start, foot_on_line(start, dim.definition_point, dir_x, dir_y)));
    parts.push_back(line_between(end, foot_on_line(end, dim.definition_point, dir_x, dir_y)));
  };
  if (const auto* linear = std::get_if<dimension::Linear>(&dim.dimension_type))
    extension_lines(linear->start, linear->end, std::cos(dim.rotation), std::sin(dim.rotation));
  else if (const auto* aligned = std::get_if<dimension::Aligned>(&dim.dimension_type))
    extension_lines(aligned->start, aligned->end, aligned->end.x - aligned->start.x, aligned->end.y - aligned->start.y);
  return parts;
}

std::vector<EntityRecord> mline_parts(const MlineEntity& mline) {
  std::vector<EntityRecord> parts;
  for (std::size_t i = 1; i < mline.vertices.size(); ++i)
    parts.push_back(line_between(mline.vertices[i - 1], mline.vertices[i]));
  return parts;
}

// The content of a block reference, nested references expanded in turn, as
// the display shows it. Parts keep their own properties but for the rules
// they take from the reference. A counting pass first tells whether the
// parts stay within the expansion budget, so a refused explode builds none;
// the building pass then walks the same members again.
class BlockExpander {
 public:
  explicit BlockExpander(const Document& doc) : doc_(doc) {
    if (const Layer* zero = doc.layers().find("0")) layer_zero_ = zero->id;
  }

  // After a counting pass that stayed within the budget: the next expand
  // builds the parts, in a list sized once for them (a large block's parts
  // are not moved again as the list grows).
  void start_building() {
    parts_.reserve(geom::kBlockExpansionBudget - budget_);
    build_ = true;
    budget_ = geom::kBlockExpansionBudget;
    next_met_ = 0;
  }

  // False once the parts pass the expansion budget.
  bool expand(const BlockEntity& ref, int depth, const geom::Mat4& parent) {
    if (depth > geom::kMaxBlockDepth) return true;
    const BlockDefinition* block = doc_.blocks().definitions.find(ref.name);
    if (!block) return true;
    // Every copy of an array reference becomes parts of its own.
    for (const geom::Mat4& m : geom::block_placements(parent, ref, block->base_point)) {
      for (const EntityId& member : block->members) {
        const EntityRecord* original = shown_member(member);
        if (!original) continue;
        if (const auto* nested = entity_if<BlockEntity>(*original)) {
          BlockEntity placed = *nested;
          take_properties(ref, placed.props);
          if (hidden(placed.props)) continue;
          if (!take() || !expand(placed, depth + 1, m)) return false;
          continue;
        }
        if (!build_) {
          if (!take()) return false;
          continue;
        }
        // Block content keeps its own properties; only its id is new.
        EntityRecord& copy = parts_.emplace_back(*original);
        props(copy).id = Uuid::random_v4();
        take_properties(ref, props(copy));
        // A placement that squashes the plane leaves nothing.
        if (!geom::transform_entity(copy, m) || hidden(props(copy))) parts_.pop_back();
      }
    }
    for (const AttributeRef& attribute : ref.attributes) {
      if ((attribute.flags & 1) != 0) continue;
      if (!take()) return false;
      if (!build_) continue;
      TextEntity text;
      text.props = ref.props;
      text.props.id = Uuid::random_v4();
      text.position = geom::apply_point(parent, attribute.position);
      text.text = attribute.value;
      text.height = attribute.height;
      parts_.push_back(std::move(text));
    }
    return true;
  }

  std::vector<EntityRecord>& parts() { return parts_; }

 private:
  // The member's record when it is stored and shown, else null. The counting
  // pass looks each member up and keeps the answer, in walk order; the
  // building pass, walking the same members, reads it back: a large block's
  // members lie all over the store, and a look-up costs a miss in memory.
  const EntityRecord* shown_member(const EntityId& member) {
    if (build_) return met_[next_met_++];
    const EntityRecord* original = doc_.get_entity(member);
    if (original && hidden(props(*original))) original = nullptr;
    met_.push_back(original);
    return original;
  }
  void take_properties(const BlockEntity& ref, EntityProperties& p) const {
    geom::take_reference_properties(ref.props, p, layer_zero_ && p.layer == *layer_zero_);
  }
  bool hidden(const EntityProperties& p) const {
    if (!p.visible) return true;
    const Layer* layer = doc_.layers().find_by_id(p.layer);
    return layer && (!layer->on || layer->frozen);
  }
  bool take() {
    if (budget_ == 0) return false;
    --budget_;
    return true;
  }

  const Document& doc_;
  bool build_ = false;
  std::optional<LayerId> layer_zero_;
  std::size_t budget_ = geom::kBlockExpansionBudget;
  std::vector<const EntityRecord*> met_;
  std::size_t next_met_ = 0;
  std::vector<EntityRecord> parts_;
};

}  // namespace

std::string ExplodeError::message() const {
  if (kind == Kind::UnsupportedEntityType) return "UnsupportedEntityType(\"" + entity_kind + "\")";
  return error_name(kind);
}

bool is_external_reference(const Document& doc, const EntityRecord& entity) {
  const auto* ref = entity_if<BlockEntity>(entity);
  if (!ref) return false;
  if (doc.blocks().xrefs.count(ref->name)) return true;
  const BlockDefinition* block = doc.blocks().definitions.find(ref->name);
  return block && block->is_xref;
}

ExplodeOutcome explode_entity(Document& doc, const EntityId& id) {
  ExplodeOutcome out;
  const EntityRecord* stored = doc.get_entity(id);
  if (!stored) {
    out.error = ExplodeError{ExplodeError::Kind::EntityNotFound, {}};
    return out;
  }
  const auto unsupported = [&] {
    out.error = ExplodeError{ExplodeError::Kind::UnsupportedEntityType, std::string(entity_kind_name(kind_of(*stored)))};
    return out;
  };
  std::vector<EntityRecord> parts;
  if (const auto* polyline = entity_if<Polyline>(*stored)) {
    parts = polyline_parts(*polyline);
  } else if (const auto* dim = entity_if<DimensionEntity>(*stored)) {
    parts = dimension_parts(*dim);
  } else if (const auto* mline = entity_if<MlineEntity>(*stored)) {
    parts = mline_parts(*mline);
  } else if (const auto* ref = entity_if<BlockEntity>(*stored)) {
    if (is_external_reference(doc, *stored)) return unsupported();
    BlockExpander expander(doc);
    if (!expander.expand(*ref, 0, geom::Mat4{})) {
      out.error = ExplodeError{ExplodeError::Kind::TooManyParts, {}};
      return out;
    }
    expander.start_building();
    expander.expand(*ref, 0, geom::Mat4{});
    out.clipped = ref->clip_boundary.size() >= 2;
    parts = std::move(expander.parts());
  } else {
    return unsupported();
  }
  if (!entity_is<BlockEntity>(*stored)) {
    for (EntityRecord& part : parts) {
      EntityProperties& p = props(part);
      p = props(*stored);
      p.id = Uuid::random_v4();
    }
  }
  doc.remove_entity(id);
  out.parts = doc.add_new_entities(std::move(parts));
  return out;
}

}  // namespace cad::modify
