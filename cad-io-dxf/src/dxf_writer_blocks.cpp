// The BLOCKS section: every block definition with its base point, its
// external-reference path, the attribute definitions a file gave it, and its
// member entities.
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

void write_block(WriteContext& ctx, const BlockDefinition& block) {
  DxfOut& out = ctx.out;
  out.set_record("BLOCK", nullptr, block.name);
  out.literal("  0\nBLOCK\n");
  out.text(2, block.name);
  out.integer(70, (block.anonymous ? 1 : 0) + (block.is_xref ? 4 : 0));
  out.point(10, block.base_point);
  if (block.is_xref && block.xref_path) out.text(1, *block.xref_path);
  out.text(3, block.name);
  if (ctx.extras) {
    const auto it = ctx.extras->block_attributes.find(block.name);
    if (it != ctx.extras->block_attributes.end())
      for (const AttDefEntity& def : it->second) {
        out.literal("  0\nATTDEF\n");
        write_attribute_definition_fields(out, def);
      }
  }
  for (const EntityId& id : block.members)
    if (const EntityRecord* member = ctx.doc.get_entity(id)) write_entity(ctx, *member);
  out.literal("  0\nENDBLK\n");
}

}  // namespace

void write_blocks(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\nBLOCKS\n");
  for (const BlockDefinition& block : ctx.doc.blocks().definitions.records()) write_block(ctx, block);
  ctx.out.literal("  0\nENDSEC\n");
}

}  // namespace cad::dxf
