/*
 * Copies chosen entities of a drawing, or the members of one named block, into a new document and
 * writes that document as DXF text. WriteBlockCopier gives each copy a fresh id and model space,
 * and adds the copy's layer when the target lacks it. It also copies every block that an insert, a
 * dimension or a block-content multileader names; those members pass through the same copy, so
 * nested blocks follow. Both entry points check their input first and go through written, which
 * returns either the text or the writer's error in a WriteBlockResult.
 */
#include "cad/io_dxf/dxf_writer_wblock.h"

#include <unordered_set>

#include "cad/core/block_ops.h"
#include "cad/core/number_text.h"

namespace cad::dxf {
namespace {

class WriteBlockCopier {
 public:
  WriteBlockCopier(const Document& source, Document& target) : source_(source), target_(target) {}

  // Copies one entity; answers the copy's id.
  EntityId copy(const EntityRecord& entity) {
    EntityRecord copy = entity;
    EntityProperties& p = props(copy);
    p.id = Uuid::random_v4();
    // The new document has only its Model layout.
    p.space = Space::model();
    take_layer(p.layer);
    take_blocks_used_by(copy);
    return target_.add_entity(std::move(copy));
  }

 private:
  void take_layer(const LayerId& id) {
    // A layer is added only when the target has neither its id nor its name; on a name clash the
    // target's layer stays and the entity keeps the source id.
    if (target_.layers().find_by_id(id)) return;
    const Layer* layer = source_.layers().find_by_id(id);
    if (layer && !DocumentLoading(target_).layers().find(layer->name)) DocumentLoading(target_).layers().add(*layer);
  }

  void take_blocks_used_by(const EntityRecord& entity) {
    if (const auto* insert = entity_if<BlockEntity>(entity)) take_block(insert->name);
    if (const auto* dim = entity_if<DimensionEntity>(entity); dim && !dim->block_name.empty())
      take_block(dim->block_name);
    if (const auto* leader = entity_if<MLeader>(entity))
      if (const auto* content = std::get_if<MLeaderBlockContent>(&leader->content); content && content->block)
        take_block(content->block->block_name);
  }

  void take_block(const std::string& name) {
    // The name is marked before any member is copied, so a block reached again through nesting or
    // a loop of inserts is copied once and the recursion ends.
    if (!taken_blocks_.insert(name).second) return;
    const BlockDefinition* source_block = source_.blocks().definitions.find(name);
    if (!source_block) return;
    BlockDefinition block = *source_block;
    block.members.clear();
    // Dangling member ids are skipped; each copy is flagged as a block member and listed by its
    // new id.
    for (const EntityId& member : source_block->members) {
      const EntityRecord* entity = source_.get_entity(member);
      if (!entity) continue;
      const EntityId copy_id = copy(*entity);
      target_.set_block_member(copy_id, true);
      block.members.push_back(copy_id);
    }
    // The definition is put after its members, so blocks nested inside it are put before it.
    DocumentLoading(target_).blocks().definitions.put(std::move(block));
  }

  const Document& source_;
  Document& target_;
  std::unordered_set<std::string> taken_blocks_;
};

WriteBlockResult refused(std::string message) {
  WriteBlockResult out;
  out.message = std::move(message);
  return out;
}

// The text of a written copy, or the writer's error.
WriteBlockResult written(const Document& copy, std::size_t count, std::string block) {
  WriteResult text = write_dxf_document(copy);
  if (const auto* error = std::get_if<WriteError>(&text)) return refused(error->text());
  WriteBlockResult out;
  out.ok = true;
  out.block = std::move(block);
  out.count = count;
  out.dxf = std::move(std::get<std::string>(text));
  return out;
}

}  // namespace

Document copy_for_write_block(const Document& source, const std::vector<EntityId>& ids) {
  Document target;
  WriteBlockCopier copier(source, target);
  for (const EntityId& id : ids)
    if (const EntityRecord* entity = source.get_entity(id)) copier.copy(*entity);
  return target;
}

WriteBlockResult wblock_to_dxf_string(const Document& doc, const std::vector<EntityId>& given) {
  const std::vector<EntityId> ids = existing_ids(doc, given);
  if (ids.empty()) return refused("no selection");
  return written(copy_for_write_block(doc, ids), ids.size(), {});
}

WriteBlockResult wblock_block_to_dxf_string(const Document& doc, const std::string& name) {
  const std::string trimmed(trim(name));
  if (trimmed.empty()) return refused("block name required");
  const BlockDefinition* block = doc.blocks().definitions.find(trimmed);
  if (!block) return refused("block not found: " + trimmed);
  std::vector<EntityId> members;
  for (const EntityId& id : block->members)
    if (doc.get_entity(id)) members.push_back(id);
  if (members.empty()) return refused("empty block");
  return written(copy_for_write_block(doc, members), members.size(), trimmed);
}

}  // namespace cad::dxf
