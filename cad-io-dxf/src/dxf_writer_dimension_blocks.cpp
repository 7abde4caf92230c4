// The geometry blocks of the dimensions: one anonymous block per dimension
// with its lines, filled arrowheads and its text as MTEXT, the value the
// page shows. Other readers draw a dimension from its block; this program
// reads the dimension's own codes and leaves the block aside.
#include <fmt/format.h>

#include "cad/geom/dimension_picture.h"
#include "cad/geom/dimension_value.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

// MTEXT attached at its middle centre, so the text stands on its point.
constexpr int kMiddleCenter = 5;
constexpr int kAnonymousBlock = 1;

struct PictureSizes {
  double text_height = 2.5;
  double arrow_size = 2.5;
};

// Sizes from the dimension's style, as the display takes them.
PictureSizes sizes_of(const Document& doc, const DimensionEntity& dim) {
  PictureSizes sizes{dim.text_height * dim.scale, dim.arrow_size * dim.scale};
  if (const DimStyle* style = doc.tables().dim_styles.find(dim.style_name)) {
    const double scale = style->overall_scale > 1e-9 ? style->overall_scale : 1.0;
    sizes = {style->text_height * scale, style->arrow_size * scale};
  }
  return sizes;
}

// The pairs every member of a dimension block opens with: on layer 0 in the
// colour of the block, so the dimension's own layer and colour show.
void open_member(WriteContext& ctx, std::string_view type, std::uint64_t record, std::string_view subclass) {
  ctx.open_owned_record(type, record);
  ctx.out.literal("  8\n0\n 62\n0\n100\n");
  ctx.out.literal(subclass);
  ctx.out.literal("\n");
}

void write_picture(WriteContext& ctx, const DimensionBlock& block, int decimals) {
  DxfOut& out = ctx.out;
  const DimensionEntity& dim = *block.dimension;
  const PictureSizes sizes = sizes_of(ctx.doc, dim);
  const geom::DimensionPicture picture = geom::dimension_picture(dim, sizes.arrow_size);
  for (const auto& [a, b] : picture.lines) {
    open_member(ctx, "LINE", block.record, "AcDbLine");
    out.point2(10, a.x, a.y);
    out.point2(11, b.x, b.y);
  }
  for (const auto& arrow : picture.arrows) {
    open_member(ctx, "SOLID", block.record, "AcDbTrace");
    // A triangle repeats its last corner.
    out.point2(10, arrow[0].x, arrow[0].y);
    out.point2(11, arrow[1].x, arrow[1].y);
    out.point2(12, arrow[2].x, arrow[2].y);
    out.point2(13, arrow[2].x, arrow[2].y);
  }
  open_member(ctx, "MTEXT", block.record, "AcDbMText");
  out.point2(10, picture.text_at.x, picture.text_at.y);
  out.real(40, sizes.text_height);
  out.integer(71, kMiddleCenter);
  out.text(1, geom::dimension_text(dim, decimals));
  out.degrees(50, picture.text_angle);
}

}  // namespace

void gather_dimension_blocks(WriteContext& ctx) {
  ctx.doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* dim = entity_if<DimensionEntity>(entity);
    if (!dim) return;
    ctx.dimension_block_of.emplace(dim->props.id, ctx.dimension_blocks.size());
    ctx.dimension_blocks.push_back(
        {dim, fmt::format("*D{}", ctx.dimension_blocks.size() + 1), ctx.take_handle()});
  });
}

const DimensionBlock* dimension_block_of(const WriteContext& ctx, const EntityId& id) {
  if (ctx.dimension_blocks.empty()) return nullptr;
  const auto it = ctx.dimension_block_of.find(id);
  return it == ctx.dimension_block_of.end() ? nullptr : &ctx.dimension_blocks[it->second];
}

void write_dimension_blocks(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  const int decimals = geom::dimension_decimals(ctx.doc.sysvars());
  for (const DimensionBlock& block : ctx.dimension_blocks) {
    begin_block(ctx, block.record, block.name, kAnonymousBlock, {0, 0, 0});
    out.text(3, block.name);
    write_picture(ctx, block, decimals);
    end_block(ctx, block.record);
  }
}

}  // namespace cad::dxf
