// The display delta: what changed since the page's copy of the list, taken
// from the drawing's touched-id set, or a request for a full reload when the
// set cannot describe the change.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <variant>

#include "cad/engine/json_text.h"
#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"

namespace cad::display {
namespace {

// {"fullResync","removed","upserted","version"}: the keys in ascending order.
std::string delta_answer(std::uint64_t version, bool full_resync, const std::string& removed,
                         const std::string& upserted) {
  std::string out = full_resync ? "{\"fullResync\":true,\"removed\":[" : "{\"fullResync\":false,\"removed\":[";
  out += removed;
  out += "],\"upserted\":[";
  out += upserted;
  out += "],\"version\":";
  out += std::to_string(version);
  out.push_back('}');
  return out;
}

// The set describes the changes since the last delta only. A page asking from
// an older version, or a set that was not kept (the drawing drops it past
// kDeltaIdLimit ids), needs the whole list.
bool needs_full_list(const Drawing& drawing, std::uint64_t since) {
  return drawing.full_resync() || since > drawing.data_version() || since < drawing.display_taken_version();
}

}  // namespace

std::string display_list_delta(Drawing& drawing, std::uint64_t since) {
  const std::uint64_t version = drawing.data_version();
  if (needs_full_list(drawing, since)) {
    drawing.take_display_changes();
    return delta_answer(version, true, {}, {});
  }
  if (since == version) {
    drawing.take_display_changes();
    return delta_answer(version, false, {}, {});
  }

  std::vector<std::string> ids;
  ids.reserve(drawing.dirty().size());
  for (const EntityId& id : drawing.dirty()) ids.push_back(id.to_string());
  std::sort(ids.begin(), ids.end());

  const Document& doc = drawing.doc();
  const DisplayContext ctx(doc);
  ExpansionBudget budget;
  std::string removed, upserted;
  std::unordered_set<std::string> removed_ids;
  auto remove = [&](std::string id) {
    if (!removed_ids.insert(id).second) return;
    if (!removed.empty()) removed.push_back(',');
    write_json_string(removed, id);
  };
  RecordJsonWriter writer;
  auto upsert = [&upserted, &writer](const DisplayRecord& record) {
    if (!upserted.empty()) upserted.push_back(',');
    writer.write(upserted, record);
  };

  for (const std::string& text : ids) {
    const EntityId id = *Uuid::parse(text);
    const EntityRecord* entity = doc.get_entity(id);
    // A changed block member shows in every reference to its block, and its
    // records carry its own id under each of them: only a full list redraws
    // them all.
    if (entity && doc.is_block_member(id)) {
      drawing.take_display_changes();
      return delta_answer(version, true, {}, {});
    }
    if (!entity || ctx.hidden(props(*entity))) {
      remove(text);
    } else if (const auto* ref = entity_if<BlockEntity>(*entity)) {
      // Records of nested references carry the nested reference's id as
      // insert_id: listing those ids too makes the page drop them all.
      std::vector<EntityId> nested;
      remove(text);
      expand_block_reference(ctx, *ref, 0, geom::Mat4{}, budget, upsert, &nested);
      for (const EntityId& n : nested) remove(n.to_string());
    } else {
      upsert(display_record(ctx, *entity));
    }
  }
  drawing.take_display_changes();
  return delta_answer(version, false, removed, upserted);
}

}  // namespace cad::display
