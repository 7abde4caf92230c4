/*
 * Engine methods that answer the page with JSON text: facts about the drawing, entity property
 * edits, layers, multiline styles and system variables. Each method reads or changes the document
 * held by drawing_. Changes run inside a RecordedStep, and its StepRecord mode decides whether the
 * change can be undone and whether it counts as a new data version. Failures are reported through
 * error_answer, and op_answer turns an OpResult into the same kind of answer.
 */
#include "cad/engine/engine.h"

#include "cad/core/aci_palette.h"
#include "cad/core/entity_property_edit.h"
#include "cad/engine/json_text.h"
#include "cad/core/layer_ops.h"
#include "cad/core/mlstyle_ops.h"
#include "cad/core/number_text.h"
#include "cad/core/recorded_step.h"
#include "cad/core/sysvar_rules.h"
#include "cad/engine/argument_json.h"
#include "cad/engine/view/render_state.h"

namespace cad {

// The session receives the addresses of the engine's own snapper_ and selection_adapter_ members.
Engine::Engine() {
  session_.set_snapper(&snapper_);
  session_.set_selection(&selection_adapter_);
}

// Any running command is cancelled before the selection is reset.
void Engine::forget_drawing_state() {
  if (session_.active_command()) session_.cancel_command();
  selection_.reset();
}

namespace {

// The layer list shows colour indices through the palette; index 0, ByLayer
// and ByBlock show white.
std::string layer_color_text(const Color& color) {
  // An RGB colour becomes uppercase hex directly. An index colour such as 1 is looked up with
  // aci_rgb and then written the same way.
  switch (color.kind) {
    case Color::Kind::Rgb: return hex_color_upper({color.r, color.g, color.b});
    case Color::Kind::Aci:
      return color.aci_index() == 0 ? "#FFFFFF" : hex_color_upper(aci_rgb(color.aci_index()));
    default: return "#FFFFFF";
  }
}

}  // namespace

void Engine::clear() {
  // The view, camera and command registry outlive the document.
  forget_drawing_state();
  drawing_.clear();
  last_load_extras_ = {};
}

std::uint32_t Engine::entity_count() const { return static_cast<std::uint32_t>(drawing_.doc().entity_count()); }

// An empty drawing has no box and answers "{}" instead of coordinates.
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

// The order is: parse the id, find the entity, then compute the edited copy. All of this happens
// before any RecordedStep exists, so a rejected edit records nothing.
std::string Engine::set_entity_property(const std::string& id_text, const std::string& key, const std::string& value) {
  const auto id = Uuid::parse(id_text);
  if (!id) return error_answer("bad id");
  Document& doc = drawing_.doc();
  const EntityRecord* entity = doc.get_entity(*id);
  if (!entity) return error_answer("not found");

  PropertyEdit edit{key, value, {}};
  // Only a clip_boundary edit carries a parsed outline. The value "null" leaves the outline empty.
  if (key == "clip_boundary" && value != "null") edit.clip_outline = clip_outline_from_json(value);
  auto edited = edit_entity_property(doc, *entity, edit);
  if (auto* error = std::get_if<PropertyEditError>(&edited)) return error_answer(error->message);

  RecordedStep step(drawing_, StepRecord::OneStepKeepingUnchanged);
  doc.replace_entity(*id, std::get<EntityRecord>(std::move(edited)));
  // The entity is reindexed right after replacement so that lookups see the new geometry.
  doc.reindex_entity(*id);
  // The journal tells the display which entity changed (and any table the
  // edit touched): one record reloads, not the whole picture.
  step.commit();
  // commit can still refuse the step, and the refusal text becomes the error answer.
  if (step.refusal()) return error_answer(*step.refusal());
  return ok_answer();
}

// The answer is "ok" whether or not there was anything to undo. canUndo and canRedo report the
// state after the call.
std::string Engine::undo() {
  drawing_.undo();
  return json_text(Json{{"status", "ok"}, {"canUndo", can_undo()}, {"canRedo", can_redo()}});
}

std::string Engine::redo() {
  drawing_.redo();
  return json_text(Json{{"status", "ok"}, {"canUndo", can_undo()}, {"canRedo", can_redo()}});
}

std::string Engine::layers_json() const {
  const Document& doc = drawing_.doc();
  Json layers = Json::array();
  for (const Layer& layer : doc.layers().records()) {
    // A negative lineweight is sent as null. Otherwise the value is divided by 100, so 25 becomes
    // 0.25.
    layers.push_back(Json{
        {"name", layer.name},
        {"color", layer_color_text(layer.color)},
        {"visible", layer.on},
        {"frozen", layer.frozen},
        {"locked", layer.locked},
        {"linetype", layer.linetype},
        {"lineweight", layer.lineweight < 0 ? Json(nullptr) : Json(layer.lineweight / 100.0)},
        {"current", is_current_layer(doc, layer.name)},
    });
  }
  return json_text(layers);
}

std::uint32_t Engine::layer_count() const { return static_cast<std::uint32_t>(drawing_.doc().layers().size()); }

// The answer gives the name the operation wrote into created, which may differ from the text
// passed in.
std::string Engine::create_layer(const std::string& name) {
  std::string created;
  const OpResult result = cad::create_layer(drawing_, name, &created);
  if (!result.ok) return error_answer(result.message);
  return json_text(Json{{"status", "ok"}, {"name", created}});
}

void Engine::add_layer(const std::string& name) { cad::add_layer(drawing_, name); }

std::string Engine::delete_layer(const std::string& name) { return op_answer(cad::delete_layer(drawing_, name)); }

std::string Engine::rename_layer(const std::string& old_name, const std::string& new_name) {
  return op_answer(cad::rename_layer(drawing_, old_name, new_name));
}

std::string Engine::set_current_layer(const std::string& name) {
  return op_answer(cad::set_current_layer(drawing_, name));
}

std::string Engine::set_layer_property(const std::string& name, const std::string& key, const std::string& value) {
  return op_answer(cad::set_layer_property(drawing_, name, key, value));
}

std::string Engine::mlstyle_list() const {
  const DrawingTables& tables = drawing_.doc().tables();
  Json styles = Json::array();
  for (const MlineStyle& style : tables.mline_styles.records()) {
    Json elements = Json::array();
    for (const MlineElement& e : style.elements)
      elements.push_back(Json{{"offset", e.offset}, {"color", e.color}, {"linetype", e.linetype}});
    styles.push_back(Json{{"name", style.name},
                          {"description", style.description},
                          {"elements", std::move(elements)},
                          {"fillColor", style.fill_color}});
  }
  return json_text(Json{{"status", "ok"}, {"styles", std::move(styles)}, {"current", tables.current_mline_style}});
}

std::string Engine::mlstyle_set(const std::string& name, const std::string& description,
                                const std::string& elements_json, std::int32_t fill_color) {
  // The elements are parsed before the step opens, so malformed JSON records nothing.
  auto elements = mline_elements_from_json(elements_json);
  if (!elements) return error_answer("elements must be a JSON array");
  RecordedStep step(drawing_, StepRecord::NoUndoSameVersion);
  const OpResult result = cad::mlstyle_set(drawing_.doc(), name, description, std::move(*elements), fill_color);
  if (!result.ok) return error_answer(result.message);
  // The echoed name is trimmed and uppercased, so " std " comes back as "STD".
  return json_text(Json{{"status", "ok"}, {"name", to_upper_ascii(trim(name))}});
}

std::string Engine::mlstyle_remove(const std::string& name) {
  RecordedStep step(drawing_, StepRecord::NoUndoSameVersion);
  return op_answer(cad::mlstyle_remove(drawing_.doc(), name));
}

std::string Engine::mlstyle_set_current(const std::string& name) {
  RecordedStep step(drawing_, StepRecord::NoUndoSameVersion);
  const OpResult result = cad::mlstyle_set_current(drawing_.doc(), name);
  if (!result.ok) return error_answer(result.message);
  return json_text(Json{{"status", "ok"}, {"current", to_upper_ascii(trim(name))}});
}

std::string Engine::render_state() const {
  return render_state_json(drawing_.doc().sysvars(), drawing_.data_version());
}

// Whatever type the variable holds, integer, real or text, is written under "value".
std::string Engine::get_sysvar(const std::string& name) const {
  const auto value = drawing_.doc().sysvars().get(name);
  if (!value) return error_answer("unknown sysvar");
  Json answer{{"status", "ok"}};
  std::visit([&answer](const auto& v) { answer["value"] = v; }, *value);
  return json_text(answer);
}

// A refused value returns before any step opens.
std::string Engine::set_sysvar(const std::string& name, const std::string& value) {
  SysvarDecision decision = decide_sysvar_text(name, value, drawing_.doc().layers());
  if (auto* refusal = std::get_if<std::string>(&decision.value_or_refusal)) return error_answer(*refusal);
  const std::string upper = to_upper_ascii(name);
  // Only a variable the display draws from is a new data version; none is undone.
  RecordedStep step(drawing_, is_display_sysvar(upper) ? StepRecord::NoUndo : StepRecord::NoUndoSameVersion);
  // CLAYER is stored as the document's current layer name, not in the sysvar table.
  if (upper == "CLAYER")
    drawing_.doc().set_current_layer_name(std::get<std::string>(std::get<SysvarValue>(decision.value_or_refusal)));
  else
    drawing_.doc().change_sysvars().set(upper, std::move(std::get<SysvarValue>(decision.value_or_refusal)));
  step.commit();
  // An unknown name is still stored, and the answer says that nothing reads it.
  if (decision.unknown_name)
    return json_text(Json{{"status", "ok"}, {"message", upper + " is not a system variable: it is kept, but nothing reads it"}});
  return ok_answer();
}

std::string Engine::sysvar_names() const {
  Json names = Json::array();
  for (const auto& name : drawing_.doc().sysvars().names()) names.push_back(name);
  return json_text(names);
}

// When a variable is absent these readers fall back to defaults: LTSCALE 1.0, PICKADD 1 and
// PICKFIRST 1.
double Engine::ltscale() const { return drawing_.doc().sysvars().get_real("LTSCALE").value_or(1.0); }

std::int64_t Engine::pickadd() const { return drawing_.doc().sysvars().get_int("PICKADD").value_or(1); }

std::int64_t Engine::pickfirst() const { return drawing_.doc().sysvars().get_int("PICKFIRST").value_or(1); }

// OSMODE changes can be neither undone nor counted as a new data version.
void Engine::set_osmode(std::int64_t value) {
  RecordedStep step(drawing_, StepRecord::NoUndoSameVersion);
  drawing_.doc().change_sysvars().set_int("OSMODE", value);
}

}  // namespace cad
