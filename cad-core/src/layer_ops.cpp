/*
 * Edits the layer table of a drawing. The first group applies each rule to a Document and returns
 * either a refusal message or success. The second group runs the same rule inside a RecordedStep,
 * whose StepRecord kind decides undo and versioning, and commits the step only when the rule
 * succeeded. Layer 0 and the current layer, read from the CLAYER variable, cannot be deleted, and
 * renaming the current layer carries CLAYER along.
 */
#include "cad/core/layer_ops.h"

#include <cmath>
#include <limits>
#include <optional>

#include "cad/core/entity_property_edit.h"
#include "cad/core/number_text.h"
#include "cad/core/recorded_step.h"

namespace cad {

bool is_current_layer(const Document& doc, const std::string& name) {
  // A drawing without CLAYER has no current layer, so no name matches; case is ignored for ASCII
  // letters only.
  const auto current = doc.sysvars().get_text("CLAYER");
  return current && equals_ignoring_ascii_case(*current, name);
}

Layer new_layer(std::string name) {
  Layer layer;
  layer.id = Uuid::random_v4();
  layer.name = std::move(name);
  return layer;
}

// --- the rules, on the document --------------------------------------------------

OpResult create_layer(Document& doc, const std::string& name, std::string* created) {
  // Surrounding whitespace is dropped first, so "  A " is checked for duplicates and stored as
  // "A".
  const std::string trimmed(trim(name));
  if (trimmed.empty()) return OpResult::refused("图层名不能为空");
  if (doc.layers().find(trimmed)) return OpResult::refused("图层已存在");
  doc.change_layers().add(new_layer(trimmed));
  // created, when given, receives the name as stored, after trimming.
  if (created) *created = trimmed;
  return OpResult::success();
}

OpResult delete_layer(Document& doc, const std::string& name) {
  // The current-layer test runs before the layer 0 test, so deleting a current layer named 0 is
  // refused as current.
  if (is_current_layer(doc, name)) return OpResult::refused("不能删除当前图层");
  if (name == "0") return OpResult::refused("不能删除图层 0");
  const Layer* found = doc.layers().find(name);
  if (!found) return OpResult::refused("record not found: " + name);
  const LayerId removed = found->id;
  const Layer* zero = doc.layers().find("0");
  // Entities move to layer 0's id; with no layer 0 they get a default-constructed LayerId.
  const LayerId target = zero ? zero->id : LayerId{};
  for (const EntityRecord* entity : doc.ordered_entities()) {
    if (props(*entity).layer != removed) continue;
    // Each entity is copied, moved to the target layer and put back by id, so the document sees a
    // replacement rather than an edit in place.
    EntityRecord moved = *entity;
    props(moved).layer = target;
    const EntityId id = id_of(moved);
    doc.replace_entity(id, std::move(moved));
  }
  // The layer is removed only after its entities have been moved off it.
  doc.change_layers().remove(name);
  return OpResult::success();
}

OpResult rename_layer(Document& doc, const std::string& old_name, const std::string& new_name) {
  const std::string trimmed(trim(new_name));
  if (trimmed.empty() || doc.layers().find(trimmed)) return OpResult::refused("新名称无效或已存在");
  // Both checks answer the same message, so a reserved name is reported as missing.
  if (doc.layers().is_reserved(old_name) || !doc.layers().find(old_name)) return OpResult::refused("原图层不存在");
  // Read before the rename; when true, the current name is then set to the new name so CLAYER does
  // not keep the old one.
  const bool was_current = is_current_layer(doc, old_name);
  doc.change_layers().rename(old_name, trimmed);
  if (was_current) doc.set_current_layer_name(trimmed);
  return OpResult::success();
}

OpResult set_current_layer(Document& doc, const std::string& name) {
  if (!doc.layers().find(name)) return OpResult::refused("layer not found");
  doc.set_current_layer_name(name);
  return OpResult::success();
}

namespace {

std::optional<int> lineweight_hundredths(const std::string& millimetres) {
  const auto mm = parse_real(millimetres);
  if (!mm || *mm < 0) return std::nullopt;
  // Millimetres become hundredths rounded to the nearest whole: 0.25 gives 25, and 0.254 also
  // gives 25.
  const double hundredths = std::round(*mm * 100.0);
  // Values too large for an int are refused rather than cast.
  if (hundredths > static_cast<double>(std::numeric_limits<int>::max())) return std::nullopt;
  return static_cast<int>(hundredths);
}

bool is_layer_key(const std::string& key) {
  return key == "visible" || key == "frozen" || key == "locked" || key == "color" || key == "linetype" ||
         key == "lineweight" || key == "plot";
}

}  // namespace

OpResult set_layer_property(Document& doc, const std::string& name, const std::string& key,
                            const std::string& value) {
  if (!doc.layers().find(name)) return OpResult::refused("layer not found");
  if (!is_layer_key(key)) return OpResult::refused("unknown property");
  // Bad values are refused before anything changes, so a refusal leaves the
  // data version alone and the panel can show the layer as it still is.
  std::optional<int> lineweight;
  // The lineweight is parsed once here and reused below, so the value written is the one that was
  // tested.
  if (key == "lineweight" && !(lineweight = lineweight_hundredths(value)))
    return OpResult::refused("invalid lineweight: " + value);
  if (key == "linetype" && trim(value).empty()) return OpResult::refused("invalid linetype");
  Layer& layer = *doc.change_layers().find(name);
  // Only "true" and "1" turn a flag on; any other text, "yes" included, turns it off.
  const bool flag = value == "true" || value == "1";
  if (key == "visible") layer.on = flag;
  else if (key == "frozen") layer.frozen = flag;
  else if (key == "locked") layer.locked = flag;
  else if (key == "plot") layer.plot = flag;
  else if (key == "linetype") layer.linetype = value;
  else if (key == "lineweight") layer.lineweight = *lineweight;
  // A value that is not a colour changes nothing, yet the answer is ok.
  else if (auto color = parse_hex_color(value)) layer.color = *color;
  return OpResult::success();
}

// --- the panel's operations, each its own recorded step -------------------------

namespace {

// Runs a rule in a step of its own: a refusal changed nothing and leaves no step.
template <class Rule>
OpResult recorded(Drawing& drawing, StepRecord record, Rule rule) {
  // The step is opened before the rule runs, so every change the rule makes belongs to it.
  RecordedStep step(drawing, record);
  const OpResult result = rule(drawing.doc());
  if (result.ok) step.commit();
  else step.cancel();
  return result;
}

}  // namespace

OpResult create_layer(Drawing& drawing, const std::string& name, std::string* created) {
  return recorded(drawing, StepRecord::OneStep, [&](Document& doc) { return create_layer(doc, name, created); });
}

void add_layer(Drawing& drawing, const std::string& name) {
  // Neither undone nor a new data version, but journaled all the same.
  RecordedStep step(drawing, StepRecord::NoUndoSameVersion);
  // An existing layer is left as it is, with its properties unchanged.
  if (drawing.doc().layers().find(name)) return;
  LayerTable& layers = drawing.doc().change_layers();
  Layer layer = new_layer(name);
  // 25 hundredths, that is 0.25 mm in the unit that lineweight_hundredths produces.
  layer.lineweight = 25;
  layers.add(std::move(layer));
}

OpResult delete_layer(Drawing& drawing, const std::string& name) {
  return recorded(drawing, StepRecord::OneStep, [&](Document& doc) { return delete_layer(doc, name); });
}

OpResult rename_layer(Drawing& drawing, const std::string& old_name, const std::string& new_name) {
  return recorded(drawing, StepRecord::OneStep,
                  [&](Document& doc) { return rename_layer(doc, old_name, new_name); });
}

OpResult set_current_layer(Drawing& drawing, const std::string& name) {
  // Making the current layer current again records nothing.
  return recorded(drawing, StepRecord::ChangesThenAdditions,
                  [&](Document& doc) { return set_current_layer(doc, name); });
}

OpResult set_layer_property(Drawing& drawing, const std::string& name, const std::string& key,
                            const std::string& value) {
  // What a layer shows is not undone; the whole display is redrawn.
  return recorded(drawing, StepRecord::NoUndo,
                  [&](Document& doc) { return set_layer_property(doc, name, key, value); });
}

}  // namespace cad
