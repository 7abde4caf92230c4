#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "cad/core/entity_validity.h"
#include "cad/core/heap_reserve.h"
#include "cad/core/load_warnings.h"
#include "cad/core/recorded_step.h"
#include "cad/io_dwg/dwg_reader.h"
#include "dwg_load_memory.h"

namespace cad::dwg {

namespace {

// The read entities go after the drawing's own, each with the drawing's next
// handle; no undo step records them. The read document is spent: its
// records move over rather than being copied.
void merge_entities(Document& into, Document&& read) {
  EntityStore& store = DocumentLoading(into).store();
  // The read drawing gives its memory back only once it is spent.
  reserve_heap(read.entity_count() * kLoadBytesPerEntity);
  store.begin_bulk_load();
  store.reserve(into.entity_count() + read.entity_count());
  DocumentLoading(read).store().drain_ordered([&](EntityRecord&& entity) { into.add_entity(std::move(entity)); });
  store.end_bulk_load();
}

// Takes out of the read drawing the entities holding values it cannot
// hold; answers their count by kind.
std::map<std::string, std::size_t> remove_refused(Document& read) {
  std::map<std::string, std::size_t> refused;
  std::vector<EntityId> ids;
  for (const EntityRecord* entity : read.ordered_entities())
    if (entity_fault(*entity)) {
      ids.push_back(id_of(*entity));
      ++refused[std::string(entity_kind_name(kind_of(*entity)))];
    }
  if (!ids.empty()) read.remove_entities(ids);
  return refused;
}

}  // namespace

DwgLoadResult load_dwg(Drawing& drawing, Bytes file, bool merge, const std::function<void()>& before_replace,
                       const InfoLog& log) {
  DwgLoadResult result;
  auto read = read_dwg(file, log);
  if (auto* error = std::get_if<DwgError>(&read)) {
    result.message = error->text();
    return result;
  }
  DwgReadOutcome& outcome = std::get<DwgReadOutcome>(read);
  result.ok = true;
  result.merge = merge;
  result.version = std::string(outcome.version.name);
  result.counts = outcome.counts;
  const auto refused = remove_refused(outcome.document);
  result.entities = outcome.document.entity_count();
  result.layers = outcome.document.layers().size();
  if (result.counts.past_end > 0)
    result.warnings.push_back(
        fmt::format("{}: {} of its objects lie past its end", kEndedEarlyWarning, result.counts.past_end));
  if (!refused.empty()) result.warnings.push_back(refused_values_warning(refused));
  if (merge) {
    // Kept out of undo, yet journaled as every change is: one new data
    // version, a full list for the display.
    RecordedStep step(drawing, StepRecord::NoUndo);
    merge_entities(drawing.doc(), std::move(outcome.document));
    step.commit();
  } else {
    if (before_replace) before_replace();
    drawing.replace_document(std::move(outcome.document));
  }
  return result;
}

}  // namespace cad::dwg
