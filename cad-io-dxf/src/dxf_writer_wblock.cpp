#include "cad/io_dxf/dxf_writer_wblock.h"

#include <unordered_set>

#include "cad/core/block_ops.h"
#include "cad/core/json_text.h"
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
    if (!taken_blocks_.insert(name).second) return;
    const BlockDefinition* source_block = source_.blocks().definitions.find(name);
    if (!source_block) return;
    BlockDefinition block = *source_block;
    block.members.clear();
    for (const EntityId& member : source_block->members) {
      const EntityRecord* entity = source_.get_entity(member);
      if (!entity) continue;
      const EntityId copy_id = copy(*entity);
      target_.set_block_member(copy_id, true);
      block.members.push_back(copy_id);
    }
    DocumentLoading(target_).blocks().definitions.put(std::move(block));
  }

  const Document& source_;
  Document& target_;
  std::unordered_set<std::string> taken_blocks_;
};

// The answer for a written copy, or the writer's error.
std::string answer(const Document& copy, std::size_t count, Json fields) {
  WriteResult written = write_dxf_document(copy);
  if (const auto* error = std::get_if<WriteError>(&written)) return error_answer(error->text());
  fields["count"] = count;
  fields["dxf"] = std::move(std::get<std::string>(written));
  fields["status"] = "ok";
  return json_text(fields);
}

}  // namespace

Document copy_for_write_block(const Document& source, const std::vector<EntityId>& ids) {
  Document target;
  WriteBlockCopier copier(source, target);
  for (const EntityId& id : ids)
    if (const EntityRecord* entity = source.get_entity(id)) copier.copy(*entity);
  return target;
}

std::string wblock_to_dxf_string(const Document& doc, const std::string& ids_json) {
  const std::vector<EntityId> ids = existing_ids_from_json(doc, ids_json);
  if (ids.empty()) return error_answer("no selection");
  const Document copy = copy_for_write_block(doc, ids);
  return answer(copy, ids.size(), Json::object());
}

std::string wblock_block_to_dxf_string(const Document& doc, const std::string& name) {
  const std::string trimmed(trim(name));
  if (trimmed.empty()) return error_answer("block name required");
  const BlockDefinition* block = doc.blocks().definitions.find(trimmed);
  if (!block) return error_answer("block not found: " + trimmed);
  std::vector<EntityId> members;
  for (const EntityId& id : block->members)
    if (doc.get_entity(id)) members.push_back(id);
  if (members.empty()) return error_answer("empty block");
  const Document copy = copy_for_write_block(doc, members);
  Json fields = Json::object();
  fields["block"] = trimmed;
  return answer(copy, members.size(), std::move(fields));
}

}  // namespace cad::dxf
