// The DXF writer's entry point: gives the records other records point to
// their handles, builds the whole text section by section in one buffer and
// refuses the file when any value could not be written.
#include "cad/io_dxf/dxf_writer.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include <fmt/format.h>

#include "cad/core/aci_palette.h"
#include "cad/core/number_text.h"
#include "dxf_pairs.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {

WriteContext::WriteContext(const Document& d, const DxfFileExtras* e) : doc(d), extras(e) {
  for (const Layer& layer : doc.layers().records()) layers_by_id.emplace(layer.id, &layer);
  for (const EntityGroup& group : doc.groups().records())
    for (const EntityId& member : group.members) group_member_handles.emplace(member, 0);
  out.set_document(&doc);

  root_dictionary = take_handle();
  layout_dictionary = take_handle();
  mline_style_dictionary = take_handle();
  const auto add_space = [&](const Layout* layout, std::string name) {
    LayoutSpace space;
    space.layout = layout;
    space.block_name = std::move(name);
    space.block_record = take_handle();
    space.layout_object = layout ? take_handle() : 0;
    if (layout) space_of_layout.emplace(layout->id, spaces.size());
    spaces.push_back(std::move(space));
  };
  const Layout* model = nullptr;
  std::vector<const Layout*> papers;
  for (const Layout& layout : doc.layouts().layouts()) {
    if (layout.is_model && !model) model = &layout;
    else papers.push_back(&layout);
  }
  add_space(model, "*Model_Space");
  // Every file has a paper space, whether or not a layout shows it.
  add_space(papers.empty() ? nullptr : papers[0], "*Paper_Space");
  for (std::size_t i = 1; i < papers.size(); ++i) add_space(papers[i], fmt::format("*Paper_Space{}", i - 1));
  // A leader may come before the text it names: the text's handle is fixed now.
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* leader = entity_if<MLeader>(entity);
    if (!leader || !leader->plain || !leader->plain->annotation) return;
    const EntityId& text = *leader->plain->annotation;
    if (doc.get_entity(text)) reserve_handle(text);
  });
  // An associative hatch and the entities it follows name one another.
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* hatch = entity_if<Hatch>(entity);
    if (!hatch || !hatch->associative || hatch->boundary_refs.empty()) return;
    const std::uint64_t own = reserve_handle(id_of(entity));
    for (const EntityId& ref : hatch->boundary_refs)
      if (ref != id_of(entity) && doc.get_entity(ref)) {
        reserve_handle(ref);
        reactors[ref].push_back(own);
      }
  });
  plan_kept_entities(*this);
}

const std::vector<std::uint64_t>& WriteContext::reserve_mline_style_handles() {
  if (mline_style_handles.empty())
    for ([[maybe_unused]] const MlineStyle& style : doc.tables().mline_styles.records())
      mline_style_handles.push_back(take_handle());
  return mline_style_handles;
}

std::size_t WriteContext::space_index(const EntityProperties& props) const {
  if (props.space.is_model()) return 0;
  const auto it = space_of_layout.find(*props.space.paper_layout());
  // A paper space without its layout is drawn on the first sheet, where
  // readers put every paper-space entity they cannot place.
  return it == space_of_layout.end() || it->second == 0 ? 1 : it->second;
}

const LayoutSpace* WriteContext::layout_space_of(const BlockDefinition& block) const {
  if (!is_layout_block_name(block.name)) return nullptr;
  for (const LayoutSpace& space : spaces)
    if (equals_ignoring_ascii_case(space.block_name, block.name)) return kept_layout_block(space) == &block ? &space : nullptr;
  return nullptr;
}

const BlockDefinition* WriteContext::kept_layout_block(const LayoutSpace& space) const {
  for (const BlockDefinition& block : doc.blocks().definitions.records())
    if (equals_ignoring_ascii_case(block.name, space.block_name)) return &block;
  return nullptr;
}

std::uint64_t WriteContext::owner_of(const EntityProperties& props) const {
  return block_owner ? block_owner : spaces[space_index(props)].block_record;
}

std::string_view WriteContext::layer_name(const LayerId& id) const {
  const auto it = layers_by_id.find(id);
  return it == layers_by_id.end() ? std::string_view("0") : std::string_view(it->second->name);
}

int color_number(const Color& color) {
  switch (color.kind) {
    case Color::Kind::ByLayer: return 256;
    case Color::Kind::ByBlock: return 0;
    case Color::Kind::Aci: return color.aci_index();
    case Color::Kind::Rgb: return nearest_aci({color.r, color.g, color.b});
  }
  return 256;
}

void write_true_color(DxfOut& out, const Color& color) {
  if (color.kind != Color::Kind::Rgb) return;
  out.integer(420, (std::int64_t{color.r} << 16) | (std::int64_t{color.g} << 8) | color.b);
}

std::pair<double, double> oriented_paper(const PageSetup& setup) {
  auto [w, h] = setup.paper.size_mm();
  // A custom size is kept as the file gave it, already oriented.
  if (setup.orientation == Orientation::Landscape && setup.paper.kind != PaperSize::Kind::Custom) std::swap(w, h);
  return {w, h};
}

WriteResult write_dxf_document(const Document& doc, const DxfFileExtras* extras) {
  try {
    WriteContext ctx(doc, extras);
    // A first guess at the size saves most regrowth of a large text (a
    // record with its handle, owner and class markers takes about 180 bytes),
    // and leaves room to put the handle seed in without moving the text.
    ctx.out.buffer().reserve(16384 + doc.entity_count() * 200);
    write_header(ctx);
    // The HEADER ends with its ENDSEC pair; the handle seed goes just before.
    const std::size_t header_end = ctx.out.buffer().size() - std::string_view("  0\nENDSEC\n").size();
    write_tables(ctx);
    write_own_tables(ctx);
    write_blocks(ctx);
    write_entities(ctx);
    write_objects(ctx);
    ctx.out.literal("  0\nEOF\n");
    write_handle_seed(ctx, header_end);
    if (ctx.out.fault()) return WriteError{*ctx.out.fault()};
    return std::move(ctx.out.buffer());
  } catch (const std::bad_alloc&) {
    return WriteError{"out of memory"};
  } catch (const std::length_error&) {
    return WriteError{"the drawing is too large for one text"};
  }
}

}  // namespace cad::dxf
