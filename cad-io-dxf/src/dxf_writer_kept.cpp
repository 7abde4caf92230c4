// The entity records of the file last read that the drawing does not model,
// written back where they were: in their block, or in model or paper space
// after the entity they followed (at the end of their place when that entity
// is gone). Each gets a handle of this file and the block record it is
// written in as its owner; of the other records it names by handle, those
// this file also holds are named by their handles here and the rest are
// left out, so no reference leads outside the file.
#include <algorithm>

#include "dxf_kept_entities.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

// Groups of application data that name records of the file last read only:
// the reactors and the extension dictionary, which this file does not keep.
bool dropped_group(std::string_view opening) { return opening == "{ACAD_REACTORS" || opening == "{ACAD_XDICTIONARY"; }

using KeptPairs = std::vector<std::pair<std::int32_t, std::string>>;

// The owner a kept object names (its first 330 outside the dropped groups),
// as written in this file.
std::optional<std::uint64_t> named_owner(const WriteContext& ctx, const KeptPairs& pairs) {
  bool in_dropped_group = false;
  for (const auto& [code, value] : pairs) {
    if (code == 102) in_dropped_group = in_dropped_group ? value != "}" : dropped_group(value);
    else if (code == 330 && !in_dropped_group) {
      const auto file_handle = parse_hex_handle(value);
      return file_handle ? ctx.written_handle(*file_handle) : std::nullopt;
    }
  }
  return std::nullopt;
}

// A kept record: its type, the handle and owner given, then its pairs as read
// but for its own handle and owner, the dropped groups and the references to
// records this file does not hold; 410 names `layout` when one is given.
void write_kept_pairs(WriteContext& ctx, std::string_view type, const KeptPairs& pairs, std::uint64_t handle,
                      std::uint64_t owner, const Layout* layout) {
  DxfOut& out = ctx.out;
  out.set_record(type);
  out.literal("  0\n");
  out.literal(type);
  out.literal("\n");
  out.hex(5, handle);
  out.hex(330, owner);
  bool owner_seen = false, in_dropped_group = false;
  for (const auto& [code, value] : pairs) {
    if (code == 5) continue;
    if (code == 102) {
      if (in_dropped_group)
        in_dropped_group = value != "}";
      else if (dropped_group(value))
        in_dropped_group = true;
      else
        out.text(code, value);
      continue;
    }
    if (in_dropped_group) continue;
    if (code == 330 && !owner_seen) {
      owner_seen = true;
      continue;
    }
    if (code == 410 && layout) {
      out.text(410, layout->name);
      continue;
    }
    if (is_handle_reference_code(code)) {
      const auto file_handle = parse_hex_handle(value);
      if (file_handle && *file_handle == 0)
        out.text(code, value);  // names no record
      else if (const auto written = file_handle ? ctx.written_handle(*file_handle) : std::nullopt)
        out.hex(code, *written);
      continue;
    }
    out.text(code, value);
  }
}

void write_kept_record(WriteContext& ctx, const DxfKeptEntity& kept, std::uint64_t handle, std::size_t space) {
  const bool in_block = ctx.block_owner != 0;
  write_kept_pairs(ctx, kept.type, kept.pairs, handle, in_block ? ctx.block_owner : ctx.spaces[space].block_record,
                   in_block ? nullptr : ctx.spaces[space].layout);
}

// The handles a kept record names outside its dropped groups, but for its
// own and its owner's.
template <class Visit>
void for_each_reference(const KeptPairs& pairs, Visit&& visit) {
  bool owner_seen = false, in_dropped_group = false;
  for (const auto& [code, value] : pairs) {
    if (code == 102) in_dropped_group = in_dropped_group ? value != "}" : dropped_group(value);
    if (in_dropped_group || code == 5) continue;
    if (code == 330 && !owner_seen) {
      owner_seen = true;
      continue;
    }
    if (is_handle_reference_code(code))
      if (const auto handle = parse_hex_handle(value); handle && *handle != 0) visit(*handle);
  }
}

}  // namespace

void plan_kept_entities(WriteContext& ctx) {
  if (!ctx.extras || ctx.extras->kept_entities.empty()) return;
  KeptEntityPlan& plan = ctx.kept;
  const auto& kept = ctx.extras->kept_entities;
  plan.handles.reserve(kept.size());
  plan.written.assign(kept.size(), false);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::uint64_t handle = plan.handles.emplace_back(ctx.take_handle());
    for (const auto& [code, value] : kept[i].pairs)
      if (code == 5) {
        if (const auto file_handle = parse_hex_handle(value)) plan.by_file_handle.emplace(*file_handle, handle);
        break;
      }
    if (kept[i].after) plan.after[*kept[i].after].push_back(i);
  }
  // The objects the kept records name (an image's definition), and those
  // these name in turn: written in OBJECTS with handles of this file.
  const auto& objects = ctx.extras->kept_objects;
  if (objects.empty()) return;
  std::unordered_map<std::uint64_t, std::size_t> object_at;
  for (std::size_t i = 0; i < objects.size(); ++i) object_at.emplace(objects[i].handle, i);
  std::vector<std::size_t> pending;
  const auto reach = [&](std::uint64_t file_handle) {
    const auto found = object_at.find(file_handle);
    if (found == object_at.end() || plan.by_file_handle.count(file_handle)) return;
    plan.by_file_handle.emplace(file_handle, ctx.take_handle());
    plan.objects.push_back(found->second);
    pending.push_back(found->second);
  };
  for (const DxfKeptEntity& entity : kept) for_each_reference(entity.pairs, reach);
  while (!pending.empty()) {
    const std::size_t i = pending.back();
    pending.pop_back();
    for_each_reference(objects[i].pairs, reach);
  }
}

