// The display delta: what changed since the page's copy of the list, taken
// from the drawing's touched-id set, or a request for a full reload when the
// set cannot describe the change. One walk finds the removed ids and the
// records to upsert; the JSON answer and the binary (CDD1) answer are two
// writers of what it finds.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <variant>

#include "cad/engine/json_text.h"
#include "cad/engine/display/cdb1_stream.h"
#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"
#include "cad/engine/display/viewport_view.h"

namespace cad::display {
namespace {

// The set describes the changes since the last delta only. A page asking from
// an older version, or a set that was not kept (the drawing drops it past
// kDeltaIdLimit ids), needs the whole list.
bool needs_full_list(const Drawing& drawing, std::uint64_t since) {
  return drawing.full_resync() || since > drawing.data_version() || since < drawing.display_taken_version();
}

struct DeltaOutcome {
  std::uint64_t version = 0;
  bool full_resync = false;
};

// Walks the drawing's display changes since `since`, handing the sink each
// removed id once (sink.remove(const EntityId&)) and each record to upsert
// (sink.upsert(const DisplayRecord&)), in ascending id order, then takes the
// changes. On a full resync whatever the sink was handed is to be dropped.
template <class Sink>
DeltaOutcome walk_display_changes(Drawing& drawing, std::uint64_t since, Sink& sink) {
  const std::uint64_t version = drawing.data_version();
  if (needs_full_list(drawing, since)) {
    drawing.take_display_changes();
    return {version, true};
  }
  if (since == version) {
    drawing.take_display_changes();
    return {version, false};
  }

  // Ids compare by their bytes, in the order of their text: the answer lists
  // them as sorted text without writing each to sort it.
  std::vector<EntityId> ids(drawing.dirty().begin(), drawing.dirty().end());
  std::sort(ids.begin(), ids.end());

  const Document& doc = drawing.doc();
  const DisplayContext ctx(doc);
  ExpansionBudget budget;
  std::unordered_set<EntityId> removed_ids;
  auto remove = [&](const EntityId& id) {
    if (removed_ids.insert(id).second) sink.remove(id);
  };
  auto upsert = [&sink](const DisplayRecord& record) { sink.upsert(record); };
  // One record per kind, built over the last of its kind, as the whole list's
  // walk keeps them: their strings and lists keep their storage.
  std::array<DisplayRecord, kEntityKindCount> records;

  for (const EntityId& id : ids) {
    // The entity and its handle in one look-up.
    const auto view = doc.store().view(id);
    const EntityRecord* entity = view ? view->entity : nullptr;
    // A changed block member shows in every reference to its block, and its
    // records carry its own id under each of them: only a full list redraws
    // them all.
    if (entity && doc.is_block_member(id)) {
      drawing.take_display_changes();
      return {version, true};
    }
    // On a sheet, a model entity (or one erased, whose space is gone with
    // it) may show in any of its viewports, under each viewport's id.
    const Space& shown = ctx.shown_space();
    if (!shown.is_model() && (!entity || props(*entity).space.is_model())) {
      drawing.take_display_changes();
      return {version, true};
    }
    if (!entity || props(*entity).space != shown || ctx.hidden(props(*entity))) {
      remove(id);
    } else if (const auto* viewport = entity_if<ViewportEntity>(*entity); viewport && !shown.is_model()) {
      // Its records of the model carry its id as insert_id: removing the id
      // drops them with its frame.
      remove(id);
      if (viewport->id == 1) continue;
      DisplayRecord& record = records[static_cast<std::size_t>(kind_of(*entity))];
      build_display_record(ctx, *entity, view->handle, record);
      upsert(record);
      expand_viewport(ctx, *viewport, budget, upsert);
    } else if (const auto* dim = entity_if<DimensionEntity>(*entity)) {
      // Drawn from its file block or from itself: either way what it drew
      // before goes (an edit turns the one into the other).
      remove(id);
      DisplayRecord& record = records[static_cast<std::size_t>(kind_of(*entity))];
      build_display_record(ctx, *entity, view->handle, record);
      upsert(record);
      expand_dimension_block(ctx, *dim, 0, geom::Mat4{}, budget, upsert);
    } else if (const auto* ref = entity_if<BlockEntity>(*entity)) {
      // Records of nested references carry the nested reference's id as
      // insert_id: listing those ids too makes the page drop them all.
      std::vector<EntityId> nested;
      remove(id);
      expand_block_reference(ctx, *ref, 0, geom::Mat4{}, budget, upsert, &nested);
      for (const EntityId& n : nested) remove(n);
    } else {
      DisplayRecord& record = records[static_cast<std::size_t>(kind_of(*entity))];
      build_display_record(ctx, *entity, view->handle, record);
      upsert(record);
    }
  }
  drawing.take_display_changes();
  return {version, false};
}

// The removed ids as the text of a JSON array's items, without the brackets.
struct RemovedIdsText {
  std::string text;
  void add(const EntityId& id) {
    if (!text.empty()) text.push_back(',');
    write_json_string(text, id.to_string());
  }
};

// {"fullResync","removed","upserted","version"}: the keys in ascending order.
struct JsonDeltaSink {
  RemovedIdsText removed;
  std::string upserted;
  RecordJsonWriter writer;

