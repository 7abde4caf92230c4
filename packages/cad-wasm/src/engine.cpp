#include "cad/engine/engine.h"

#include "cad/core/entity_property_edit.h"
#include "cad/core/json_text.h"
#include "cad/core/number_text.h"

namespace cad {

Engine::Engine() = default;

void Engine::clear() {
  // The view, camera and command registry outlive the document; the active
  // command, selection and grips are dropped with it as they come to the engine.
  drawing_.clear();
}

std::uint32_t Engine::entity_count() const { return static_cast<std::uint32_t>(drawing_.doc().entity_count()); }

std::string Engine::extents_json() const {
  const auto box = drawing_extents(drawing_.doc());
  if (!box) return "{}";
  return json_text(Json{{"minX", box->min.x}, {"minY", box->min.y}, {"maxX", box->max.x}, {"maxY", box->max.y}});
}

std::string Engine::entities_by_type(const std::string& type_name) const {
  Json ids = Json::array();
  for (const EntityId& id : entities_of_type(drawing_.doc(), type_name)) ids.push_back(id.to_string());
  return json_text(ids);
}

std::string Engine::entity_json(const std::string& id) const {
  const auto parsed = Uuid::parse(id);
  if (!parsed || !drawing_.doc().get_entity(*parsed)) return "{}";
  // The display record of the entity is built by the display-list code.
  return "{}";
}

std::string Engine::set_entity_property(const std::string& id_text, const std::string& key, const std::string& value) {
  const auto id = Uuid::parse(id_text);
  if (!id) return error_answer("bad id");
  Document& doc = drawing_.doc();
  const EntityRecord* entity = doc.get_entity(*id);
  if (!entity) return error_answer("not found");

  auto edited = edit_entity_property(doc, *entity, key, value);
  if (auto* error = std::get_if<PropertyEditError>(&edited)) return error_answer(error->message);

  EntityRecord after = std::get<EntityRecord>(std::move(edited));
  auto before = doc.replace_entity(*id, after);
  doc.reindex_entity(*id);
  if (before) drawing_.commit_undo_step(UndoStep{{undo_op::EntityModified{*id, std::move(*before), std::move(after)}}});
  drawing_.raise_version_full_resync();
  return ok_answer();
}

std::string Engine::get_sysvar(const std::string& name) const {
  const auto value = drawing_.doc().sysvars().get(name);
  if (!value) return error_answer("unknown sysvar");
  Json answer{{"status", "ok"}};
  std::visit([&answer](const auto& v) { answer["value"] = v; }, *value);
  return json_text(answer);
}

std::string Engine::set_sysvar(const std::string& name, const std::string& value) {
  drawing_.doc().sysvars().set_from_text(name, value);
  if (is_display_sysvar(to_upper_ascii(name))) drawing_.raise_version_full_resync();
  return ok_answer();
}

std::string Engine::sysvar_names() const {
  Json names = Json::array();
  for (const auto& name : drawing_.doc().sysvars().names()) names.push_back(name);
  return json_text(names);
}

double Engine::ltscale() const { return drawing_.doc().sysvars().get_real("LTSCALE").value_or(1.0); }

std::int64_t Engine::pickadd() const { return drawing_.doc().sysvars().get_int("PICKADD").value_or(1); }

std::int64_t Engine::pickfirst() const { return drawing_.doc().sysvars().get_int("PICKFIRST").value_or(1); }

void Engine::set_osmode(std::int64_t value) { drawing_.doc().sysvars().set_int("OSMODE", value); }

}  // namespace cad
