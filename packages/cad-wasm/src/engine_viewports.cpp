// The viewports of a layout's sheet as the page shows and edits them: the
// drawing's own VIEWPORT entities, read as rectangles on the sheet with the
// model point at their middle and their scale (sheet units per model unit),
// made and changed as recorded, undoable steps. What the page makes is thus
// saved with the drawing and comes back from the file as it was made.
#include <algorithm>
#include <cmath>

#include "cad/core/current_properties.h"
#include "cad/core/recorded_step.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

namespace cad {
namespace {

Json viewport_json(const ViewportEntity& v) {
  const double scale = v.view_height > 0 ? v.height / v.view_height : 1.0;
  return Json{{"id", v.props.id.to_string()},
              {"number", v.id},
              {"x", v.center.x - v.width / 2},
              {"y", v.center.y - v.height / 2},
              {"width", v.width},
              {"height", v.height},
              {"viewCenter", Json{{"x", v.view_target.x + v.view_center.x}, {"y", v.view_target.y + v.view_center.y}}},
              {"scale", scale},
              {"locked", v.locked}};
}

// The sheet's viewports, the sheet's own (number 1) left out, in draw order.
template <class Visit>
void for_each_sheet_viewport(const Document& doc, LayoutId layout, Visit visit) {
  const Space sheet = Space::paper(layout);
  doc.store().for_each_ordered([&](const EntityRecord& entity) {
    const auto* v = entity_if<ViewportEntity>(entity);
    if (v && v->props.space == sheet && v->id != 1 && !doc.is_block_member(v->props.id)) visit(*v);
  });
}

double number_or(const Json& j, const char* key, double fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>() : fallback;
}

}  // namespace

std::string Engine::layout_viewports(std::uint64_t layout_id) const {
  Json list = Json::array();
  for_each_sheet_viewport(drawing_.doc(), layout_id, [&](const ViewportEntity& v) { list.push_back(viewport_json(v)); });
  return json_text(Json{{"status", "ok"}, {"viewports", std::move(list)}});
}

std::string Engine::set_layout_viewport(std::uint64_t layout_id, const std::string& fields_json) {
  Document& doc = drawing_.doc();
  const Layout* layout = doc.layouts().find(layout_id);
  if (!layout || layout->is_model) return error_answer("layout not found: " + std::to_string(layout_id));
  const Json fields = Json::parse(fields_json, nullptr, false);
  if (!fields.is_object()) return error_answer("bad viewport fields");

  ViewportEntity v;
  std::optional<EntityId> existing;
  if (const auto it = fields.find("id"); it != fields.end() && it->is_string()) {
    existing = Uuid::parse(it->get<std::string>());
    const EntityRecord* held = existing ? doc.get_entity(*existing) : nullptr;
    const auto* found = held ? entity_if<ViewportEntity>(*held) : nullptr;
    if (!found || found->props.space != Space::paper(layout_id)) return error_answer("viewport not found");
    v = *found;
  } else {
    v.props = EntityProperties::fresh();
    apply_to(v.props, apply_current_properties(doc));
    v.props.space = Space::paper(layout_id);
    // Numbers after the sheet's own 1, each viewport its own.
    std::int32_t number = 1;
    for_each_sheet_viewport(doc, layout_id, [&](const ViewportEntity& other) { number = std::max(number, other.id); });
    v.id = number + 1;
    v.status = 1;
    v.width = 100;
    v.height = 75;
    v.view_height = 75;
  }

  const double old_scale = v.view_height > 0 ? v.height / v.view_height : 1.0;
  const double x = number_or(fields, "x", v.center.x - v.width / 2);
  const double y = number_or(fields, "y", v.center.y - v.height / 2);
  v.width = number_or(fields, "width", v.width);
  v.height = number_or(fields, "height", v.height);
  if (!(v.width > 0) || !(v.height > 0)) return error_answer("viewport size must be positive");
  v.center = {x + v.width / 2, y + v.height / 2, 0};
  const double scale = number_or(fields, "scale", old_scale);
  if (!(scale > 0)) return error_answer("viewport scale must be positive");
  v.view_height = v.height / scale;
  if (const auto it = fields.find("viewCenter"); it != fields.end() && it->is_object()) {
    // Kept about the model origin: the target is the origin for a view made here.
    v.view_target = {};
    v.view_center = {number_or(*it, "x", 0), number_or(*it, "y", 0), 0};
  }
  if (const auto it = fields.find("locked"); it != fields.end() && it->is_boolean()) v.locked = it->get<bool>();

  RecordedStep step(drawing_, StepRecord::OneStep);
  EntityId id;
  if (existing) {
    id = *existing;
    doc.replace_entity(id, v);
    doc.reindex_entity(id);
  } else {
    id = doc.add_entity(v);
  }
  step.commit();
  if (step.refusal()) return error_answer(*step.refusal());
  return json_text(Json{{"status", "ok"}, {"id", id.to_string()}});
}

}  // namespace cad
