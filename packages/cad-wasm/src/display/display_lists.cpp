// The whole-drawing display lists and the single-entity query.
#include "cad/engine/display/display_lists.h"

#include "cad/engine/display/display_record.h"
#include "fast_cdb1_writer.h"

namespace cad::display {

std::string entity_json(const Drawing& drawing, std::string_view id_text) {
  const auto id = Uuid::parse(id_text);
  if (!id) return "{}";
  const EntityRecord* entity = drawing.doc().get_entity(*id);
  if (!entity) return "{}";
  const DisplayContext ctx(drawing.doc());
  return json_text(display_record(ctx, *entity));
}

std::string entities_json(const Drawing& drawing, const std::vector<EntityId>& ids) {
  const DisplayContext ctx(drawing.doc());
  std::string out = "[";
  for (const EntityId& id : ids) {
    const EntityRecord* entity = drawing.doc().get_entity(id);
    if (!entity) continue;
    if (out.size() > 1) out.push_back(',');
    out += json_text(display_record(ctx, *entity));
  }
  out.push_back(']');
  return out;
}

std::string display_list_json(const Drawing& drawing) {
  try {
    const DisplayContext ctx(drawing.doc());
    std::string out = "[";
    ExpansionBudget budget;
    for_each_shown_record(ctx, budget, [&out](Json&& record) {
      if (out.size() > 1) out.push_back(',');
      out += json_text(record);
    });
    out.push_back(']');
    return out;
  } catch (const std::exception&) {
    return "[]";
  }
}

std::vector<std::uint8_t> display_list_binary(const Drawing& drawing) {
  const DisplayContext ctx(drawing.doc());
  Cdb1Stream stream(drawing.doc().entity_count());
  ExpansionBudget budget;
  for_each_shown_record(ctx, budget, [&stream](Json&& record) { stream.add_record(record); });
  return stream.finish();
}

std::vector<std::uint8_t> display_list_binary_fast(const Drawing& drawing) {
  return write_fast_cdb1(DisplayContext(drawing.doc()));
}

std::size_t display_record_count(const Drawing& drawing) {
  const DisplayContext ctx(drawing.doc());
  ExpansionBudget budget;
  std::size_t count = 0;
  // An entity drawn as it is always makes one entry; an expansion's records
  // are counted as the streams take them, objects only.
  for_each_shown_entity(
      ctx, budget, [&count](const EntityRecord&) { ++count; },
      [&count](Json&& record) {
        if (record.is_object()) ++count;
      });
  return count;
}

}  // namespace cad::display
