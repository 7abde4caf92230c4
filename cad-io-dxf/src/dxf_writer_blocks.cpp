// The BLOCKS section: a block per layout (model space, the paper space whose
// entities stay in ENTITIES, and one holding the entities of each further
// paper layout), then every block definition with its base point, its
// external-reference path, and its member entities (attribute definitions
// among them). Each block's BLOCK and ENDBLK belong to its block record.
#include "cad/core/number_text.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

// The block's members with the kept records of `place` among them.
void write_members(WriteContext& ctx, const BlockDefinition& block, const KeptPlace& place) {
  for (const EntityId& id : block.members)
    if (const EntityRecord* member = ctx.doc.get_entity(id)) {
      write_entity(ctx, *member);
      write_kept_entities(ctx, place, id);
    }
}

// A layout's block; `kept` is a block of the drawing under the same name
// (a file may have had one), whose members it also holds.
void write_layout_block(WriteContext& ctx, const LayoutSpace& space, const BlockDefinition* kept) {
  begin_block(ctx, space.block_record, space.block_name, 0, {0, 0, 0});
  ctx.out.text(3, space.block_name);
  ctx.block_owner = space.block_record;
  const KeptPlace place{space.block_name, true, static_cast<std::size_t>(&space - ctx.spaces.data())};
  write_kept_entities(ctx, place, std::nullopt);
  for (const EntityRecord* entity : space.entities) {
    write_entity(ctx, *entity);
    write_kept_entities(ctx, place, id_of(*entity));
  }
  if (kept) write_members(ctx, *kept, place);
  write_remaining_kept_entities(ctx, place);
  ctx.block_owner = 0;
  end_block(ctx, space.block_record);
}

void write_block(WriteContext& ctx, const BlockDefinition& block) {
  DxfOut& out = ctx.out;
  const std::uint64_t record = ctx.block_records.at(block.name);
  begin_block(ctx, record, block.name, (block.anonymous ? 1 : 0) + (block.is_xref ? 4 : 0), block.base_point);
  if (block.is_xref && block.xref_path) out.text(1, *block.xref_path);
  out.text(3, block.name);
  ctx.block_owner = record;
  const KeptPlace place{block.name};
  write_kept_entities(ctx, place, std::nullopt);
  write_members(ctx, block, place);
  write_remaining_kept_entities(ctx, place);
  ctx.block_owner = 0;
  end_block(ctx, record);
}

// The entities of the paper layouts after the first, in draw order.
void gather_layout_entities(WriteContext& ctx) {
  if (ctx.spaces.size() <= 2) return;
  const Document& doc = ctx.doc;
  const bool has_members = !doc.block_members().empty();
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const EntityProperties& p = props(entity);
    if (p.space.is_model() || (has_members && doc.is_block_member(p.id))) return;
    const std::size_t index = ctx.space_index(p);
    if (index >= 2) ctx.spaces[index].entities.push_back(&entity);
  });
}

}  // namespace

void begin_block(WriteContext& ctx, std::uint64_t record, std::string_view name, int flags, const Point3D& base) {
  DxfOut& out = ctx.out;
  out.set_record("BLOCK", nullptr, name);
  out.literal("  0\nBLOCK\n");
  out.hex(5, ctx.take_handle());
  out.hex(330, record);
  out.literal("100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n");
  out.text(2, name);
  out.integer(70, flags);
  out.point(10, base);
}

void end_block(WriteContext& ctx, std::uint64_t record) {
  DxfOut& out = ctx.out;
  out.literal("  0\nENDBLK\n");
  out.hex(5, ctx.take_handle());
  out.hex(330, record);
  out.literal("100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n");
}

void write_blocks(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\nBLOCKS\n");
  gather_layout_entities(ctx);
  const auto& blocks = ctx.doc.blocks().definitions.records();
  for (const LayoutSpace& space : ctx.spaces)
    if (!ctx.kept_layout_block(space)) write_layout_block(ctx, space, nullptr);
  // The drawing's blocks in their order, a kept layout block in its place.
  for (const BlockDefinition& block : blocks) {
    if (const LayoutSpace* space = ctx.layout_space_of(block)) write_layout_block(ctx, *space, &block);
    else if (block.kind != BlockDefinition::Kind::Dimension) write_block(ctx, block);
  }
  write_dimension_blocks(ctx);
  ctx.out.literal("  0\nENDSEC\n");
}

}  // namespace cad::dxf
