// The display delta: what changed since the page's copy of the list, taken
// from the drawing's touched-id set, or a request for a full reload when the
// set cannot describe the change. One walk finds the removed ids and the
// records to upsert; the JSON answer and the binary (CDD1) answer are two
// writers of what it finds.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "cad/engine/json_text.h"
#include "cad/engine/display/cdb1_stream.h"
#include "cad/engine/display/display_encoding.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/display/display_record.h"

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
// removed id once (sink.remove(std::string_view)) and each record to upsert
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

  std::vector<std::string> ids;
  ids.reserve(drawing.dirty().size());
  for (const EntityId& id : drawing.dirty()) ids.push_back(id.to_string());
  std::sort(ids.begin(), ids.end());

  const Document& doc = drawing.doc();
  const DisplayContext ctx(doc);
  ExpansionBudget budget;
  std::unordered_set<std::string> removed_ids;
  auto remove = [&](std::string id) {
    if (removed_ids.insert(id).second) sink.remove(id);
  };
  auto upsert = [&sink](const DisplayRecord& record) { sink.upsert(record); };

  for (const std::string& text : ids) {
    const EntityId id = *Uuid::parse(text);
    const EntityRecord* entity = doc.get_entity(id);
    // A changed block member shows in every reference to its block, and its
    // records carry its own id under each of them: only a full list redraws
    // them all.
    if (entity && doc.is_block_member(id)) {
      drawing.take_display_changes();
      return {version, true};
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
  return {version, false};
}

// The removed ids as the text of a JSON array's items, without the brackets.
struct RemovedIdsText {
  std::string text;
  void add(std::string_view id) {
    if (!text.empty()) text.push_back(',');
    write_json_string(text, id);
  }
};

// {"fullResync","removed","upserted","version"}: the keys in ascending order.
struct JsonDeltaSink {
  RemovedIdsText removed;
  std::string upserted;
  RecordJsonWriter writer;

  void remove(std::string_view id) { removed.add(id); }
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

  void remove(std::string_view id) { removed.add(id); }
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
