// Copy and paste between drawings: export writes entities in the interchange
// form; import adds copies of them, moved, with new ids and handles, as one
// undo step.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "cad/engine/argument_json.h"
#include "cad/engine/json_text.h"
#include "cad/core/entity_validity.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/engine.h"
#include "cad/engine/interchange.h"
#include "cad/geom/transform.h"

namespace cad {
namespace {

// The ids that a JSON array of texts names, as given (repeats kept); a text
// that is not an id names nothing, and so does anything that is not such an
// array.
std::vector<std::optional<Uuid>> named_ids(const std::string& ids_json) {
  std::vector<std::optional<Uuid>> ids;
  if (const auto plain = plain_json_texts(ids_json)) {
    ids.reserve(plain->size());
    for (std::string_view text : *plain) ids.push_back(Uuid::parse(text));
    return ids;
  }
  const Json parsed = Json::parse(ids_json, nullptr, false);
  if (!parsed.is_array()) return ids;
  for (const Json& item : parsed) {
    if (!item.is_string()) return {};
    ids.push_back(Uuid::parse(item.get_ref<const std::string&>()));
  }
  return ids;
}

// References from one pasted entity to another pasted one follow the copy;
// references to entities outside the paste stay as they were.
void follow_pasted(std::vector<EntityId>& refs, const std::unordered_map<EntityId, EntityId>& renamed) {
  for (EntityId& ref : refs)
    if (const auto it = renamed.find(ref); it != renamed.end()) ref = it->second;
}

}  // namespace

std::string Engine::export_entities_json(const std::string& ids_json) {
  const Document& doc = drawing_.doc();
  const std::vector<std::optional<Uuid>> ids = named_ids(ids_json);
  std::vector<const EntityRecord*> entities;
  entities.reserve(ids.size());
  // Each layer is looked up and remembered once, however many entities it holds.
  std::unordered_set<LayerId> layers;
  const LayerId* last_layer = nullptr;
  for (const std::optional<Uuid>& id : ids) {
    const EntityRecord* entity = id ? doc.get_entity(*id) : nullptr;
    if (!entity) continue;
    entities.push_back(entity);
    const LayerId& layer_id = props(*entity).layer;
    if (!last_layer || *last_layer != layer_id) layers.insert(layer_id);
    last_layer = &layer_id;
  }
  for (const LayerId& layer_id : layers)
    if (const Layer* layer = doc.layers().find_by_id(layer_id)) exported_layers_[layer_id] = *layer;
  return interchange::write_entities(entities);
}

std::string Engine::import_entities_json(std::string_view text, double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return error_answer("The offset (dx, dy) must be finite numbers");
  auto read = interchange::read_entities(text);
  if (auto* error = std::get_if<interchange::ReadError>(&read)) return error_answer(error->message);
  std::vector<EntityRecord>& entities = std::get<std::vector<EntityRecord>>(read);

  // Everything is prepared before the drawing changes: a copy that cannot
  // be moved refuses the whole paste.
  // Only hatches and dimensions refer to other entities by id: without them
  // nothing needs to know which copy each id became.
  const bool refers = std::any_of(entities.begin(), entities.end(), [](const EntityRecord& e) {
    return entity_is<Hatch>(e) || entity_is<DimensionEntity>(e);
  });
  std::unordered_map<EntityId, EntityId> renamed;
  if (refers) renamed.reserve(entities.size());
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (const auto moved = geom::translate_entity(entities[i], dx, dy); !moved)
      return error_answer("Entity " + std::to_string(i + 1) + " cannot be moved: " + moved.message);
    EntityProperties& p = props(entities[i]);
    const EntityId fresh = Uuid::random_v4();
    if (refers) renamed.emplace(p.id, fresh);
    p.id = fresh;
  }

  Document& doc = drawing_.doc();
  // A layer id this drawing does not know, but an export wrote, is the
  // layer of that name: made with the remembered properties when missing.
  std::unordered_map<LayerId, LayerId> layer_for;
  std::vector<Layer> new_layers;
  const auto resolve_layer = [&](const LayerId& id) -> LayerId {
    if (const auto it = layer_for.find(id); it != layer_for.end()) return it->second;
    LayerId resolved = id;
    const auto remembered = exported_layers_.find(id);
    if (!doc.layers().find_by_id(id) && remembered != exported_layers_.end()) {
      const std::string& name = remembered->second.name;
      if (const Layer* existing = doc.layers().find(name)) {
        resolved = existing->id;
      } else if (const auto made = std::find_if(new_layers.begin(), new_layers.end(),
                                                [&](const Layer& l) { return l.name == name; });
                 made != new_layers.end()) {
        resolved = made->id;
      } else {
        Layer layer = remembered->second;
        layer.id = Uuid::random_v4();
        resolved = layer.id;
        new_layers.push_back(std::move(layer));
      }
    }
    layer_for.emplace(id, resolved);
    return resolved;
  };

  Json ids = Json::array();
  for (EntityRecord& entity : entities) {
    visit_entity(
        [&](auto& e) {
          using Kind = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<Kind, Hatch>) {
            follow_pasted(e.boundary_refs, renamed);
          } else if constexpr (std::is_same_v<Kind, DimensionEntity>) {
            if (e.association) follow_pasted(e.association->entity_refs, renamed);
          }
        },
        entity);
    EntityProperties& p = props(entity);
    p.layer = resolve_layer(p.layer);
    ids.push_back(p.id.to_string());
  }

  for (std::size_t i = 0; i < entities.size(); ++i)
    if (const auto fault = entity_fault(entities[i]))
      return error_answer(fmt::format("entity {}: {}", i + 1, *fault));
  RecordedStep step(drawing_, StepRecord::OneStep);
  for (Layer& layer : new_layers) doc.change_layers().add(std::move(layer));
  // One batch: a paste as large as the drawing packs the spatial index once.
  doc.add_entities(std::move(entities));
  step.commit();
  drawing_.raise_version_full_resync();
  const std::size_t count = ids.size();
  return json_text(Json{{"status", "ok"}, {"ids", std::move(ids)}, {"count", count}});
}

}  // namespace cad
