#include "cad/core/document.h"

#include <algorithm>
#include <cmath>

#include "cad/core/number_text.h"

namespace cad {

Document::Document() : sysvars_(SysvarTable::with_defaults()) {}

EntityId Document::add_entity(EntityRecord entity) {
  const EntityId id = id_of(entity);
  store_.insert(std::move(entity));
  touched();
  return id;
}

std::optional<EntityRecord> Document::remove_entity(const EntityId& id) {
  modified_ = true;
  auto removed = store_.erase(id);
  if (!removed) return std::nullopt;
  extents_stale_ = true;
  return std::move(removed->first);
}

std::optional<EntityRecord> Document::replace_entity(const EntityId& id, EntityRecord entity) {
  auto previous = store_.replace(id, std::move(entity));
  if (!previous) return std::nullopt;
  touched();
  return previous;
}

void Document::reindex_entity(const EntityId& id) {
  store_.reindex(id);
  touched();
}

std::vector<EraseOutcome> Document::erase_entities(const std::vector<EntityId>& ids) {
  std::vector<EraseOutcome> outcomes;
  outcomes.reserve(ids.size());

  // Erases one id by the reference rules; owned entities follow silently.
  auto erase_one = [this](const EntityId& id, auto& self) -> EraseOutcome {
    if (!store_.contains(id)) return {};
    if (auto handle = store_.handle_of(id)) {
      for (const auto& [holder, refs] : object_refs_) {
        for (const ObjectRef& ref : refs) {
          if (ref.handle == *handle &&
              (ref.kind == ObjectRef::Kind::HardPointer || ref.kind == ObjectRef::Kind::HardOwner))
            return {EraseOutcome::Kind::Refused, std::nullopt, holder};
        }
      }
      for (auto& [holder, refs] : object_refs_) {
        for (ObjectRef& ref : refs) {
          if (ref.handle == *handle &&
              (ref.kind == ObjectRef::Kind::SoftPointer || ref.kind == ObjectRef::Kind::SoftOwner))
            ref = {ObjectRef::Kind::SoftPointer, 0};
        }
      }
    }
    std::vector<EntityId> owned;
    if (auto it = object_refs_.find(id); it != object_refs_.end()) {
      for (const ObjectRef& ref : it->second) {
        if (ref.kind != ObjectRef::Kind::HardOwner) continue;
        if (auto owned_id = store_.id_of_handle(ref.handle); owned_id && *owned_id != id)
          owned.push_back(*owned_id);
      }
      object_refs_.erase(it);
    }
    for (const EntityId& child : owned) self(child, self);
    EraseOutcome outcome;
    outcome.removed = remove_entity(id);
    outcome.kind = outcome.removed ? EraseOutcome::Kind::Removed : EraseOutcome::Kind::Missing;
    return outcome;
  };

  for (const EntityId& id : ids) outcomes.push_back(erase_one(id, erase_one));
  return outcomes;
}

std::vector<const EntityRecord*> Document::ordered_entities() const {
  std::vector<const EntityRecord*> out;
  out.reserve(store_.size());
  store_.for_each_ordered([&out](const EntityRecord& e) { out.push_back(&e); });
  return out;
}

const std::vector<ObjectRef>* Document::object_refs(const EntityId& id) const {
  auto it = object_refs_.find(id);
  return it == object_refs_.end() ? nullptr : &it->second;
}

void Document::set_object_refs(const EntityId& id, std::vector<ObjectRef> refs) {
  if (refs.empty()) object_refs_.erase(id);
  else object_refs_[id] = std::move(refs);
}

void Document::set_block_member(const EntityId& id, bool member) {
  if (member) block_members_.insert(id);
  else block_members_.erase(id);
}

bool is_entity_hidden(const LayerTable& layers, const EntityRecord& entity) {
  const EntityProperties& p = props(entity);
  if (!p.visible) return true;
  const Layer* layer = layers.find_by_id(p.layer);
  return layer && (!layer->on || layer->frozen);
}

std::optional<Box3> drawing_extents(const Document& doc) {
  // Layers are few; decide each layer's visibility once, not per entity.
  std::unordered_set<LayerId> hidden_layers;
  for (const Layer& layer : doc.layers().records())
    if (!layer.on || layer.frozen) hidden_layers.insert(layer.id);

  std::optional<Box3> extents;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const EntityProperties& p = props(entity);
    if (doc.is_block_member(p.id) || !p.visible || hidden_layers.count(p.layer)) return;
    const auto box = doc.store().box_of(p.id);
    if (!box || !has_finite_x_range(*box)) return;
    if (!extents) {
      extents = *box;
      return;
    }
    extents->min.x = std::fmin(extents->min.x, box->min.x);
    extents->min.y = std::fmin(extents->min.y, box->min.y);
    extents->max.x = std::fmax(extents->max.x, box->max.x);
    extents->max.y = std::fmax(extents->max.y, box->max.y);
  });
  return extents;
}

std::vector<EntityId> entities_of_type(const Document& doc, std::string_view type_name) {
  const std::string wanted = to_upper_ascii(trim(type_name));
  std::vector<EntityId> out;
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    if (doc.is_block_member(id_of(entity))) return;
    const EntityKind kind = kind_of(entity);
    if (to_upper_ascii(entity_kind_name(kind)) == wanted || (wanted == "INSERT" && kind == EntityKind::Block))
      out.push_back(id_of(entity));
  });
  return out;
}

}  // namespace cad
