#include "cad/io_dwg/dwg_reader.h"

#include <algorithm>
#include <limits>

#include "cad/core/heap_reserve.h"
#include "cad/io_dwg/dwg_object_map.h"
#include "cad/io_dwg/dwg_objects.h"
#include "dwg_load_memory.h"
#include "dwg_text.h"

namespace cad::dwg {

namespace {

constexpr std::size_t kVersionLength = 6;
// Shorter files cannot hold a version, records and a map worth reading.
constexpr std::size_t kShortestFile = 32;
// The smallest object (a point: type byte and two numbers); bounds how many
// entities a file of some size can hold apart from entries that share an
// object, so a map cannot make the store reserve more than the file warrants.
constexpr std::size_t kSmallestObject = 17;

DwgError invalid_format() { return {DwgError::Kind::InvalidFormat, {}}; }

// The handles a load gives its entities: the map's own, or, where that is 0
// (never given) or already taken, the next free one as add_entity would
// give it. Maps count their handles up, so a handle above every one given so
// far is known to be free without asking the store.
class HandleGiver {
 public:
  explicit HandleGiver(const EntityStore& store) : store_(store) {}
  Handle give(Handle wanted) {
    Handle h = wanted;
    if (h == 0 || (h <= highest_ && store_.id_of_handle(h))) {
      h = store_.next_handle();
      while (h == 0 || store_.id_of_handle(h)) h = h == std::numeric_limits<Handle>::max() ? 1 : h + 1;
    }
    highest_ = std::max(highest_, h);
    return h;
  }

 private:
  const EntityStore& store_;
  Handle highest_ = 0;  // the store holds no handle above it
};

void store_layer(Document& doc, Layer layer) {
  // Layer "0" keeps its all-zero id in every document; any other layer read
  // takes the place of one of its name, id included.
  if (const Layer* existing = doc.layers().find(layer.name); existing && layer.name == "0") layer.id = existing->id;
  DocumentLoading(doc).layers().put(std::move(layer));
}

}  // namespace

std::string DwgError::text() const {
  switch (kind) {
    case Kind::Io: return "IO error: " + detail;
    case Kind::Parse: return "Parse error: " + detail;
    case Kind::UnsupportedVersion: return "Unsupported DWG version: " + detail;
    case Kind::Compression: return "Compression error: " + detail;
    case Kind::InvalidFormat: break;
  }
  return "Invalid file format";
}

std::variant<DwgReadOutcome, DwgError> read_dwg(Bytes file, const InfoLog& log) {
  if (file.size() < kVersionLength || !is_valid_utf8(file.first(kVersionLength))) return invalid_format();
  const std::string six(reinterpret_cast<const char*>(file.data()), kVersionLength);
  const auto version = find_dwg_version(six);
  if (!version) return DwgError{DwgError::Kind::UnsupportedVersion, six};
  if (log) log("DWG version detected: " + six + " (" + std::string(version->name) + ")");
  if (file.size() < kShortestFile) return invalid_format();

  const auto records = read_section_records(file, version->records_begin);
  if (!records_fit(records, file.size())) return invalid_format();
  const Bytes map = object_map_bytes(file, records).value_or(Bytes{});
  std::size_t entry_count = 0;
  MapEntry entry;
  for (ObjectMapCursor counting(map); counting.next(entry);) ++entry_count;

  const std::size_t most_entities = std::min(entry_count, file.size() / kSmallestObject);
  // The memory once, before the new drawing and the store's arrays take
  // their share of it.
  reserve_heap(most_entities * kLoadBytesPerEntity);

  DwgReadOutcome out{Document(), *version, {}};
  Document& doc = out.document;
  EntityStore& store = DocumentLoading(doc).store();
  store.begin_bulk_load();
  store.reserve(most_entities);
  HandleGiver handles(store);
  DwgCounts& counts = out.counts;
  for (ObjectMapCursor entries(map); entries.next(entry);) {
    DwgObject object = read_object(file, entry.offset);
    if (auto* entity = std::get_if<EntityRecord>(&object)) {
      store.insert_with_handle(std::move(*entity), handles.give(entry.handle));
      ++counts.entities_ok;
      ++counts.handles_mapped;
    } else if (auto* layer = std::get_if<Layer>(&object)) {
      store_layer(doc, std::move(*layer));
      ++counts.layers_ok;
      ++counts.handles_mapped;
    } else {
      ++counts.skipped;
      if (std::get<SkippedObject>(object).past_end) ++counts.past_end;
    }
  }
  store.end_bulk_load();
  if (counts.entities_ok > 0) doc.set_modified();
  return out;
}

}  // namespace cad::dwg