void write_kept_objects(WriteContext& ctx) {
  for (std::size_t i : ctx.kept.objects) {
    const DxfKeptObject& object = ctx.extras->kept_objects[i];
    // An object whose owner this file does not hold hangs from the root dictionary.
    const std::uint64_t owner = named_owner(ctx, object.pairs).value_or(ctx.root_dictionary);
    write_kept_pairs(ctx, object.type, object.pairs, ctx.kept.by_file_handle.at(object.handle), owner, nullptr);
  }
}

std::size_t kept_space_index(const WriteContext& ctx, const DxfKeptEntity& kept) {
  if (!kept.paper_space) return 0;
  for (const Layout& layout : ctx.doc.layouts().layouts())
    if (!layout.is_model && layout.name == kept.layout_name) {
      const auto it = ctx.space_of_layout.find(layout.id);
      return it == ctx.space_of_layout.end() || it->second == 0 ? 1 : it->second;
    }
  return 1;
}

bool KeptPlace::holds(const WriteContext& ctx, const DxfKeptEntity& kept) const {
  if (!block.empty()) {
    if (layout_block)
      return kept.block.empty() ? space >= 2 && kept_space_index(ctx, kept) == space
                                : equals_ignoring_ascii_case(kept.block, block);
    return kept.block == block;
  }
  if (!kept.block.empty()) return false;
  const std::size_t index = kept_space_index(ctx, kept);
  return ctx.spaces.size() <= 2 || index < 2;
}

void write_kept_entities(WriteContext& ctx, const KeptPlace& place, const std::optional<EntityId>& after) {
  KeptEntityPlan& plan = ctx.kept;
  if (plan.handles.empty()) return;
  const auto& kept = ctx.extras->kept_entities;
  const auto write = [&](std::size_t i) {
    if (plan.written[i] || !place.holds(ctx, kept[i])) return;
    plan.written[i] = true;
    write_kept_record(ctx, kept[i], plan.handles[i],
                      place.block.empty() ? kept_space_index(ctx, kept[i]) : place.space);
  };
  if (after) {
    const auto found = plan.after.find(*after);
    if (found != plan.after.end())
      for (std::size_t i : found->second) write(i);
    return;
  }
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (!kept[i].after) write(i);
}

void write_remaining_kept_entities(WriteContext& ctx, const KeptPlace& place) {
  KeptEntityPlan& plan = ctx.kept;
  if (plan.handles.empty()) return;
  const auto& kept = ctx.extras->kept_entities;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (plan.written[i]) continue;
    // What a layout block the drawing no longer has held goes to its space.
    const bool orphan = place.block.empty() && is_layout_block_name(kept[i].block);
    if (!orphan && !place.holds(ctx, kept[i])) continue;
    plan.written[i] = true;
    std::size_t space = place.block.empty() ? kept_space_index(ctx, kept[i]) : place.space;
    if (place.block.empty() && ctx.spaces.size() > 2) space = std::min<std::size_t>(space, 1);
    write_kept_record(ctx, kept[i], plan.handles[i], space);
  }
}

std::optional<std::uint64_t> WriteContext::written_handle(std::uint64_t file_handle) const {
  if (const auto found = kept.by_file_handle.find(file_handle); found != kept.by_file_handle.end())
    return found->second;
  if (const auto found = kept.dictionaries.find(file_handle); found != kept.dictionaries.end()) return found->second;
  if (!extras) return std::nullopt;
  const auto record = extras->table_records.find(file_handle);
  if (record == extras->table_records.end()) return std::nullopt;
  return written_record(record->second.table, record->second.name);
}

std::optional<std::uint64_t> WriteContext::written_record(std::string_view table, std::string_view name) const {
  if (table == "BLOCK_RECORD") {
    if (const auto found = block_records.find(std::string(name)); found != block_records.end()) return found->second;
    for (const LayoutSpace& space : spaces)
      if (equals_ignoring_ascii_case(space.block_name, name)) return space.block_record;
    return std::nullopt;
  }
  std::string key(table);
  key.push_back('\n');
  key.append(name);
  const auto found = written_records.find(key);
  if (found == written_records.end()) return std::nullopt;
  return found->second;
}

}  // namespace cad::dxf
