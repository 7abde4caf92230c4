// Block expansion: the records a block reference stands for, its content
// placed by the reference (nested references in turn, to a fixed depth) and
// its visible attributes; and the walk over the whole drawing built on it.
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <variant>

#include "cad/engine/display/display_record.h"
#include "cad/core/dimension_file_block.h"
#include "cad/engine/display/viewport_view.h"
#include "cad/geom/block_placement.h"
#include "cad/geom/transform.h"
#include "record_keys.h"

namespace cad::display {
namespace {

using geom::Mat4;


// With MIRRTEXT 0, text mirrored by the placement is turned to read forwards.
void keep_text_readable(const DisplayContext& ctx, EntityRecord& copy) {
  if (!ctx.keeps_text_readable()) return;
  if (auto* text = entity_if<TextEntity>(copy); text && text->width_factor() < 0) {
    text->set_width_factor(-text->width_factor());
    text->rotation += std::numbers::pi;
  }
}

DisplayRecord attribute_record(const DisplayContext& ctx, const BlockEntity& ref, const AttributeRef& attribute,
                               const Mat4& parent, const std::shared_ptr<const ClipBoundary>& clip) {
  DisplayRecord r;
  r.id = ref.props.id;
  r.kind = EntityKind::Text;
  r.layer = ctx.layer_name(ref.props.layer);
  r.color = ctx.color(ref.props);
  TextKeys& text = r.keys.emplace<TextKeys>();
  text.at = record_point(geom::apply_point(parent, attribute.position));
  text.text = attribute.value;
  text.height = attribute.height;
  text.attribute_tag = attribute.tag;
  r.insert_id = ref.props.id;
  r.clip = clip;
  return r;
}

// The reference's clip polygon in world coordinates: a nested reference
// stores it in its block's coordinates, so it follows the parent placement.
std::shared_ptr<const ClipBoundary> world_clip(const Document& doc, const BlockEntity& ref, const Mat4& parent) {
  std::optional<ClipBoundary> clip;
  const bool inverted = clip_inverted(doc, ref.props.id);
  if (ref.clip_boundary.size() < 2 || parent == Mat4{}) {
    clip = clip_boundary(ref.clip_boundary, inverted);
  } else {
    std::vector<Point3D> placed;
    placed.reserve(ref.clip_boundary.size());
    for (const Point3D& p : ref.clip_boundary) placed.push_back(geom::apply_point(parent, p));
    clip = clip_boundary(placed, inverted);
  }
  if (!clip) return nullptr;
  return std::make_shared<const ClipBoundary>(std::move(*clip));
}

}  // namespace

void expand_block_reference(const DisplayContext& ctx, const BlockEntity& ref, int depth, const Mat4& parent,
                            ExpansionBudget& budget, const RecordSink& emit, std::vector<EntityId>* nested_refs) {
  if (depth > kMaxBlockDepth) return;
  const Document& doc = ctx.doc();
  const BlockDefinition* block = doc.blocks().definitions.find(ref.name);
  if (!block) return;

  const std::shared_ptr<const ClipBoundary> clip = world_clip(doc, ref, parent);

  // An array reference draws its content once per copy.
  for (const Mat4& m : geom::block_placements(parent, ref, block->base_point)) {
    for (const EntityId& member : block->members) {
      const EntityRecord* original = doc.get_entity(member);
      // A reference shows its attributes' values, not the definitions' tags.
      if (!original || ctx.hidden(props(*original)) || entity_if<AttDefEntity>(*original)) continue;
      EntityRecord copy = *original;
      geom::take_reference_properties(ref.props, props(copy), ctx.is_layer_zero(props(copy).layer));

      if (const auto* dim = entity_if<DimensionEntity>(copy); dim && file_block_of(doc, *dim)) {
        if (ctx.hidden(dim->props) || !budget.take()) continue;
        expand_dimension_block(ctx, *dim, depth + 1, m, budget, emit);
        continue;
      }
      if (auto* nested = entity_if<BlockEntity>(copy)) {
        if (ctx.hidden(nested->props) || !budget.take()) continue;
        if (nested_refs) nested_refs->push_back(nested->props.id);
        expand_block_reference(ctx, *nested, depth + 1, m, budget, emit, nested_refs);
        continue;
      }

      // A placement that squashes the plane leaves nothing to draw.
      if (!geom::transform_entity(copy, m)) continue;
      keep_text_readable(ctx, copy);
      if (ctx.hidden(props(copy)) || !budget.take()) continue;
      DisplayRecord record = display_record(ctx, copy);
      record.insert_id = ref.props.id;
      record.clip = clip;
      emit(record);
    }
  }

  for (const AttributeRef& attribute : ref.attributes) {
    if ((attribute.flags & 1) != 0 || !budget.take()) continue;
    emit(attribute_record(ctx, ref, attribute, parent, clip));
  }
}

bool expand_dimension_block(const DisplayContext& ctx, const DimensionEntity& dim, int depth, const Mat4& parent,
                            ExpansionBudget& budget, const RecordSink& emit) {
  const BlockDefinition* block = file_block_of(ctx.doc(), dim);
  if (!block) return false;
  // The block holds the picture where the file draws it: placed at its own
  // base point, it stands where it is. Its records carry the dimension's id
  // as the reference's, so they are picked, changed and dropped with it.
  BlockEntity ref;
  ref.props = dim.props;
  ref.name = block->name;
  ref.insert_point = block->base_point;
  expand_block_reference(ctx, ref, depth, parent, budget, emit);
  return true;
}

bool shown_at_top_level(const DisplayContext& ctx, const EntityRecord& entity) {
  const EntityProperties& p = props(entity);
  return p.space == ctx.shown_space() && !ctx.doc().is_block_member(p.id) && !ctx.hidden(p);
}

void for_each_shown_entity(const DisplayContext& ctx, ExpansionBudget& budget,
                           const std::function<void(const EntityStore::View&)>& entity,
                           const RecordSink& emit) {
  ctx.doc().store().for_each_ordered_view([&](const EntityStore::View& view) {
    const EntityRecord& shown = *view.entity;
    if (!shown_at_top_level(ctx, shown)) return;
    if (const auto* ref = entity_if<BlockEntity>(shown)) {
      expand_block_reference(ctx, *ref, 0, Mat4{}, budget, emit);
    } else if (const auto* viewport = entity_if<ViewportEntity>(shown); viewport && !ctx.shown_space().is_model()) {
      // The sheet's own viewport has no frame to draw.
      if (viewport->id == 1) return;
      entity(view);
      expand_viewport(ctx, *viewport, budget, emit);
    } else {
      entity(view);
      if (const auto* dim = entity_if<DimensionEntity>(shown)) expand_dimension_block(ctx, *dim, 0, Mat4{}, budget, emit);
    }
  });
}

void for_each_shown_record(const DisplayContext& ctx, ExpansionBudget& budget, const RecordSink& emit) {
  // One record per kind, each built over the last of its kind: their strings
  // and lists keep their storage however the kinds alternate.
  std::array<DisplayRecord, kEntityKindCount> records;
  for_each_shown_entity(
      ctx, budget,
      [&](const EntityStore::View& view) {
        DisplayRecord& record = records[static_cast<std::size_t>(kind_of(*view.entity))];
        build_display_record(ctx, *view.entity, view.handle, record);
        emit(record);
      },
      emit);
}

std::vector<DisplayRecord> shown_records(const DisplayContext& ctx) {
  std::vector<DisplayRecord> out;
  ExpansionBudget budget;
  for_each_shown_record(ctx, budget, [&out](const DisplayRecord& record) { out.push_back(record); });
  return out;
}

}  // namespace cad::display
