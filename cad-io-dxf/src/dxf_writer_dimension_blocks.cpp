// The geometry blocks of the dimensions: the block a dimension was read
// with while it is drawn from it, else one anonymous block per dimension
// with its lines, filled arrowheads and its text as MTEXT, the value the
// page shows. Other readers draw a dimension from its block.
#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "cad/core/dimension_file_block.h"
#include "cad/core/entity_factory.h"

#include "cad/geom/dimension_picture.h"
#include "cad/geom/dimension_value.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

constexpr int kCentre = 1, kMiddle = 2;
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

// The properties of every member of a dimension block: on layer 0 in the
// colour of the block, so the dimension's own layer and colour show.
template <class Kind>
EntityRecord member(Kind entity) {
  entity.props.layer = LayerId{};
  entity.props.color = Color::by_block();
  return entity;
}

Point3D flat(const Point2D& p) { return {p.x, p.y, 0}; }

// The members are written as the entities they are, so that a block read
// back and written again is the same text.
void write_picture(WriteContext& ctx, const DimensionBlock& block, int decimals) {
  const DimensionEntity& dim = *block.dimension;
  const PictureSizes sizes = sizes_of(ctx.doc, dim);
  const geom::DimensionPicture picture = geom::dimension_picture(dim, sizes.arrow_size);
  for (const auto& [a, b] : picture.lines) write_entity(ctx, member(make::line(flat(a), flat(b))));
  // A triangle repeats its last corner.
  for (const auto& arrow : picture.arrows)
    write_entity(ctx, member(make::solid(flat(arrow[0]), flat(arrow[1]), flat(arrow[2]), flat(arrow[2]))));
  // Multiline text attached at its middle centre, so it stands on its point;
  // wide enough for its value on one line.
  TextEntity text = make::text(flat(picture.text_at), geom::dimension_text(dim, decimals), sizes.text_height);
  text.rotation = picture.text_angle;
  text.alignment_h = kCentre;
  text.alignment_v = kMiddle;
  const auto characters = std::count_if(text.text.begin(), text.text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  text.reference_width = sizes.text_height * static_cast<double>(characters + 1);
  write_entity(ctx, member(std::move(text)));
}

}  // namespace

void gather_dimension_blocks(WriteContext& ctx) {
  const BlockTable& blocks = ctx.doc.blocks().definitions;
  // A block read with a dimension is written once, under its own name, for
  // every dimension still drawn from it.
  std::unordered_map<const BlockDefinition*, std::size_t> kept;
  std::size_t number = 0;
  ctx.doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* dim = entity_if<DimensionEntity>(entity);
    if (!dim) return;
    if (const BlockDefinition* block = file_block_of(ctx.doc, *dim)) {
      const auto [it, added] = kept.emplace(block, ctx.dimension_blocks.size());
      ctx.dimension_block_of.emplace(dim->props.id, it->second);
      if (added) ctx.dimension_blocks.push_back({dim, block->name, ctx.take_handle(), block});
      return;
    }
    // A fresh name no block of the drawing bears.
    std::string name;
    do name = fmt::format("*D{}", ++number);
    while (blocks.find(name));
    ctx.dimension_block_of.emplace(dim->props.id, ctx.dimension_blocks.size());
    ctx.dimension_blocks.push_back({dim, std::move(name), ctx.take_handle(), nullptr});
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
    begin_block(ctx, block.record, block.name, kAnonymousBlock, block.kept ? block.kept->base_point : Point3D{});
    out.text(3, block.name);
    if (block.kept) {
      ctx.block_owner = block.record;
      for (const EntityId& id : block.kept->members)
        if (const EntityRecord* member = ctx.doc.get_entity(id)) write_entity(ctx, *member);
      ctx.block_owner = 0;
    } else {
      ctx.block_owner = block.record;
      write_picture(ctx, block, decimals);
      ctx.block_owner = 0;
    }
    end_block(ctx, block.record);
  }
}

}  // namespace cad::dxf
