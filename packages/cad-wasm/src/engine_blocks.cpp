// Engine operations on block definitions, external references and purge.
#include "cad/core/block_ops.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/argument_json.h"
#include "cad/engine/json_text.h"
#include "cad/core/number_text.h"
#include "cad/engine/engine.h"

namespace cad {

// The library reports how many entities went into the definition through `count`, and that count
// is echoed to the page. The `cad::` prefix is needed because, inside this member, the unqualified
// name would find the member itself.
std::string Engine::register_block_definition(const std::string& name, const std::string& ids_json) {
  std::size_t count = 0;
  const OpResult result = cad::register_block_definition(drawing_, name, ids_from_json(ids_json), &count);
  if (!result.ok) return error_answer(result.message);
  // The answered name is the name as `trim` leaves it, not the text the page sent.
  return json_text(Json{{"status", "ok"}, {"name", std::string(trim(name))}, {"count", count}});
}

// One recorded step surrounds the attribute definitions. If they fail, the step is cancelled
// before the answer. If they succeed, the step is committed, and the commit itself can still be
// refused.
std::string Engine::define_attributes(const std::string& block, const std::string& definitions_json) {
  RecordedStep step(drawing_, StepRecord::OneStep);
  std::vector<EntityId> ids;
  const OpResult result =
      cad::define_attributes(drawing_.doc(), std::string(trim(block)), attribute_texts_from_json(definitions_json), &ids);
  if (!result.ok) {
    // Cancelling here keeps a refused definition from leaving an empty or partial step behind.
    step.cancel();
    return error_answer(result.message);
  }
  step.commit();
  // A refused commit answers its refusal text instead of the ids just made.
  if (step.refusal()) return error_answer(*step.refusal());
  Json made = Json::array();
  for (const EntityId& id : ids) made.push_back(id.to_string());
  return json_text(Json{{"status", "ok"}, {"count", ids.size()}, {"ids", std::move(made)}});
}

// The library returns one outcome for every sub-command, and the `action` it names decides which
// fields the answer carries.
std::string Engine::xref_command(const std::string& sub_command, const std::string& params_json) {
  const XrefOutcome out = cad::xref_command(drawing_, sub_command, xref_params_from_json(params_json));
  if (!out.result.ok) return error_answer(out.result.message);
  Json answer{{"status", "ok"}, {"action", out.action}};
  if (out.action == "attach" || out.action == "overlay") {
    answer["name"] = out.name;
    answer["resolvedPath"] = out.resolved_path;
    answer["isOverlay"] = out.is_overlay;
  } else if (out.action == "detach" || out.action == "unload") {
    answer["name"] = out.name;
  } else if (out.action == "reload") {
    answer["reloaded"] = out.reloaded;
    // With no external references to reload, only the note is answered, without a `missing` list.
    if (out.no_xrefs) {
      answer["note"] = "no xrefs";
    } else {
      answer["missing"] = out.missing;
      answer["note"] = "WASM: state→Loaded; host DXF re-parse not available in browser";
    }
  } else if (out.action == "list") {
    Json xrefs = Json::array();
    for (const XrefListEntry& e : out.list)
      xrefs.push_back(Json{{"name", e.name},
                           {"path", e.path},
                           {"state", e.state},
                           {"entityCount", e.entity_count},
                           {"isOverlay", e.is_overlay}});
    answer["xrefs"] = std::move(xrefs);
  } else {
    answer["name"] = out.name;
    answer["blockName"] = out.block_name;
  }
  return json_text(answer);
}

// The kinds text reads to either a refusal string or a list of kinds, and the refusal is answered
// before anything is purged.
std::string Engine::purge(const std::string& kinds) {
  const auto read = purge_kinds_from_text(kinds);
  if (const auto* refused = std::get_if<std::string>(&read)) return error_answer(*refused);
  const PurgeOutcome out = cad::purge(drawing_, std::get<std::vector<PurgeKind>>(read));
  if (!out.result.ok) return error_answer(out.result.message);
  // The purged list and the list of items skipped for still being referenced are written by this
  // one helper.
  const auto items = [](const std::vector<PurgeItem>& list) {
    Json array = Json::array();
    for (const PurgeItem& item : list) array.push_back(Json{{"kind", item.kind}, {"name", item.name}});
    return array;
  };
  return json_text(Json{{"status", "ok"},
                        {"purged_count", out.purged.size()},
                        {"purged", items(out.purged)},
                        {"skipped_referenced", items(out.skipped_referenced)}});
}

}  // namespace cad
