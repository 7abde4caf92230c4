// The BLOCKS section: block definitions with their members (attribute
// definitions among them) and external references. The blocks that hold the entities of
// model and paper space (*Model_Space, *Paper_Space...) give back the
// paper-space entities this program keeps there, and define a block only
// when something else is left in them.
#include "cad/core/block_ops.h"
#include "dxf_read_context.h"
#include "dxf_structure.h"

namespace cad::dxf {
namespace {

void define(const Record& block, Pairs members, ReadContext& ctx) {
  const std::string name = block.text_or(2, "*UNNAMED");
  // A dimension's geometry block is kept: the dimension is drawn from it
  // until edited here, and a save writes it only for such a dimension.
  const bool layout_block = is_layout_block_name(name);
  const Point3D base = block.point_or(10, {0, 0, 0});
  const auto flags = block.real_of(70);
  const bool xref = flags && (static_cast<std::int64_t>(*flags) & 4) != 0;

  std::vector<EntityId> ids;
  SplitRecords records(members);
  // A layout block is read like the ENTITIES section: its paper-space
  // entities that name their layout (this program's further sheets) are
  // drawn there; the rest stay members, as of any block.
  read_entity_records(records, ctx, !layout_block, name, [&](EntityRecord&& member, ReadPlacement&& placement) {
    if (layout_block && placement.paper_space && !placement.layout_name.empty()) {
      add_drawn_entity(ctx, std::move(member), std::move(placement));
      return;
    }
    const EntityId id = ctx.doc.add_entity(std::move(member));
    if (placement.file_handle) ctx.ids_by_file_handle.emplace(*placement.file_handle, id);
    if (!placement.boundary_handles.empty()) ctx.bounded_hatches.push_back({id, std::move(placement.boundary_handles), true});
    ids.push_back(id);
  });
  // A layout block left empty defines no block: it only held a space.
  if (layout_block && ids.empty()) return;
  // Only a block that a definition read before inserts, or that inserts
  // itself, can contain itself: any other is defined without the walk that
  // looks for a chain back to it.
  bool may_contain_itself = ctx.blocks_inserted.count(name) != 0;
  for (const EntityId& id : ids)
    if (const auto* insert = entity_if<BlockEntity>(*ctx.doc.get_entity(id))) {
      if (insert->name == name) may_contain_itself = true;
    }
  if (!may_contain_itself) {
    define_unreferenced_block(ctx.doc, name, ids);
  } else if (!define_block(ctx.doc, name, ids).ok) {
    // A block that would insert itself is left out, and its members with it.
    for (const EntityId& id : ids) ctx.doc.remove_entity(id);
    ctx.note_skipped("BLOCK");
    return;
  }
  for (const EntityId& id : ids)
    if (const auto* insert = entity_if<BlockEntity>(*ctx.doc.get_entity(id))) ctx.blocks_inserted.insert(insert->name);
  BlockDefinition* def = DocumentLoading(ctx.doc).blocks().definitions.find(name);
  def->base_point = base;
  if (xref) {
    const std::string path = block.text_or(1, "");
    def->is_xref = true;
    def->xref_path = path;
    ExternalReference ref;
    ref.name = name;
    ref.path = path;
    ref.resolved_path = path;
    DocumentLoading(ctx.doc).blocks().xrefs.insert_or_assign(name, std::move(ref));
  }
}

}  // namespace

void read_blocks(Pairs section, ReadContext& ctx) {
  std::size_t i = 0;
  while (i < section.size()) {
    if (!(section[i].code == 0 && section[i].value == "BLOCK")) {
      ++i;
      continue;
    }
    std::size_t body = i + 1;
    while (body < section.size() && section[body].code != 0) ++body;
    std::size_t end = body;
    while (end < section.size() && !(section[end].code == 0 && section[end].value == "ENDBLK")) ++end;
    define(Record(section.subspan(i, body - i)), section.subspan(body, end - body), ctx);
    i = end + 1;
  }
}

}  // namespace cad::dxf