  void remove(const EntityId& id) { removed.add(id); }
  void upsert(const DisplayRecord& record) {
    if (!upserted.empty()) upserted.push_back(',');
    writer.write(upserted, record);
  }

  std::string answer(const DeltaOutcome& outcome) const {
    const bool full = outcome.full_resync;
    std::string out = full ? "{\"fullResync\":true,\"removed\":[" : "{\"fullResync\":false,\"removed\":[";
    if (!full) out += removed.text;
    out += "],\"upserted\":[";
    if (!full) out += upserted;
    out += "],\"version\":";
    out += std::to_string(outcome.version);
    out.push_back('}');
    return out;
  }
};

// The CDD1 layout is described in display_lists.h.
constexpr std::size_t kCdd1HeaderBytes = 24;

struct BinaryDeltaSink {
  RemovedIdsText removed;
  Cdb1Stream upserted{0};

  void remove(const EntityId& id) { removed.add(id); }
  void upsert(const DisplayRecord& record) { upserted.add_record(record, Cdb1Entry::Direct); }

  std::vector<std::uint8_t> answer(const DeltaOutcome& outcome) {
    if (outcome.full_resync) {
      Cdb1Stream none(0);
      return framed(outcome, "[]", none);
    }
    return framed(outcome, "[" + removed.text + "]", upserted);
  }

  static std::vector<std::uint8_t> framed(const DeltaOutcome& outcome, const std::string& ids, Cdb1Stream& stream) {
    // The stream starts on a multiple of 8 bytes, and so does its number
    // section, which the page then reads in place.
    const std::size_t front = kCdd1HeaderBytes + (ids.size() + 7) / 8 * 8;
    std::vector<std::uint8_t> out = stream.finish(front);
    // Records past the stream's 32-bit lengths: the page reloads the whole
    // list instead.
    if (out.empty() || ids.size() > 0xFFFFFFFFu) {
      Cdb1Stream none(0);
      return framed({outcome.version, true}, "[]", none);
    }
    put_le(out.data(), kCdd1Magic, 4);
    put_le(out.data() + 4, outcome.full_resync ? 1 : 0, 4);
    put_le(out.data() + 8, outcome.version, 8);
    put_le(out.data() + 16, ids.size(), 4);
    put_le(out.data() + 20, out.size() - front, 4);
    std::copy(ids.begin(), ids.end(), out.begin() + kCdd1HeaderBytes);
    return out;
  }
};

}  // namespace

std::string display_list_delta(Drawing& drawing, std::uint64_t since) {
  JsonDeltaSink sink;
  const DeltaOutcome outcome = walk_display_changes(drawing, since, sink);
  return sink.answer(outcome);
}

std::vector<std::uint8_t> display_list_delta_binary(Drawing& drawing, std::uint64_t since) {
  BinaryDeltaSink sink;
  const DeltaOutcome outcome = walk_display_changes(drawing, since, sink);
  return sink.answer(outcome);
}

}  // namespace cad::display
