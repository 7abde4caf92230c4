// Reading a whole file: sections in a fixed order into a new document, then
// the swap into the drawing.
#include "cad/io_dxf/dxf_reader.h"

#include <algorithm>

#include "cad/core/heap_reserve.h"
#include "cad/core/block_nesting.h"
#include "cad/core/load_warnings.h"
#include "cad/io_dxf/dxf_code_page.h"
#include "dxf_read_context.h"
#include "dxf_structure.h"

namespace cad::dxf {
namespace {

// What a load adds to the heap at its peak, measured in WebAssembly, where
// the text is taken in slices and holds next to nothing: per record the
// stored entity and, beside it, its box, id, handle and draw position, its
// share of the id and handle tables, the draw order and the index values
// gathered for packing, the reader's own file-handle entry, and the spatial
// index pack's temporaries at the end, which no memory given back before
// then makes room for (the mixed benchmark drawing, 200,000 and 1,000,000
// records: 400-410 bytes a record with a 152-byte entity, its text's share
// below taken off); per byte of text what the entities hold of their own,
// texts and point lists (0.3 of the text on a mixed drawing, 0.55 on short
// texts, 0.8 on long polylines: the mixed figure is taken). The memory grows
// once, to this; what the estimate misses is grown as the load goes, each
// step a fifth of the memory or more.
constexpr std::size_t kLoadBytesPerRecord = sizeof(EntityRecord) + 265;
constexpr std::size_t kTextBytesPerLoadByte = 3;

// Paper-space entities go to the layout their record names, else to the
// first paper layout.
Space paper_space_of(std::string_view layout_name, const LayoutList& layouts) {
  const Layout* first_paper = nullptr;
  for (const Layout& layout : layouts.layouts()) {
    if (layout.is_model) continue;
    if (layout.name == layout_name) return Space::paper(layout.id);
    if (!first_paper) first_paper = &layout;
  }
  return first_paper ? Space::paper(first_paper->id) : Space::model();
}

// A leader names its text by the handle the file gave it; once every
// entity is read, that handle becomes the text's id. A handle that names
// nothing read is dropped.
void link_leader_annotations(ReadContext& ctx, const std::unordered_map<std::uint64_t, EntityId>& ids) {
  for (const EntityId& id : ctx.annotated_leaders) {
    EntityRecord leader = *ctx.doc.get_entity(id);
    PlainLeader& plain = *entity_as<MLeader>(leader).plain;
    const auto found = ids.find(*plain.annotation_handle);
    if (found != ids.end()) plain.annotation = found->second;
    plain.annotation_handle.reset();
    ctx.doc.replace_entity(id, std::move(leader));
  }
}

// An associative hatch names the objects it follows by their handles: a
// drawn hatch those drawn, a block's member other members. A handle that
// names nothing read (or an object kept only as the file gave it) is
// dropped; a hatch left following nothing is no longer associative.
void link_hatch_boundaries(ReadContext& ctx, const std::unordered_map<std::uint64_t, EntityId>& drawn) {
  for (BoundedHatch& bounded : ctx.bounded_hatches) {
    const auto& ids = bounded.block_member ? ctx.ids_by_file_handle : drawn;
    EntityRecord record = *ctx.doc.get_entity(bounded.id);
    Hatch& hatch = entity_as<Hatch>(record);
    for (const std::uint64_t handle : bounded.handles) {
      const auto found = ids.find(handle);
      if (found == ids.end() || found->second == bounded.id) continue;
      if (std::find(hatch.boundary_refs.begin(), hatch.boundary_refs.end(), found->second) == hatch.boundary_refs.end())
        hatch.boundary_refs.push_back(found->second);
    }
    hatch.associative = !hatch.boundary_refs.empty();
    ctx.doc.replace_entity(bounded.id, std::move(record));
  }
  ctx.bounded_hatches = {};
}

// Leaders and hatches name other entities by the handles the file gave
// them; once every entity is read, those handles become ids.
void link_named_entities(ReadContext& ctx) {
  if (ctx.annotated_leaders.empty() && ctx.bounded_hatches.empty()) return;
  const std::unordered_map<std::uint64_t, EntityId> ids(ctx.entity_file_handles.begin(), ctx.entity_file_handles.end());
  link_leader_annotations(ctx, ids);
  link_hatch_boundaries(ctx, ids);
}

}  // namespace

void add_drawn_entity(ReadContext& ctx, EntityRecord&& entity, ReadPlacement&& placement) {
  if (auto* viewport = entity_if<ViewportEntity>(entity))
    for (const std::uint64_t handle : placement.frozen_layer_handles)
      if (const auto layer = ctx.layer_handles.find(handle); layer != ctx.layer_handles.end())
        viewport->frozen_layers.push_back(layer->second);
  const auto* leader = entity_if<MLeader>(entity);
  const bool names_annotation = leader && leader->plain && leader->plain->annotation_handle;
  const EntityId id = ctx.doc.add_entity(std::move(entity));
  if (names_annotation) ctx.annotated_leaders.push_back(id);
  if (!placement.boundary_handles.empty()) ctx.bounded_hatches.push_back({id, std::move(placement.boundary_handles), false});
  if (placement.file_handle) ctx.entity_file_handles.emplace_back(*placement.file_handle, id);
  if (placement.paper_space) ctx.paper_space_entities.emplace_back(id, std::move(placement.layout_name));
}

namespace {

// A section's text whole: where the source holds it, viewed in place, else
// gathered from its slices into `storage`.
std::string_view section_body(TextSource& source, const SectionPlace& place, std::string& storage) {
  const std::size_t length = place.end - place.begin;
  if (length == 0) return {};
  const std::string_view first = source.read(place.begin, storage);
  if (first.size() >= length) return first.substr(0, length);
  std::string gathered;
  gathered.reserve(length);
  gathered.append(first);
  std::string slice;
  while (gathered.size() < length) {
    const std::string_view more = source.read(place.begin + gathered.size(), slice);
    if (more.empty()) break;
    gathered.append(more.substr(0, length - gathered.size()));
  }
  storage = std::move(gathered);
  return storage;
}

// The file's bytes as the characters they mean: as they stand when they are
// UTF-8, else decoded by the file's code page into `decoded`.
std::string_view utf8_text(std::string_view bytes, std::string& decoded) {
  const CodePage* page = dxf_file_code_page(bytes);
  if (!page) return bytes;
  auto text = decode_code_page(bytes, *page);
  if (!text) return bytes;
  decoded = std::move(*text);
  return decoded;
}

}  // namespace

std::variant<DxfReadOutcome, std::string> read_dxf(std::string_view text, const std::function<void()>& text_read) {
  std::string decoded;
  WholeText source(utf8_text(text, decoded));
  return read_dxf(source, text_read);
}

std::variant<DxfReadOutcome, std::string> read_dxf(TextSource& text, const std::function<void()>& text_read) {
  auto found = find_sections(text);
  if (auto* error = std::get_if<std::string>(&found)) return "Parse error: " + *error;
  const SectionPlaces& places = std::get<SectionPlaces>(found);
  const auto& sections = places.sections;
  const auto place_of = [&](std::string_view name) -> const SectionPlace* {
    const auto it = sections.find(std::string(name));
    return it == sections.end() ? nullptr : &it->second;
  };
  // Every section but ENTITIES is split whole; ENTITIES, nearly all of a
  // large file, is split as the walk goes.
  std::string body_storage;
  std::vector<Pair> split;
  const auto section = [&](std::string_view name) -> std::optional<Pairs> {
    const SectionPlace* place = place_of(name);
    if (!place) return std::nullopt;
    split = pairs_of(section_body(text, *place, body_storage));
    return Pairs(split);
  };
  const auto drop_section = [&] {
    split = {};
    body_storage = {};
  };

  DxfReadOutcome out;
  out.ended_early = !places.end_marker;
  Document& doc = out.document;
  DocumentLoading(doc).store().begin_bulk_load();
  // Every entity starts at a code-0 pair: their count bounds what the store
  // will hold.
  std::size_t records = 0;
  for (const char* name : {"BLOCKS", "ENTITIES"})
    if (const auto it = sections.find(name); it != sections.end()) records += it->second.records;
  // The memory once, before the store's own arrays take their share of it.
  reserve_heap(records * kLoadBytesPerRecord + places.text_size / kTextBytesPerLoadByte);
  DocumentLoading(doc).store().reserve(records);
  ReadContext ctx{doc, out.extras, {}, {}, {}, {}};
  ctx.entity_file_handles.reserve(records);
  ctx.layer_ids.emplace("0", LayerId{});

  if (const auto header = section("HEADER")) read_header(*header, doc, out.extras);
  if (const auto tables = section("TABLES")) read_tables(*tables, ctx);
  // This program keeps the tables no other reader knows in a section of their own.
  if (const auto own = section(kOwnTablesSection)) read_tables(*own, ctx);
  if (const auto blocks = section("BLOCKS")) read_blocks(*blocks, ctx);
  // The last section read whole is not kept through the entities.
  drop_section();
  if (const SectionPlace* entities = place_of("ENTITIES")) {
    LexedRecords records(text, entities->begin, entities->end);
    read_entity_records(records, ctx, false, {}, [&](EntityRecord&& entity, ReadPlacement&& placement) {
      add_drawn_entity(ctx, std::move(entity), std::move(placement));
    });
  }
  link_named_entities(ctx);
  if (const auto objects = section("OBJECTS")) read_objects(*objects, ctx);
  // Read by OBJECTS only: given back before the spatial index is packed,
  // where a load's memory peaks, with the split section and the text itself.
  ctx.entity_file_handles = {};
  drop_section();
  if (text_read) text_read();

  // Layouts come from TABLES and OBJECTS: only now is every name known. A
  // file that names none (as before layouts were written) still has a
  // sheet for what it draws on paper.
  const auto& all_layouts = doc.layouts().layouts();
  if (!ctx.paper_space_entities.empty() &&
      std::none_of(all_layouts.begin(), all_layouts.end(), [](const Layout& l) { return !l.is_model; }))
    DocumentLoading(doc).layouts().create("Layout1");
  for (const auto& [id, layout_name] : ctx.paper_space_entities) {
    EntityRecord placed = *doc.get_entity(id);
    props(placed).space = paper_space_of(layout_name, doc.layouts());
    doc.replace_entity(id, std::move(placed));
  }
  DocumentLoading(doc).store().end_bulk_load();
  return out;
}

LoadResult load_dxf(Drawing& drawing, std::string_view text, const std::function<void()>& before_replace,
                    const std::function<void()>& text_read) {
  std::string decoded;
  WholeText source(utf8_text(text, decoded));
  return load_dxf(drawing, source, before_replace, text_read);
}

LoadResult load_dxf(Drawing& drawing, TextSource& text, const std::function<void()>& before_replace,
                    const std::function<void()>& text_read) {
  LoadResult result;
  auto read = read_dxf(text, text_read);
  if (auto* error = std::get_if<std::string>(&read)) {
    result.message = std::move(*error);
    return result;
  }
  DxfReadOutcome& outcome = std::get<DxfReadOutcome>(read);
  result.ok = true;
  result.entities = outcome.document.entity_count();
  result.layers = outcome.document.layers().size();
  result.extras = std::move(outcome.extras);
  if (outcome.ended_early) result.warnings.push_back(std::string(kEndedEarlyWarning) + ": no end-of-file marker");
  if (!result.extras.refused_types.empty()) result.warnings.push_back(refused_values_warning(result.extras.refused_types));
  if (const std::size_t nesting = deepest_block_nesting(outcome.document); nesting > kMaxBlockDepth + 1)
    result.warnings.push_back(block_nesting_warning(nesting));
  if (before_replace) before_replace();
  drawing.replace_document(std::move(outcome.document));
  return result;
}

}  // namespace cad::dxf
