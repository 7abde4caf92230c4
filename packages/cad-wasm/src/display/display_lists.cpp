// The whole-drawing display lists and the single-entity query.
#include "cad/engine/display/display_lists.h"

#include "cad/engine/display/cdb1_stream.h"
#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_record.h"

namespace cad::display {
namespace {

std::vector<std::uint8_t> binary_list(const Drawing& drawing, Cdb1Entry form) {
  const DisplayContext ctx(drawing.doc());
  Cdb1Stream stream(drawing.doc().entity_count(), form);
  ExpansionBudget budget;
  for_each_shown_record(ctx, budget, [&stream, form](const DisplayRecord& record) { stream.add_record(record, form); });
  return stream.finish();
}

}  // namespace

std::string entity_json(const Drawing& drawing, std::string_view id_text) {
  const auto id = Uuid::parse(id_text);
  if (!id) return "{}";
  const EntityRecord* entity = drawing.doc().get_entity(*id);
  if (!entity) return "{}";
  const DisplayContext ctx(drawing.doc());
  return record_json(display_record(ctx, *entity));
}

std::string entities_json(const Drawing& drawing, const std::vector<EntityId>& ids) {
  const DisplayContext ctx(drawing.doc());
  RecordJsonWriter writer;
  std::string out = "[";
  for (const EntityId& id : ids) {
    const EntityRecord* entity = drawing.doc().get_entity(id);
    if (!entity) continue;
    if (out.size() > 1) out.push_back(',');
    writer.write(out, display_record(ctx, *entity));
  }
  out.push_back(']');
  return out;
}

std::string display_list_json(const Drawing& drawing) {
  try {
    const DisplayContext ctx(drawing.doc());
    RecordJsonWriter writer;
    std::string out = "[";
    // A record of a common kind takes 300 to 400 bytes: growing a list of
    // millions from nothing would copy it over and over.
    out.reserve(drawing.doc().entity_count() * 384);
    ExpansionBudget budget;
    for_each_shown_record(ctx, budget, [&out, &writer](const DisplayRecord& record) {
      if (out.size() > 1) out.push_back(',');
      writer.write(out, record);
    });
    out.push_back(']');
    return out;
  } catch (const std::exception&) {
    return "[]";
  }
}

std::vector<std::uint8_t> display_list_binary(const Drawing& drawing) {
  return binary_list(drawing, Cdb1Entry::Listed);
}

std::vector<std::uint8_t> display_list_binary_fast(const Drawing& drawing) {
  return binary_list(drawing, Cdb1Entry::Direct);
}

std::size_t display_record_count(const Drawing& drawing) {
  const DisplayContext ctx(drawing.doc());
  ExpansionBudget budget;
  std::size_t count = 0;
  // An entity drawn as it is makes one entry, and so does each record of an
  // expansion.
  for_each_shown_entity(
      ctx, budget, [&count](const EntityStore::View&) { ++count; }, [&count](const DisplayRecord&) { ++count; });
  return count;
}

}  // namespace cad::display
